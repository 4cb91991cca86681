// The builder's main window: a multiple-document frame whose child windows are the
// builder's views, with the menus and the toolbar that start them.
#pragma once

#include <QMainWindow>

class QAction;
class QMdiArea;
class QMdiSubWindow;

namespace quorvel::builder {

class FrmProperties;
class FrmTestBuild;

class MDIForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Start-up: sets the start-up paths from the current working folder and creates
    // the tests folder.
    explicit MDIForm1(QWidget* parent = nullptr);
    ~MDIForm1() override;

    QMdiArea* area() const { return area_; }

    // Makes `form` a child window of the frame (once; the frame's child window then
    // closes when the form closes) and returns the child window. addChild leaves it
    // hidden; showChild shows and activates it.
    QMdiSubWindow* addChild(QWidget* form);
    QMdiSubWindow* showChild(QWidget* form);

    // "&Open an Existing Test", "Create a &New Test" and the toolbar's Open and New.
    void setEditCommandsEnabled(bool enabled);

    // The open question editor and properties view, or null.
    FrmTestBuild* questionEditor() const;
    FrmProperties* propertiesView() const;
    // The properties view, made (hidden) when there is none.
    FrmProperties* ensurePropertiesView();

    // After a test was created or opened at CurrentTestPath: opens the question
    // editor, loads the header into the properties view and shows that view on top.
    void openTestViews();

public slots:
    void openExistingTest();  // "&Open an Existing Test"
    void createNewTest();     // "Create a &New Test"
    void launchPresenter();   // "Launch Quorvel Dovetto"

private:
    QMdiArea* area_ = nullptr;
    QAction* mnuOpen_ = nullptr;
    QAction* mnuNew_ = nullptr;
};

// The main window while the builder runs (null before it is made).
MDIForm1* MainFrame();

}  // namespace quorvel::builder
