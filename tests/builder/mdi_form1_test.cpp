// The builder's main window: start-up, the toolbar and its pop-up menu, the menus,
// child windows and their arrangement, the logo panel, About, help and starting the
// presenter.
#include <QAction>
#include <QContextMenuEvent>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include "../presenter/accessibility.h"
#include "frame_double.h"
#include "controls.h"
#include "frm_about.h"
#include "frm_logo.h"
#include "launch.h"
#include "mdi_form1.h"
#include "test_doubles.h"
#include "text_conversion.h"
#include "work_folder.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

using Frame = RecordingFrame;

// A child form that counts its close requests and may refuse them.
class Form : public QWidget {
public:
    // The object name is what the children helper and the Window menu report, and the title is set
    // to the same text.
    explicit Form(const QString& name, bool allowClose = true) : allowClose(allowClose) {
        setObjectName(name);
        setWindowTitle(name);
    }
    // Public so that a test can let a form that refused to close agree later.
    bool allowClose;
    // Counts every close request, whether it was refused or granted.
    int closeRequests = 0;

protected:
    // Ignoring the event makes close() return false and keeps the form and its child window open.
    void closeEvent(QCloseEvent* event) override {
        ++closeRequests;
        if (!allowClose) event->ignore();
    }
};


// Makes an executable file that stands for a program.
void MakeProgram(const QString& path, bool executable = true) {
    // Writes a one-line shell script whose presence and owner execute bit are all the launch tests
    // vary.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QFile::Permissions rights = QFile::ReadOwner | QFile::WriteOwner;
    // Without the execute bit, the file must be passed over as if it were absent.
    if (executable) rights |= QFile::ExeOwner;
    ASSERT_TRUE(file.setPermissions(rights));
}

class MDIForm1Test : public BuilderWorkFolderTest {
protected:
    // The base class's SetUp runs first; the working folder dir that the frame starts from comes
    // from it.
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        // PATH is saved here and restored in TearDown, because the frame searches it for the
        // presenter.
        previousPath = qgetenv("PATH");
        // Nothing on the search path unless a test puts it there.
        ASSERT_TRUE(searchPath.isValid());
        // PATH now names one empty temporary folder, so a presenter is found there only if a test
        // makes one.
        qputenv("PATH", QFile::encodeName(searchPath.path()));
    }
    void TearDown() override {
        qputenv("PATH", previousPath);
        BuilderWorkFolderTest::TearDown();
    }

    template <typename T = QAction>
    static T* child(QObject& frame, const char* name) {
        T* found = frame.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static QToolBar* toolbar(MDIForm1& frame) { return frame.findChild<QToolBar*>("Toolbar1"); }
    static QToolButton* button(MDIForm1& frame, int position) {
        // The widget for a gap or separator is no QToolButton, so this gives nullptr for those
        // positions.
        return qobject_cast<QToolButton*>(toolbar(frame)->widgetForAction(frame.toolbarPosition(position)));
    }
    // Shown at a size where the whole toolbar fits (the test screen does not maximize).
    static void showFrame(MDIForm1& frame) {
        // Set to normal first, since a maximized window would ignore the resize.
        frame.showNormal();
        frame.resize(1024, 768);
    }
    static QMenu* popup(MDIForm1& frame) { return frame.findChild<QMenu*>("mnuToolbarPopup"); }
    // The objectNames of the forms in open child windows.
    static QStringList children(MDIForm1& frame) {
        QStringList names;
        // The names follow the order openChildWindows gives, and forms added but never shown are
        // not in it.
        for (QMdiSubWindow* sub : frame.openChildWindows()) names << sub->widget()->objectName();
        return names;
    }
    // What the outside world saw: documents opened, programs started, messages.
    QStringList effects() const {
        // Grouped by kind, documents opened, then programs started, then messages, not in the
        // order they happened.
        QStringList seen;
        for (const QString& target : services.shell.opened) seen << "open " + target;
        for (const auto& started : services.processes.started)
            seen << "start " + started.program + " in " + started.workingFolder;
        for (const QString& text : services.dialogs.messages()) seen << "message " + text;
        return seen;
    }
    void clearEffects() {
        // The services outlive each frame, so tests that build several frames clear them between
        // cases.
        services.shell.opened.clear();
        services.processes.started.clear();
        services.dialogs.shown.clear();
    }

    QTemporaryDir searchPath;
    QByteArray previousPath;
    ui::TestServices services;
};

// ---- Start-up ----

TEST_F(MDIForm1Test, StartupSetsThePathsFromTheWorkingFolderAndMakesTheTestsFolder) {
    // RecordingFrame is the frame under test; its ended counter is read by the closing tests.
    Frame frame;
    EXPECT_EQ(frame.windowTitle(), "Quorvel BUILDER v2.0");
    // The frame starts maximized; showFrame later sets it back to normal for the toolbar tests.
    EXPECT_TRUE(frame.windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(QDir(dir.filePath("Tests")).exists());
    EXPECT_EQ(frame.paths().TestsFolder, ui::ToPath(dir.filePath("Tests")));
    EXPECT_EQ(frame.paths().HelpPagePath, ui::ToPath(dir.filePath("help/index2.html")));
    EXPECT_EQ(frame.paths().PresenterPath, ui::ToPath(dir.filePath("present")));
    EXPECT_EQ(frame.paths().StartupFolder, ui::ToPath(dir.path()));
    EXPECT_TRUE(frame.testAtHand().empty());
}

TEST_F(MDIForm1Test, StartupFindsAnExistingTestsFolderWrittenInSmallLetters) {
    // A folder spelled "tests" already exists, so the frame must take it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("tests"));
    Frame frame;
    EXPECT_EQ(frame.paths().TestsFolder, ui::ToPath(dir.filePath("tests")));
    // It is used as found, and no second "Tests" folder appears beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"tests"});
}

// ---- The toolbar ----

TEST_F(MDIForm1Test, ToolbarHasItsTwelvePositionsInOrder) {
    Frame frame;
    struct Expected {
        const char* kind;  // "gap", "button", "separator"
        const char* image;
        const char* caption;
        const char* toolTip;
        bool visible;
    };
    const Expected expected[] = {
        {"gap", "", "", "", true},
        {"button", "new", "New", "Create new test", true},
        {"button", "open", "Open", "Edit an existing test", true},
        {"button", "save", "Save", "Save test", false},
        {"separator", "", "", "", true},
        {"button", "print", "Print", "Print test(s)", true},
        {"button", "view logs", "View Logs", "View score log(s)", true},
        {"button", "lt", "Dovetto", "Launch Quorvel DOVETTO", true},
        {"separator", "", "", "", true},
        {"button", "help", "Help", "Help", true},
        {"button", "web help", "Web help", "Help via our Web Site", true},
        {"separator", "", "", "", true},
    };
    // Positions run from 1 to kToolbarPositions, and each must be the toolbar's action at that
    // index minus one.
    ASSERT_EQ(toolbar(frame)->actions().size(), MDIForm1::kToolbarPositions);
    for (int position = 1; position <= MDIForm1::kToolbarPositions; ++position) {
        SCOPED_TRACE(position);
        const Expected& e = expected[position - 1];
        QAction* action = frame.toolbarPosition(position);
        ASSERT_EQ(action, toolbar(frame)->actions().at(position - 1));
        // A gap is told apart as a QWidgetAction; among the others, a separator reports
        // isSeparator.
        const QString kind = qobject_cast<QWidgetAction*>(action) ? "gap"
                             : action->isSeparator()            ? "separator"
                                                                : "button";
        EXPECT_EQ(kind, e.kind);
        EXPECT_EQ(action->isVisible(), e.visible);
        if (kind != "button") continue;
        EXPECT_EQ(action->text(), e.caption);
        EXPECT_EQ(action->toolTip(), e.toolTip);
        // The screen-reader name of each button is its tool tip.
        EXPECT_EQ(button(frame, position)->accessibleName(), e.toolTip);
        // The icon at 16 by 16 pixels must equal the image list's picture under the expected key.
        EXPECT_EQ(action->icon().pixmap(16, 16).toImage(), frame.imageList1().image(e.image).toImage());
    }
    EXPECT_FALSE(frame.toolbarPosition(4)->isEnabled());  // the hidden Save button
}

TEST_F(MDIForm1Test, ImageListHoldsNineDistinctSixteenPixelPictures) {
    Frame frame;
    const ImageList& images = frame.imageList1();
    EXPECT_EQ(images.keys, (QStringList{"open", "view logs", "save", "new", "grade", "print", "help",
                                        "web help", "lt"}));
    // Nine pictures in the order of the keys; "grade" is one of them, though no toolbar position
    // uses it.
    ASSERT_EQ(images.images.size(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(images.keys[i].toStdString());
        EXPECT_EQ(images.images[i].size(), QSize(16, 16));
        // Each picture is compared with all earlier ones, so no two are alike.
        for (int j = 0; j < i; ++j) EXPECT_NE(images.images[i].toImage(), images.images[j].toImage());
    }
    // An unknown key gives a null pixmap rather than any picture.
    EXPECT_TRUE(images.image("no such picture").isNull());
}

TEST_F(MDIForm1Test, ToolbarButtonsActByPosition) {
    MakeProgram(dir.filePath("present"));
    const QString help = dir.filePath("help/index2.html");
    const QString web = QString::fromLatin1(ui::kMakerWebSite);
    const QString started = "start " + dir.filePath("present") + " in " + dir.path();
    struct Case {
        int position;
        QStringList effects;
        QStringList children;
    };
    const Case cases[] = {
        {1, {}, {}},  {2, {}, {"frmNewTest"}}, {3, {}, {"frmEdit"}}, {4, {}, {}},
        {5, {}, {}},  {6, {}, {"frmPrintSetup"}}, {7, {}, {"frmLog"}}, {8, {started}, {}},
        {9, {}, {}},  {10, {"open " + help}, {}}, {11, {"open " + web}, {}}, {12, {}, {}},
    };
    // A new frame for each position. A visible button is clicked as a user would; the gap,
    // separators and hidden Save are driven through toolbarButtonClick instead.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        clearEffects();
        Frame frame;
        showFrame(frame);
        QToolButton* shown = button(frame, c.position);
        if (shown && shown->isVisible())
            QTest::mouseClick(shown, Qt::LeftButton);
        else
            frame.toolbarButtonClick(c.position);
        EXPECT_EQ(effects(), c.effects);
        EXPECT_EQ(children(frame), c.children);
    }
}

TEST_F(MDIForm1Test, NewAndOpenShowOneFormEachAndActivateItAgain) {
    Frame frame;
    showFrame(frame);
    // Triggering New and Open twice each still leaves one form of each kind.
    for (const char* name : {"mnuNew", "mnuOpen", "mnuNew", "mnuOpen"}) child(frame, name)->trigger();
    EXPECT_EQ(children(frame), (QStringList{"frmNewTest", "frmEdit"}));
    child(frame, "mnuNew")->trigger();
    // Triggering New again makes its existing window the active one.
    EXPECT_EQ(frame.area()->currentSubWindow()->widget()->objectName(), "frmNewTest");
}

TEST_F(MDIForm1Test, OnlyTheRightButtonOpensTheToolbarPopup) {
    Frame frame;
    showFrame(frame);
    QToolBar* bar = toolbar(frame);
    // Five pixels in from the right edge at half height lies past the last button, as the
    // following ASSERT confirms.
    const QPoint empty(bar->width() - 5, bar->height() / 2);  // past the last button
    ASSERT_EQ(bar->childAt(empty), nullptr);
    for (Qt::MouseButton which : {Qt::LeftButton, Qt::MiddleButton}) {
        QTest::mouseClick(bar, which, {}, empty);
        EXPECT_FALSE(popup(frame)->isVisible()) << which;
    }
    QTest::mouseClick(bar, Qt::RightButton, {}, empty);
    EXPECT_TRUE(popup(frame)->isVisible());
    popup(frame)->hide();

    // Over a button too, and the button does not act.
    QTest::mouseClick(button(frame, 10), Qt::RightButton);
    EXPECT_TRUE(popup(frame)->isVisible());
    popup(frame)->hide();
    EXPECT_TRUE(effects().isEmpty());
}

TEST_F(MDIForm1Test, TheMenuKeyOpensTheToolbarPopupToo) {
    Frame frame;
    showFrame(frame);
    // The menu key sends a context-menu event with the Keyboard reason, and the frame answers it
    // with the pop-up.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(1, 1), frame.mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(&frame, &byKey);
    EXPECT_TRUE(popup(frame)->isVisible());
    popup(frame)->hide();
    // The same event with the Mouse reason, sent to the frame itself, leaves the pop-up closed.
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(1, 1), frame.mapToGlobal(QPoint(1, 1)));
    QCoreApplication::sendEvent(&frame, &byMouse);
    EXPECT_FALSE(popup(frame)->isVisible());
}

TEST_F(MDIForm1Test, ToolbarPopupItemsStartAsTheToolbarDoes) {
    Frame frame;
    struct Item {
        const char* name;
        const char* caption;
        bool visible;
        bool checked;
    };
    const Item items[] = {
        {"mnuAtop", "Align Toolbar to Top", true, true},
        {"mnuAbottom", "Align Toolbar to Bottom", true, false},
        {"mnuTtext", "Show Text Labels", true, true},
        {"mnuBelow", "Show Text below Icon", false, true},
        {"mnuBeside", "Show Text beside Icon", false, false},
    };
    QStringList order;
    // Separators show as "-", so the order covers the divider between the alignment items and the
    // label items.
    for (QAction* a : popup(frame)->actions()) order << (a->isSeparator() ? "-" : a->objectName());
    EXPECT_EQ(order, (QStringList{"mnuAtop", "mnuAbottom", "-", "mnuTtext", "mnuBelow", "mnuBeside"}));
    for (const Item& item : items) {
        QAction* a = child(frame, item.name);
        EXPECT_EQ(a->text(), item.caption);
        EXPECT_EQ(a->isVisible(), item.visible) << item.name;
        EXPECT_EQ(a->isChecked(), item.checked) << item.name;
    }
    EXPECT_EQ(frame.toolBarArea(toolbar(frame)), Qt::TopToolBarArea);
    EXPECT_EQ(toolbar(frame)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // The pop-up is reached only from the toolbar and the menu key, never from the menu bar.
    EXPECT_FALSE(frame.findChild<QMenuBar*>()->actions().contains(popup(frame)->menuAction()));
}

TEST_F(MDIForm1Test, HidingAndShowingTheLabelsGivesTheCaptionsBackWithWebHelpCapitalised) {
    Frame frame;
    showFrame(frame);
    QAction* labels = child(frame, "mnuTtext");
    // A hidden item is never enabled; shown, the two layout items tell what the frame set.
    child(frame, "mnuBelow")->setVisible(true);
    child(frame, "mnuBeside")->setVisible(true);
    QStringList before;
    for (int p = 1; p <= 12; ++p) before << frame.toolbarPosition(p)->text();

    labels->trigger();
    EXPECT_FALSE(labels->isChecked());
    // Positions 1 to 11 lose their captions while the labels are off.
    for (int p = 1; p <= 11; ++p) EXPECT_TRUE(frame.toolbarPosition(p)->text().isEmpty()) << p;
    EXPECT_FALSE(child(frame, "mnuBelow")->isEnabled());
    EXPECT_FALSE(child(frame, "mnuBeside")->isEnabled());
    // The buttons keep their pictures, tool tips and screen-reader names, and still act.
    EXPECT_FALSE(frame.toolbarPosition(10)->icon().isNull());
    EXPECT_EQ(frame.toolbarPosition(10)->toolTip(), "Help");
    EXPECT_EQ(button(frame, 11)->accessibleName(), "Help via our Web Site");
    QTest::mouseClick(button(frame, 10), Qt::LeftButton);
    // The Help button still opens the help page while it shows no caption.
    EXPECT_EQ(services.shell.opened, QStringList{dir.filePath("help/index2.html")});

    labels->trigger();
    EXPECT_TRUE(labels->isChecked());
    QStringList after;
    for (int p = 1; p <= 12; ++p) after << frame.toolbarPosition(p)->text();
    // Before, Save has its caption "Save" and Web help has a small h.
    EXPECT_EQ(before, (QStringList{"", "New", "Open", "Save", "", "Print", "View Logs", "Dovetto", "",
                                   "Help", "Web help", ""}));
    // After the labels come back, Save's caption is empty, and Web Help has a capital H.
    EXPECT_EQ(after, (QStringList{"", "New", "Open", "", "", "Print", "View Logs", "Dovetto", "",
                                  "Help", "Web Help", ""}));
    EXPECT_TRUE(child(frame, "mnuBelow")->isEnabled());
    EXPECT_TRUE(child(frame, "mnuBeside")->isEnabled());
    EXPECT_EQ(toolbar(frame)->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
}

TEST_F(MDIForm1Test, CaptionsGoBesideOrBelowTheIcons) {
    Frame frame;
    showFrame(frame);
    struct Step {
        const char* item;
        Qt::ToolButtonStyle style;
        bool below, beside;
    };
    // Beside, then below, so each step moves away from the state the step before set, and the two
    // items are never checked together.
    const Step steps[] = {{"mnuBeside", Qt::ToolButtonTextBesideIcon, false, true},
                          {"mnuBelow", Qt::ToolButtonTextUnderIcon, true, false}};
    for (const Step& s : steps) {
        child(frame, s.item)->trigger();
        EXPECT_EQ(toolbar(frame)->toolButtonStyle(), s.style) << s.item;
        EXPECT_EQ(child(frame, "mnuBelow")->isChecked(), s.below);
        EXPECT_EQ(child(frame, "mnuBeside")->isChecked(), s.beside);
        EXPECT_TRUE(toolbar(frame)->isVisible());
        EXPECT_TRUE(button(frame, 2)->autoRaise());
    }
}

TEST_F(MDIForm1Test, ToolbarDocksAtTheBottomOrTopAndShowToolbarHidesIt) {
    Frame frame;
    showFrame(frame);
    QToolBar* bar = toolbar(frame);
    // Docking bottom checks that item and unchecks top, and the reverse holds.
    child(frame, "mnuAbottom")->trigger();
    EXPECT_EQ(frame.toolBarArea(bar), Qt::BottomToolBarArea);
    EXPECT_TRUE(child(frame, "mnuAbottom")->isChecked());
    EXPECT_FALSE(child(frame, "mnuAtop")->isChecked());
    child(frame, "mnuAtop")->trigger();
    EXPECT_EQ(frame.toolBarArea(bar), Qt::TopToolBarArea);
    EXPECT_TRUE(child(frame, "mnuAtop")->isChecked());
    EXPECT_FALSE(child(frame, "mnuAbottom")->isChecked());
    EXPECT_TRUE(bar->isVisible());

    QAction* show = child(frame, "mnuToolbarShow");
    EXPECT_TRUE(show->isChecked());
    show->trigger();
    EXPECT_FALSE(show->isChecked());
    EXPECT_FALSE(bar->isVisible());
    show->trigger();
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(bar->isVisible());
}

// ---- Menus ----

TEST_F(MDIForm1Test, MenusHoldTheirItemsInOrderWithTheHiddenOnes) {
    Frame frame;
    // "-" a separator; [..] hidden; (..) disabled (a hidden item is never enabled).
    auto describe = [](QMenu* menu) {
        QStringList items;
        for (QAction* a : menu->actions()) {
            QString text = a->isSeparator() ? "-" : a->text();
            if (!a->isEnabled() && a->isVisible()) text = "(" + text + ")";
            if (!a->isVisible()) text = "[" + text + "]";
            items << text;
        }
        return items;
    };
    EXPECT_EQ(describe(child<QMenu>(frame, "mnuFile")),
              (QStringList{"&Open an Existing Test", "Create a &New Test", "-", "&Import Questions…",
                           "&Export Test…", "Test &Statistics…", "-", "(Test &Properties)", "(&Delete Question)", "[&Save]",
                           "[Save &As]", "[-]", "-", "E&xit"}));
    EXPECT_EQ(describe(child<QMenu>(frame, "mnuOptions")),
              (QStringList{"Show Toolbar", "-", "&Print Test(s)", "View Score &Logs", "-",
                           "Launch Quorvel Dovetto", "[Grade Tests]"}));
    EXPECT_EQ(describe(child<QMenu>(frame, "mnuWindow")),
              (QStringList{"Tile Horizontally", "Tile Verically", "Cascade"}));
    EXPECT_EQ(describe(child<QMenu>(frame, "mnuHelp")),
              (QStringList{"About Quorvel", "-", "Help using Quorvel",
                           "Help via " + QString::fromLatin1(ui::kMakerWebSite)}));
    // No two items a user can reach share an access key within a menu.
    for (const char* name : {"mnuFile", "mnuOptions", "mnuWindow", "mnuHelp"}) {
        QSet<QChar> keys;
        for (QAction* a : child<QMenu>(frame, name)->actions()) {
            const qsizetype amp = a->text().indexOf('&');
            if (!a->isVisible() || a->isSeparator() || amp < 0) continue;
            EXPECT_FALSE(keys.contains(a->text().at(amp + 1).toLower())) << name << ": " << a->text().toStdString();
            keys.insert(a->text().at(amp + 1).toLower());
        }
    }
    QStringList bar;
    for (QAction* a : frame.findChild<QMenuBar*>()->actions()) bar << a->text();
    EXPECT_EQ(bar, (QStringList{"&File", "&Options", "&Window", "&Help"}));
    EXPECT_TRUE(child(frame, "mnuToolbarShow")->isChecked());
    QAction* save = child(frame, "mnuSave");
    // Even shown, Save would stay disabled, so nothing reaches it.
    save->setVisible(true);  // shown, it would still be disabled
    EXPECT_FALSE(save->isEnabled());
}

TEST_F(MDIForm1Test, HelpItemsOpenTheHelpPageAndTheWebSite) {
    Frame frame;
    child(frame, "mnuHelpUsing")->trigger();
    child(frame, "mnuWebHelp")->trigger();
    EXPECT_EQ(services.shell.opened,
              (QStringList{dir.filePath("help/index2.html"), QString::fromLatin1(ui::kMakerWebSite)}));
    // The help page is opened although the test made no help folder, and no message is shown.
    EXPECT_TRUE(services.dialogs.shown.empty());  // no help folder: nothing is said
}

TEST_F(MDIForm1Test, EditCommandsAreDisabledWhileTheEditorSaysSo) {
    Frame frame;
    showFrame(frame);
    const std::vector<QAction*> commands = {child(frame, "mnuOpen"), child(frame, "mnuNew"),
                                            frame.toolbarPosition(2), frame.toolbarPosition(3)};
    // Disabling turns off New and Open both in the File menu and on the toolbar, while Print stays
    // available.
    frame.setEditCommandsEnabled(false);
    for (QAction* a : commands) EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    EXPECT_TRUE(frame.toolbarPosition(6)->isEnabled());
    EXPECT_TRUE(child(frame, "mnuPrint")->isEnabled());
    // A click on the disabled New button opens no form.
    QTest::mouseClick(button(frame, 2), Qt::LeftButton);
    EXPECT_TRUE(children(frame).isEmpty());
    frame.setEditCommandsEnabled(true);
    // Forms opened before the editor cannot open a second test while it is open.
    child(frame, "mnuNew")->trigger();
    child(frame, "mnuOpen")->trigger();
    child(frame, "mnuAbout")->trigger();
    // Disabling again also closes the New and Open forms already open, leaving only About.
    frame.setEditCommandsEnabled(false);
    EXPECT_EQ(children(frame), QStringList{"frmAbout"});
    frame.setEditCommandsEnabled(true);
    for (QAction* a : commands) EXPECT_TRUE(a->isEnabled()) << a->text().toStdString();
}

// ---- Child windows ----

TEST_F(MDIForm1Test, AChildWindowFollowsItsForm) {
    Frame frame;
    showFrame(frame);
    auto* stays = new Form("frmStays", false);
    auto* goes = new Form("frmGoes");
    // showChild wraps each form in its own child window and shows it.
    QMdiSubWindow* staysWindow = frame.showChild(stays);
    QMdiSubWindow* goesWindow = frame.showChild(goes);
    // Adding a form that already has a child window returns that same window.
    EXPECT_EQ(frame.addChild(goes), goesWindow);  // once

    // The form refuses its close, so its window stays visible.
    EXPECT_FALSE(stays->close());
    EXPECT_TRUE(staysWindow->isVisible());
    goes->hide();
    EXPECT_FALSE(goesWindow->isVisible());
    goes->show();
    EXPECT_TRUE(goesWindow->isVisible());
    // Minimizing hides the form inside, yet the child window stays visible.
    goesWindow->showMinimized();  // the child window hides the form itself: it stays
    EXPECT_TRUE(goesWindow->isVisible());
    goesWindow->showNormal();

    QPointer<QMdiSubWindow> closed(goesWindow);
    // The form closing takes its window out of the area's list; the window itself is deleted once
    // deferred deletes run.
    EXPECT_TRUE(goes->close());
    EXPECT_EQ(children(frame), QStringList{"frmStays"});
    EXPECT_FALSE(frame.area()->subWindowList().contains(goesWindow));
    FlushDeletes();
    EXPECT_TRUE(closed.isNull());

    // Closing the child window asks the form.
    EXPECT_FALSE(staysWindow->close());
    // Two requests: the form's own close and now the window's, each of which it refused.
    EXPECT_EQ(stays->closeRequests, 2);
    stays->allowClose = true;
    EXPECT_TRUE(staysWindow->close());
    EXPECT_TRUE(children(frame).isEmpty());
}

TEST_F(MDIForm1Test, AFormOfFixedSizeGetsAChildWindowOfFixedSize) {
    Frame frame;
    showFrame(frame);
    auto* fixed = new Form("frmFixed");
    fixed->setFixedSize(200, 100);
    QMdiSubWindow* sub = frame.showChild(fixed);
    // Equal minimum and maximum sizes make the window fixed, and resizing it leaves the form at
    // 200 by 100.
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    sub->resize(400, 400);
    EXPECT_EQ(fixed->size(), QSize(200, 100));
}

TEST_F(MDIForm1Test, WindowMenuListsTheOpenChildWindowsAndActivatesTheChosenOne) {
    Frame frame;
    showFrame(frame);
    frame.showChild(new Form("First"));
    frame.showChild(new Form("Second"));
    frame.addChild(new Form("Hidden"));
    auto* menu = child<QMenu>(frame, "mnuWindow");
    auto list = [&] {
        // The list is built each time the menu is about to show, so aboutToShow is sent by hand.
        emit menu->aboutToShow();
        QStringList items;
        for (QAction* a : menu->actions())
            items << (a->isSeparator() ? "-" : a->text() + (a->isChecked() ? " *" : ""));
        return items;
    };
    // Shown forms get "&1", "&2" and so on, the active one is checked, and the hidden form is left
    // out; the separator comes only when some window is listed.
    EXPECT_EQ(list(), (QStringList{"&1 First", "&2 Second *", "-", "Tile Horizontally", "Tile Verically",
                                   "Cascade"}));
    menu->actions().at(0)->trigger();
    EXPECT_EQ(frame.area()->currentSubWindow()->widget()->objectName(), "First");
    EXPECT_EQ(list().mid(0, 2), (QStringList{"&1 First *", "&2 Second"}));  // rebuilt, not added to

    const auto windows = frame.openChildWindows();
    // Closing a form renumbers the rest.
    windows[0]->widget()->close();
    EXPECT_EQ(list(), (QStringList{"&1 Second *", "-", "Tile Horizontally", "Tile Verically", "Cascade"}));
    windows[1]->widget()->close();
    // With no window open, the separator goes too.
    EXPECT_EQ(list(), (QStringList{"Tile Horizontally", "Tile Verically", "Cascade"}));
}

TEST_F(MDIForm1Test, TilingPutsTheChildWindowsInBandsAndCascadeStaggersThem) {
    Frame frame;
    showFrame(frame);
    frame.resize(900, 700);
    QMdiSubWindow* a = frame.showChild(new Form("A"));
    QMdiSubWindow* b = frame.showChild(new Form("B"));
    frame.addChild(new Form("Hidden"))->setGeometry(5, 5, 50, 50);
    const QRect room = frame.area()->viewport()->rect();

    child(frame, "mnuHoriz")->trigger();  // one above the other
    // Two windows stacked in bands; the second takes the remainder, room.height() -
    // room.height()/2, so an odd height loses no pixel.
    EXPECT_EQ(a->geometry(), QRect(0, 0, room.width(), room.height() / 2));
    EXPECT_EQ(b->geometry(), QRect(0, room.height() / 2, room.width(), room.height() - room.height() / 2));

    child(frame, "mnuVert")->trigger();  // side by side
    EXPECT_EQ(a->geometry(), QRect(0, 0, room.width() / 2, room.height()));
    EXPECT_EQ(b->geometry(), QRect(room.width() / 2, 0, room.width() - room.width() / 2, room.height()));

    child(frame, "mnuCascade")->trigger();
    EXPECT_LT(a->x(), b->x());
    EXPECT_LT(a->y(), b->y());
    // The hidden form's window is the last one listed and keeps the geometry it was given.
    EXPECT_EQ(frame.area()->subWindowList().last()->geometry(), QRect(5, 5, 50, 50));  // hidden: left alone
}

// ---- The logo panel ----

TEST_F(MDIForm1Test, LogoPositionFollowsTheFramesSizeAndTheToolbar) {
    struct Case {
        QSize frame;
        int toolbar;
        QPoint expected;
    };
    const Case cases[] = {
        {{800, 600}, 0, {300, 220}},    // 400 - 100.5, 300 - 120 + 40
        {{1024, 768}, 40, {412, 284}},  // 512 - 100.5, 384 - 120 + 40 - 20
        {{1024, 768}, 41, {412, 284}},  // 283.5 rounds up
        {{100, 80}, 30, {-51, -55}},    // smaller than the logo: the frame keeps it inside
    };
    // The expected points round halves away from zero: 299.5 becomes 300, 283.5 becomes 284, and
    // 50 - 100.5 = -50.5 becomes -51, with y = 40 - 120 + 40 - 15 = -55.
    for (const Case& c : cases)
        EXPECT_EQ(LogoPosition(c.frame, QSize(201, 120), c.toolbar), c.expected) << c.frame.width();
}

TEST_F(MDIForm1Test, LogoSitsInTheClientAreaBehindTheChildWindows) {
    Frame frame;
    showFrame(frame);
    frame.resize(1000, 760);
    auto* logo = frame.findChild<FrmLogo*>("frmLogo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->size(), QSize(201, 120));
    // The logo is disabled, and it stays visible.
    EXPECT_FALSE(logo->isEnabled());
    EXPECT_TRUE(logo->isVisible());
    const int toolbarHeight = toolbar(frame)->height();
    // Its position is that of LogoPosition for the frame's outer size, the logo's size and the
    // toolbar's height.
    EXPECT_EQ(logo->pos(), LogoPosition(frame.frameGeometry().size(), logo->size(), toolbarHeight));
    EXPECT_EQ(child<QWidget>(frame, "Line2")->width(), child<QWidget>(frame, "Picture1")->width());
    EXPECT_EQ(child<QWidget>(frame, "Line3")->width(), child<QWidget>(frame, "Picture1")->width());

    frame.resize(150, 150);  // kept inside a small client area
    // When the frame is smaller than the logo, the logo is kept at or beyond the client area's
    // top-left corner.
    EXPECT_GE(logo->x(), 0);
    EXPECT_GE(logo->y(), 0);

    frame.resize(1000, 760);
    QMdiSubWindow* sub = frame.showChild(new Form("Over"));
    sub->setGeometry(logo->geometry().adjusted(-10, -10, 10, 10));
    QWidget* top = frame.area()->viewport()->childAt(logo->geometry().center());
    // A child window laid over the logo is what the viewport finds at the logo's center, so the
    // logo lies behind child windows.
    EXPECT_TRUE(top == sub || sub->isAncestorOf(top));
    EXPECT_EQ(children(frame), QStringList{"Over"});
    child(frame, "mnuCascade")->trigger();
    // Cascading moves the child windows but leaves the logo where LogoPosition puts it.
    EXPECT_EQ(logo->pos(), LogoPosition(frame.frameGeometry().size(), logo->size(), toolbarHeight));
}

// ---- About ----

TEST_F(MDIForm1Test, AboutIsOneFixedChildWindowThatOkCloses) {
    Frame frame;
    showFrame(frame);
    child(frame, "mnuAbout")->trigger();
    // Triggered twice, About still opens one window.
    child(frame, "mnuAbout")->trigger();
    ASSERT_EQ(children(frame), QStringList{"frmAbout"});
    QMdiSubWindow* sub = frame.openChildWindows().first();
    auto* about = qobject_cast<FrmAbout*>(sub->widget());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(sub->windowTitle(), "About");
    // None of the minimize, maximize, system-menu or close buttons is on its window; only OK
    // closes it.
    EXPECT_FALSE(sub->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                                       Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint));
    EXPECT_EQ(sub->minimumSize(), sub->maximumSize());
    EXPECT_EQ(about->font().family(), "Arial");
    EXPECT_EQ(about->font().pointSize(), 9);
    EXPECT_TRUE(about->font().bold());
    auto* line = about->findChild<QLabel*>("Label1");
    EXPECT_EQ(line->text(), "Quorvel BUILDER v 2.0");
    EXPECT_TRUE(line->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(line->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_EQ(about->findChild<QWidget*>("Frame1")->size(), QSize(320, 192));
    EXPECT_FALSE(about->findChild<ui::PictureBox*>("Image1")->picture().isNull());

    auto* ok = about->findChild<QPushButton*>("Command1");
    EXPECT_EQ(ok->text(), "&OK");
    ok->click();
    EXPECT_TRUE(children(frame).isEmpty());
}

// ---- Ending ----

// Exit leaves as the close box does: nothing typed is lost without a word.
TEST_F(MDIForm1Test, ExitClosesEachChildByItsRulesAndEndsWhenAllHaveClosed) {
    Frame frame;
    showFrame(frame);
    auto* busy = new Form("frmBusy", false);
    frame.showChild(busy);
    child(frame, "mnuExit")->trigger();
    // A child that refuses keeps the frame from ending, and Exit asked it once.
    EXPECT_EQ(frame.ended, 0);
    EXPECT_EQ(busy->closeRequests, 1);
    busy->allowClose = true;
    child(frame, "mnuExit")->trigger();
    // Once the child allows it, Exit ends the frame.
    EXPECT_EQ(frame.ended, 1);
}

TEST_F(MDIForm1Test, TheCloseBoxClosesEachChildByItsRulesAndEndsWhenAllHaveClosed) {
    Frame frame;
    showFrame(frame);
    auto* willing = new Form("frmWilling");
    auto* busy = new Form("frmBusy", false);
    QPointer<Form> willingAlive(willing);
    frame.showChild(willing);
    frame.showChild(busy);
    // The close box fails while any child refuses, and the frame stays shown without ending.
    EXPECT_FALSE(frame.close());
    EXPECT_EQ(frame.ended, 0);
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(busy->closeRequests, 1);

    busy->allowClose = true;
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(frame.ended, 1);
    EXPECT_TRUE(children(frame).isEmpty());
    FlushDeletes();
    // After the frame closes, its children are deleted once deferred deletes run.
    EXPECT_TRUE(willingAlive.isNull());
}

// ---- Starting the presenter ----

TEST(PresenterCandidates, StartUpFolderThenBesideTheBuilderThenTheSearchPath) {
    // The start-up file comes first, then "present" in the builder's folder, then the search-path
    // result.
    EXPECT_EQ(PresenterCandidates("/work/present", "/opt/q/bin", "/usr/bin/present"),
              (std::vector<std::string>{"/work/present", "/opt/q/bin/present", "/usr/bin/present"}));
    // Started from its own folder: no second try of the same file.
    EXPECT_EQ(PresenterCandidates("/opt/q/bin/present", "/opt/q/bin", ""),
              std::vector<std::string>{"/opt/q/bin/present"});
    // An empty builder folder adds no candidate, and a search-path result equal to an earlier
    // candidate is dropped.
    EXPECT_EQ(PresenterCandidates("/work/present", "", "/work/present"),
              std::vector<std::string>{"/work/present"});
}

TEST_F(MDIForm1Test, LaunchStartsTheFirstPresenterThatIsThere) {
    QTemporaryDir programFolder;
    ASSERT_TRUE(programFolder.isValid());
    const QString inStartup = dir.filePath("present");
    const QString beside = programFolder.filePath("present");
    const QString onPath = searchPath.filePath("present");
    struct Case {
        const char* what;
        bool startup, startupExecutable, besideBuilder, searchPath, starts;
        QString expected;  // the program started, or empty: the message
    };
    const Case cases[] = {
        {"start-up folder first", true, true, true, true, true, inStartup},
        {"beside the builder", false, false, true, true, true, beside},
        {"not executable is not there", true, false, true, false, true, beside},
        {"on the search path", false, false, false, true, true, onPath},
        {"nowhere", false, false, false, false, true, ""},
        {"none starts", true, true, true, true, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with none of the three files present.
        for (const QString& path : {inStartup, beside, onPath}) QFile::remove(path);
        if (c.startup) MakeProgram(inStartup, c.startupExecutable);
        if (c.besideBuilder) MakeProgram(beside);
        if (c.searchPath) MakeProgram(onPath);
        clearEffects();
        // False makes every start attempt fail, so the case ends in the message.
        services.processes.result = c.starts;
        // The frame gets start-up paths for the working folder and a separate program folder,
        // which stands as the builder's own folder.
        Frame frame(StartupPathsIn(ui::ToPath(dir.path()), ui::ToPath(programFolder.path())));
        frame.toolbarButtonClick(8);
        if (c.expected.isEmpty()) {
            // When nothing starts, the message names the start-up folder's path, even when the
            // file there is missing.
            EXPECT_EQ(services.dialogs.messages(),
                      QStringList{"Quorvel Dovetto could not be started.\n" + inStartup});
        } else {
            ASSERT_EQ(services.processes.started.size(), 1u);
            EXPECT_EQ(services.processes.started[0].program, c.expected);
            // The presenter starts with no arguments, in the working folder.
            EXPECT_TRUE(services.processes.started[0].arguments.isEmpty());
            EXPECT_EQ(services.processes.started[0].workingFolder, dir.path());
            EXPECT_TRUE(services.dialogs.shown.empty());
        }
    }
    // Attempts are set back to succeed, so later tests find the services as they began.
    services.processes.result = true;
}

TEST_F(MDIForm1Test, LaunchItemStartsThePresenterLikeTheButton) {
    MakeProgram(dir.filePath("present"));
    Frame frame;
    child(frame, "mnuLaunch")->trigger();
    EXPECT_EQ(effects(), QStringList{"start " + dir.filePath("present") + " in " + dir.path()});
}

// ---- Reaching everything ----

TEST_F(MDIForm1Test, EveryControlHasAScreenReaderName) {
    Frame frame;
    showFrame(frame);
    child(frame, "mnuAbout")->trigger();
    // The About window is opened first, so its controls are checked too; the list of unnamed
    // controls is printed if any is found.
    EXPECT_TRUE(UnnamedControls(&frame).isEmpty()) << UnnamedControls(&frame).join(",").toStdString();
    child(frame, "mnuTtext")->trigger();  // without captions too
    EXPECT_TRUE(UnnamedControls(&frame).isEmpty()) << UnnamedControls(&frame).join(",").toStdString();
}

}  // namespace
