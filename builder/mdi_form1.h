// The builder's main window: a multiple-document frame whose child windows are the
// builder's views, with the menus and the toolbar that start them.
#pragma once

#include <QList>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QStringList>

#include <string>

#include "interchange.h"
#include "open_test.h"
#include "startup_paths.h"

class QAction;
class QFrame;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;

namespace quorvel::builder {

class FrmEdit;
class FrmInstructions;
class FrmLog;
class FrmLogo;
class FrmNewTest;
class FrmPrintSetup;
class FrmProperties;
class FrmStatistics;
class FrmTestBuild;

// ImageList1: the toolbar's pictures; the 1-based number of a picture is its place.
struct ImageList {
    QStringList keys;
    QList<QPixmap> images;
    QPixmap image(const QString& key) const;
};

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Toolbar1's twelve positions; buttons have no keys, the action goes by position.
    static constexpr int kToolbarPositions = 12;

    // Start-up: the toolbar's flat look with captions below the icons, the start-up
    // paths, the logo panel. The frame starts maximized.
    explicit MDIForm1(StartupPaths paths, QWidget* parent = nullptr);
    // The start-up paths from the current working folder and the program's own folder
    // (the tests folder created when missing).
    explicit MDIForm1(QWidget* parent = nullptr);

    QMdiArea* area() const { return clientArea_; }
    // The start-up paths; TestsFolder follows the folder last chosen to open or
    // create a test in.
    const StartupPaths& paths() const { return paths_; }
    // The test at hand: the one last chosen to open or create (even when it was
    // refused), which printing and the score logs start from. Empty before.
    const std::string& testAtHand() const { return testAtHand_; }

    // Makes `form` a child window of the frame (once; the frame's child window then
    // closes when the form closes, and hides and shows with it; a form of fixed size
    // gets a child window of fixed size) and returns the child window. addChild
    // leaves it hidden; showChild shows and activates it.
    QMdiSubWindow* addChild(QWidget* form);
    QMdiSubWindow* showChild(QWidget* form);

    // "&Open an Existing Test", "Create a &New Test" and the toolbar's Open and New.
    void setEditCommandsEnabled(bool enabled);

    // The open question editor and properties view, or null.
    FrmTestBuild* questionEditor() const;
    FrmProperties* propertiesView() const;
    // An open instructions editor (of the test at `testPath` when given), or null.
    FrmInstructions* instructionsEditor(const std::string& testPath = {}) const;

    // After the test at `path` was created or opened (its questions stored enciphered
    // when `encrypted`): the test at hand; the question editor opens on it, the
    // properties view loads its header and shows on top, beside the editor
    // (placeTestViews), and Open and New are disabled until the editor closes.
    void openTestViews(const QString& path, bool encrypted);
    // The question editor and the properties view side by side, both inside the
    // client area, when it is wide enough for both; cascaded otherwise.
    void placeTestViews();

    // What stands at Toolbar1's `position` (1 to 12): a button's action, a separator,
    // or the placeholder's widget action; null outside 1 to 12.
    QAction* toolbarPosition(int position) const;
    const ImageList& imageList1() const { return toolbarImages_; }
    // The child windows listed in the Window menu: the open ones, in the order made.
    QList<QMdiSubWindow*> openChildWindows() const;
    // The logo's place for the frame's current size, kept inside the client area.
    void PlaceLogo();

public slots:
    void openExistingTest();  // "&Open an Existing Test"
    void createNewTest();     // "Create a &New Test"
    void openTestFile(const QString& path);  // a test given to the program: "Open" on it
    void importQuestions();   // "&Import Questions…": a new test from a question bank
    void exportTest();        // "&Export Test…": the open test as a question bank
    void viewStatistics();    // "Test &Statistics…"
    void showTestProperties();  // "Test &Properties": the open test's properties view
    void deleteQuestion();    // "&Delete Question": the editor's shown question
    // Closes every child window by its own rules; false when one stays open.
    bool closeChildWindows();
    void printTests();        // "&Print Test(s)"
    void viewScoreLogs();     // "View Score &Logs"
    // "&Print Test(s)": the print setup view (the open one, or a new one) shown with
    // the test at hand in its test box and, when that test has questions, their
    // numbers in the count list.
    FrmPrintSetup* showPrintSetup();
    // "View Score &Logs": the one score log viewer, the open one when there is one.
    FrmLog* showScoreLogViewer();
    // "Test &Statistics…": the one statistics window, the open one when there is one, or
    // a new one on the answers in the tests folder, showing the test at hand's.
    FrmStatistics* showStatistics();
    // Edit in the properties view of the test at `testPath`: that test's open
    // instructions editor, or a new one, opened on `path` and shown.
    void editInstructions(const QString& path, const std::string& testPath);
    // The test at `testPath` is closed: its instructions editors close, each asking to
    // save its changes. False when one stays open (its text could not be saved).
    bool closeInstructionsEditorsOf(const std::string& testPath);
    // A form chose the folder tests are looked for and created in / the test at hand.
    void setTestsFolder(const QString& folder);
    void setTestAtHand(const QString& path);
    void launchPresenter();   // "Launch Quorvel Dovetto"
    void showHelp();          // "Help using Quorvel"
    void showWebHelp();       // "Help via " + the maker's web site
    void showAbout();         // "About Quorvel"
    void exitProgram();       // "E&xit": the child windows close by their rules, then the end
    // A click on Toolbar1's button at `position` (1 to 12).
    void toolbarButtonClick(int position);
    void tileHorizontally();  // the child windows one above the other, full width
    void tileVertically();    // the child windows side by side, full height
    void cascade();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The Menu key (or Shift+F10) that no child window takes opens the toolbar's
    // pop-up menu, so its choices need no mouse.
    void contextMenuEvent(QContextMenuEvent* event) override;
    // No menu of toolbars: Toolbar1 has its own pop-up menu.
    QMenu* createPopupMenu() override { return nullptr; }
    // Ends the process's event loop; no window's closing handler runs. Tests replace it.
    virtual void endProgram();

private:
    void buildEtchedRule();
    void buildToolbar();
    void buildMenus();
    void buildToolbarPopup();
    void rebuildWindowMenu();
    void showToolbarPopup(const QPoint& globalPos);
    void dockToolbar(Qt::ToolBarArea area);
    void setTextLabelsShown(bool shown);
    void setCaptionsBeside(bool beside);
    void tile(Qt::Orientation bands);
    int toolbarHeight() const;
    // Loads the properties view of the editor's test and shows it beside the editor.
    void showPropertiesBeside(FrmTestBuild* editor);
    bool formEvent(QWidget* form, QEvent* event);
    // The child form of type T that is open (not closed), or null.
    template <typename T>
    T* openForm() const;
    // The open-test and new-test forms, their choices connected to the frame.
    FrmEdit* showOpenForm();
    FrmNewTest* showNewTestForm();
    // The open form of type Form (FrmEdit, FrmNewTest), or a new one at the tests
    // folder whose choices the frame takes, shown.
    template <typename Form>
    Form* showTestForm();
    // The question editor closed: its test's instructions editors go, and Open and
    // New come back.
    void testClosed(const std::string& testPath);
    // The instructions editors that are open, of the test at `testPath` or of any.
    QList<FrmInstructions*> instructionsEditors(const std::string& testPath) const;

    QMdiArea* clientArea_ = nullptr;
    QFrame* etchedRule_ = nullptr;
    QFrame* darkRuleLine_ = nullptr;
    QFrame* lightRuleLine_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    ImageList toolbarImages_;
    QList<QAction*> toolbarActions_;  // position n at index n - 1
    FrmLogo* logo_ = nullptr;
    QMenu* windowMenu_ = nullptr;
    QList<QAction*> windowListActions_;
    QMenu* toolbarPopup_ = nullptr;
    QAction* openAction_ = nullptr;
    QAction* newAction_ = nullptr;
    QAction* importAction_ = nullptr;
    QAction* propertiesAction_ = nullptr;
    QAction* deleteAction_ = nullptr;
    QAction* showToolbarAction_ = nullptr;
    QAction* toolbarTopAction_ = nullptr;
    QAction* toolbarBottomAction_ = nullptr;
    QAction* textLabelsAction_ = nullptr;
    QAction* textBelowAction_ = nullptr;
    QAction* textBesideAction_ = nullptr;
    bool captionsBeside_ = false;  // else below the icons

    StartupPaths paths_;
    std::string testAtHand_;
    BankFormat exportFormat_ = BankFormat::Gift;  // the last export's, proposed again
    QPointer<FrmPrintSetup> printSetup_;
    QPointer<FrmLog> logViewer_;
    QPointer<FrmStatistics> statistics_;
};

}  // namespace quorvel::builder
