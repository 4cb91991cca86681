/*
 * The builder's main frame: a multiple-document window whose menu bar sits above an etched rule,
 * with a table-driven toolbar, a pop-up for docking the toolbar and placing its captions, and a
 * logo behind every child window. Forms are wrapped in child windows by addChild and showChild,
 * and the event filter makes each child window follow its form's close, hide and show. Opening a
 * test first closes the previous question editor and properties view, then disables the commands
 * that would open another test until testClosed enables them again and closes that test's
 * instructions editors. Exit and the frame's close box close each child window in turn, and the
 * program ends only when every one of them agreed to close.
 */
#include "mdi_form1.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "artwork.h"
#include "bank_transfer.h"
#include "interchange.h"
#include "frm_about.h"
#include "frm_edit.h"
#include "frm_find_test.h"
#include "frm_import_report.h"
#include "frm_log.h"
#include "frm_logo.h"
#include "frm_new_test.h"
#include "frm_print_setup.h"
#include "frm_properties.h"
#include "frm_statistics.h"
#include "frm_test_build.h"
#include "instructions_editor.h"
#include "launch.h"
#include "modern_toolbar.h"
#include "paths.h"
#include "services.h"
#include "text_conversion.h"
#include "window_placement.h"

namespace quorvel::builder {

namespace {

// ImageList1, in order: a picture's place is its number.
const char* const kImageKeys[] = {"open", "view logs", "save", "new", "grade",
                                  "print", "help", "web help", "lt"};

// How a toolbar position is built: Placeholder as a fixed-width empty widget, Button as a
// clickable action, HiddenButton as an action kept invisible and disabled, and Separator as a
// toolbar separator.
enum class Kind { Placeholder, Button, HiddenButton, Separator };

// Toolbar1, position 1 first. `labelCaption` is the caption given back when the text
// labels are shown again (the hidden Save button gets none, "Web help" becomes
// "Web Help").
struct ToolbarPosition {
    Kind kind;
    const char* image;
    const char* caption;
    const char* labelCaption;
    const char* toolTip;
};

// Entry i describes position i+1, and buildToolbar adds the entries in this order.
// toolbarButtonClick's case numbers must match these rows: 2 New, 3 Open, 6 Print, 7 View Logs, 8
// Dovetto, 10 Help, 11 Web help.
const ToolbarPosition kToolbar[MDIForm1::kToolbarPositions] = {
    {Kind::Placeholder, "", "", "", ""},
    {Kind::Button, "new", "New", "New", "Create new test"},
    {Kind::Button, "open", "Open", "Open", "Edit an existing test"},
    {Kind::HiddenButton, "save", "Save", "", "Save test"},
    {Kind::Separator, "", "", "", ""},
    {Kind::Button, "print", "Print", "Print", "Print test(s)"},
    {Kind::Button, "view logs", "View Logs", "View Logs", "View score log(s)"},
    {Kind::Button, "lt", "Dovetto", "Dovetto", "Launch Quorvel DOVETTO"},
    {Kind::Separator, "", "", "", ""},
    {Kind::Button, "help", "Help", "Help", "Help"},
    {Kind::Button, "web help", "Web help", "Web Help", "Help via our Web Site"},
    {Kind::Separator, "", "", "", ""},
};

// Width in pixels of the empty gap widget at position 1.
constexpr int kPlaceholderWidth = 8;
constexpr int kRuleHeight = 4;  // Picture1: 60 twips

// The object name makes the item reachable through findChild, the same way buildMenus reaches the
// menu bar.
QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}

QAction* AddCheckItem(QMenu* menu, const char* name, const QString& caption, bool checked) {
    QAction* item = AddItem(menu, name, caption);
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

// A line of the etched rule: `thickness` pixels in `colour`, as wide as the rule.
QFrame* AddLine(QWidget* parent, const char* name, QPalette::ColorRole colour, int thickness) {
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    // The line shows only its background, so the active colour of the chosen role is copied into
    // its Window role; setAutoFillBackground above makes that colour paint.
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, colour));
    line->setPalette(palette);
    line->setFixedHeight(thickness);
    // The line goes into the parent's own layout, so the parent must have a layout before this
    // call.
    parent->layout()->addWidget(line);
    return line;
}

}  // namespace

// A key's index in keys is its picture's index in images. An unknown key gives a null pixmap, so
// its button gets an empty icon.
QPixmap ImageList::image(const QString& key) const {
    const int index = keys.indexOf(key);
    return index < 0 ? QPixmap() : images.at(index);
}

// Delegates to the main constructor with paths worked out from the current working folder and the
// program's folder, the same values main passes.
MDIForm1::MDIForm1(QWidget* parent)
    : MDIForm1(StartupPathsIn(QDir::currentPath().toStdString(),
                              QCoreApplication::applicationDirPath().toStdString()),
               parent) {}

// Order matters here. buildMenus needs the menu bar made by buildEtchedRule, the toolbar style is
// applied only after buildToolbar has made the buttons, and PlaceLogo runs only once logo_ exists.
MDIForm1::MDIForm1(StartupPaths paths, QWidget* parent) : QMainWindow(parent), paths_(std::move(paths)) {
    setObjectName("MDIForm1");
    setWindowTitle("Quorvel BUILDER v2.0");
    setWindowState(windowState() | Qt::WindowMaximized);

    clientArea_ = new QMdiArea(this);
    clientArea_->setObjectName("MDIClient");
    clientArea_->setBackground(palette().brush(QPalette::Dark));
    // The frame filters the viewport's events so that the logo is placed again each time the
    // client area is resized (see eventFilter).
    clientArea_->viewport()->installEventFilter(this);
    // A child window that reaches past the client area can always be scrolled to.
    clientArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    clientArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(clientArea_);

    buildEtchedRule();
    buildMenus();
    buildToolbar();
    buildToolbarPopup();

    ApplyToolbarStyle(toolbar_, captionsBeside_);
    // The logo lives in the client area behind every child window, and is no child
    // window itself: the Window menu does not list it and arranging leaves it alone.
    logo_ = new FrmLogo(clientArea_->viewport());
    logo_->show();
    // The logo is placed once now; resizeEvent and the viewport's Resize events place it again
    // later, and PlaceLogo lowers it behind the child windows.
    PlaceLogo();
}

// ---- Building the window ----

void MDIForm1::buildEtchedRule() {
    // Picture1 sits between the menu bar and the toolbar wherever the toolbar is
    // docked, so the menu bar and the rule share the menu's place.
    auto* strip = new QWidget(this);
    strip->setObjectName("MenuStrip");
    auto* layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QMenuBar(strip);
    bar->setObjectName("MenuBar");
    layout->addWidget(bar);
    etchedRule_ = new QFrame(strip);
    etchedRule_->setObjectName("Picture1");
    etchedRule_->setFixedHeight(kRuleHeight);
    layout->addWidget(etchedRule_);
    // Line2 is 3 units thick on the top edge: the lower half of it shows. The rule's
    // layout keeps both lines as wide as the window from the first paint on.
    auto* rule = new QVBoxLayout(etchedRule_);
    rule->setContentsMargins(0, 0, 0, 0);
    rule->setSpacing(0);
    darkRuleLine_ = AddLine(etchedRule_, "Line2", QPalette::Dark, 2);
    lightRuleLine_ = AddLine(etchedRule_, "Line3", QPalette::Light, 1);
    // Picture1 is kRuleHeight (4) pixels tall and its lines add up to 3 (2 dark + 1 light). The
    // stretch leaves the remaining pixel empty below them.
    rule->addStretch(1);
    // The strip takes the menu widget's place, so buildMenus finds the bar through menuWidget() by
    // the object name set above.
    setMenuWidget(strip);
}

void MDIForm1::buildMenus() {
    auto* bar = menuWidget()->findChild<QMenuBar*>("MenuBar");

    QMenu* file = bar->addMenu("&File");
    file->setObjectName("mnuFile");
    openAction_ = AddItem(file, "mnuOpen", "&Open an Existing Test");
    newAction_ = AddItem(file, "mnuNew", "Create a &New Test");
    file->addSeparator();
    importAction_ = AddItem(file, "mnuImport", QStringLiteral("&Import Questions\u2026"));
    QAction* exportTest = AddItem(file, "mnuExport", QStringLiteral("&Export Test\u2026"));
    QAction* statistics = AddItem(file, "mnuStatistics", QStringLiteral("Test &Statistics\u2026"));
    file->addSeparator();
    // The open test's commands: usable while its question editor is open.
    propertiesAction_ = AddItem(file, "mnuProperties", "Test &Properties");
    deleteAction_ = AddItem(file, "mnuDelete", "&Delete Question");
    // Both items start disabled because no test is open yet; setEditCommandsEnabled switches them
    // when the question editor opens and when it closes.
    propertiesAction_->setEnabled(false);
    deleteAction_->setEnabled(false);
    // Save, Save As and the separator after them are made but kept invisible, and Save is also
    // disabled.
    QAction* save = AddItem(file, "mnuSave", "&Save");
    save->setEnabled(false);
    save->setVisible(false);
    AddItem(file, "mnuSaveAs", "Save &As")->setVisible(false);
    QAction* hiddenSeparator = file->addSeparator();
    hiddenSeparator->setObjectName("mnuSaveSeparator");
    hiddenSeparator->setVisible(false);
    file->addSeparator();
    QAction* exit = AddItem(file, "mnuExit", "E&xit");

    QMenu* options = bar->addMenu("&Options");
    options->setObjectName("mnuOptions");
    showToolbarAction_ = AddCheckItem(options, "mnuToolbarShow", "Show Toolbar", true);
    options->addSeparator();
    QAction* print = AddItem(options, "mnuPrint", "&Print Test(s)");
    QAction* logs = AddItem(options, "mnuViewLogs", "View Score &Logs");
    options->addSeparator();
    QAction* launch = AddItem(options, "mnuLaunch", "Launch Quorvel Dovetto");
    AddItem(options, "mnuGradeTests", "Grade Tests")->setVisible(false);

    windowMenu_ = bar->addMenu("&Window");
    windowMenu_->setObjectName("mnuWindow");
    QAction* horiz = AddItem(windowMenu_, "mnuHoriz", "Tile Horizontally");
    QAction* vert = AddItem(windowMenu_, "mnuVert", "Tile Verically");
    QAction* cascade = AddItem(windowMenu_, "mnuCascade", "Cascade");

    QMenu* help = bar->addMenu("&Help");
    help->setObjectName("mnuHelp");
    QAction* about = AddItem(help, "mnuAbout", "About Quorvel");
    help->addSeparator();
    QAction* helpUsing = AddItem(help, "mnuHelpUsing", "Help using Quorvel");
    // The caption and showWebHelp both use kMakerWebSite, so the item names the site it opens.
    QAction* webHelp =
        AddItem(help, "mnuWebHelp", "Help via " + QString::fromLatin1(ui::kMakerWebSite));

    connect(openAction_, &QAction::triggered, this, &MDIForm1::openExistingTest);
    connect(newAction_, &QAction::triggered, this, &MDIForm1::createNewTest);
    connect(importAction_, &QAction::triggered, this, &MDIForm1::importQuestions);
    connect(exportTest, &QAction::triggered, this, &MDIForm1::exportTest);
    connect(statistics, &QAction::triggered, this, &MDIForm1::viewStatistics);
    connect(propertiesAction_, &QAction::triggered, this, &MDIForm1::showTestProperties);
    connect(deleteAction_, &QAction::triggered, this, &MDIForm1::deleteQuestion);
    connect(exit, &QAction::triggered, this, &MDIForm1::exitProgram);
    // The check item only shows or hides the toolbar; dockToolbar keeps that visibility when the
    // toolbar is moved.
    connect(showToolbarAction_, &QAction::triggered, this,
            [this](bool checked) { toolbar_->setVisible(checked); });
    connect(print, &QAction::triggered, this, &MDIForm1::printTests);
    connect(logs, &QAction::triggered, this, &MDIForm1::viewScoreLogs);
    connect(launch, &QAction::triggered, this, &MDIForm1::launchPresenter);
    // The window list is rebuilt every time the menu is about to open, so it lists the child
    // windows open at that moment.
    connect(windowMenu_, &QMenu::aboutToShow, this, &MDIForm1::rebuildWindowMenu);
    connect(horiz, &QAction::triggered, this, &MDIForm1::tileHorizontally);
    connect(vert, &QAction::triggered, this, &MDIForm1::tileVertically);
    connect(cascade, &QAction::triggered, this, &MDIForm1::cascade);
    connect(about, &QAction::triggered, this, &MDIForm1::showAbout);
    connect(helpUsing, &QAction::triggered, this, &MDIForm1::showHelp);
    connect(webHelp, &QAction::triggered, this, &MDIForm1::showWebHelp);
}

void MDIForm1::buildToolbar() {
    // Keys and pictures are filled side by side, which is what lets ImageList::image pair a key
    // with its picture.
    for (const char* key : kImageKeys) {
        toolbarImages_.keys << QString::fromLatin1(key);
        toolbarImages_.images << ui::ToolbarImage(QString::fromLatin1(key));
    }

    toolbar_ = NewToolbar(this);
    // The filter turns a right-button release on the toolbar into the toolbar pop-up (see
    // eventFilter).
    toolbar_->installEventFilter(this);
    addToolBar(Qt::TopToolBarArea, toolbar_);

    // Every position gets one entry in toolbarActions_, including the placeholder and the
    // separators, so toolbarPosition(n) and setEditCommandsEnabled can index the list by position
    // minus one.
    for (int position = 1; position <= kToolbarPositions; ++position) {
        const ToolbarPosition& p = kToolbar[position - 1];
        QAction* action = nullptr;
        if (p.kind == Kind::Placeholder) {
            auto* gap = new QWidget;
            gap->setObjectName("Toolbar1Placeholder");
            gap->setFixedWidth(kPlaceholderWidth);
            action = toolbar_->addWidget(gap);
        } else if (p.kind == Kind::Separator) {
            action = toolbar_->addSeparator();
        } else {
            action = toolbar_->addAction(QIcon(toolbarImages_.image(p.image)), p.caption);
            action->setToolTip(p.toolTip);
            // The lambda captures the position, not the action, so a click is dispatched by its
            // place through toolbarButtonClick.
            connect(action, &QAction::triggered, this, [this, position] { toolbarButtonClick(position); });
            // A screen reader names the button by its tool tip, with or without a caption.
            toolbar_->widgetForAction(action)->setAccessibleName(p.toolTip);
            if (p.kind == Kind::HiddenButton) {
                // The Save button keeps its place in the list but is neither shown nor clickable.
                action->setVisible(false);
                action->setEnabled(false);
            }
        }
        toolbarActions_ << action;
    }
    // The button that offers the buttons a narrow frame cannot show.
    if (auto* more = toolbar_->findChild<QToolButton*>("qt_toolbar_ext_button"))
        more->setAccessibleName("More toolbar buttons");
}

void MDIForm1::buildToolbarPopup() {
    toolbarPopup_ = new QMenu(this);
    toolbarPopup_->setObjectName("mnuToolbarPopup");
    toolbarTopAction_ = AddCheckItem(toolbarPopup_, "mnuAtop", "Align Toolbar to Top", true);
    toolbarBottomAction_ =
        AddCheckItem(toolbarPopup_, "mnuAbottom", "Align Toolbar to Bottom", false);
    toolbarPopup_->addSeparator();
    textLabelsAction_ = AddCheckItem(toolbarPopup_, "mnuTtext", "Show Text Labels", true);
    textBelowAction_ = AddCheckItem(toolbarPopup_, "mnuBelow", "Show Text below Icon", true);
    textBesideAction_ = AddCheckItem(toolbarPopup_, "mnuBeside", "Show Text beside Icon", false);
    // The caption-placement items stay hidden; setTextLabelsShown only enables or disables them
    // along with the labels.
    textBelowAction_->setVisible(false);
    textBesideAction_->setVisible(false);

    // Top and bottom behave like a pair of radio items because dockToolbar checks the chosen one
    // and unchecks the other.
    connect(toolbarTopAction_, &QAction::triggered, this,
            [this] { dockToolbar(Qt::TopToolBarArea); });
    connect(toolbarBottomAction_, &QAction::triggered, this,
            [this] { dockToolbar(Qt::BottomToolBarArea); });
    connect(textLabelsAction_, &QAction::triggered, this, &MDIForm1::setTextLabelsShown);
    connect(textBelowAction_, &QAction::triggered, this, [this] { setCaptionsBeside(false); });
    connect(textBesideAction_, &QAction::triggered, this, [this] { setCaptionsBeside(true); });
}

// ---- Child windows ----

QMdiSubWindow* MDIForm1::addChild(QWidget* form) {
    // A form already held by a child window gets its existing window back, so showing an open form
    // again never makes a second window.
    for (QMdiSubWindow* sub : clientArea_->subWindowList())
        if (sub->widget() == form) return sub;
    // Both the form and its child window are deleted when closed, so a closed form goes away
    // together with its frame.
    form->setAttribute(Qt::WA_DeleteOnClose);
    // A form that chose its frame's buttons keeps them; one of fixed size cannot be
    // maximized.
    Qt::WindowFlags hints = form->windowFlags() & ~Qt::WindowType_Mask;
    // Equal minimum and maximum sizes mark a fixed-size form. For example, min = max = 400x300
    // gives a frame with title, system menu, minimize and close buttons but no maximize button,
    // unless the form chose its own buttons with CustomizeWindowHint.
    const bool fixedSize = form->minimumSize() == form->maximumSize();
    if (!hints.testFlag(Qt::CustomizeWindowHint) && fixedSize)
        hints = Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    QMdiSubWindow* sub = clientArea_->addSubWindow(form, hints);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setObjectName(form->objectName() + "Window");
    // The child window's layout is fixed to its contents too, so its frame keeps the form's fixed
    // size.
    if (fixedSize && sub->layout())
        sub->layout()->setSizeConstraint(QLayout::SetFixedSize);
    // From here on, formEvent sees this form's close, hide and show events.
    form->installEventFilter(this);
    // The window is added hidden so that callers can size or place it before it appears, as
    // showAbout does; showChild or the form's own show makes it visible.
    sub->hide();
    return sub;
}

QMdiSubWindow* MDIForm1::showChild(QWidget* form) {
    QMdiSubWindow* sub = addChild(form);
    sub->show();
    form->show();
    clientArea_->setActiveSubWindow(sub);
    return sub;
}

// A child window follows its form: it closes when the form has accepted to close,
// hides when the form hides itself and shows again with it. The child window hides
// the form itself while minimized or rolled up; that is no hiding of the form's own.
bool MDIForm1::formEvent(QWidget* form, QEvent* event) {
    // Only a form held directly by a child window is handled; any other watched widget's events
    // pass on untouched.
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    if (!sub || sub->widget() != form) return false;
    switch (event->type()) {
    case QEvent::Close: {
        // The form decides first; only a close it accepts closes its child window.
        form->removeEventFilter(this);
        QCoreApplication::sendEvent(form, event);
        form->installEventFilter(this);
        // For example, a form that asks about saving and gets Cancel ignores the event, so its
        // window stays open.
        if (event->isAccepted()) sub->close();
        return true;
    }
    case QEvent::HideToParent:
        // A minimized or shaded child window hides its form on its own; hiding the window then
        // would make it vanish from the client area.
        if (!sub->isMinimized() && !sub->isShaded()) sub->hide();
        return false;
    case QEvent::ShowToParent:
        if (sub->isHidden()) sub->show();
        return false;
    default:
        return false;
    }
}

// Returns the first child window whose form is a T, in the area's default order, or null when
// there is none.
template <typename T>
T* MDIForm1::openForm() const {
    for (QMdiSubWindow* sub : clientArea_->subWindowList())
        if (T* form = qobject_cast<T*>(sub->widget())) return form;
    return nullptr;
}

// toolbarActions_ indexes 1 and 2 are positions 2 and 3, the New and Open buttons, which follow
// the matching menu items.
void MDIForm1::setEditCommandsEnabled(bool enabled) {
    for (QAction* command :
         {openAction_, newAction_, importAction_, toolbarActions_.at(1), toolbarActions_.at(2)})
        command->setEnabled(enabled);
    // The open test's own commands, the other way round.
    propertiesAction_->setEnabled(!enabled);
    deleteAction_->setEnabled(!enabled);
    // One test is edited at a time: forms that would create or open another one go.
    if (!enabled) {
        if (auto* form = openForm<FrmEdit>()) form->close();
        if (auto* form = openForm<FrmNewTest>()) form->close();
    }
}

FrmTestBuild* MDIForm1::questionEditor() const { return openForm<FrmTestBuild>(); }
FrmProperties* MDIForm1::propertiesView() const { return openForm<FrmProperties>(); }

// The path becomes the test at hand before the old views close, so print and log views follow it
// even when an old view refuses to close and nothing new opens.
void MDIForm1::openTestViews(const QString& path, bool encrypted) {
    setTestAtHand(path);
    // The views of a test open before go first, by their own rules.
    if (FrmProperties* old = propertiesView(); old && !old->close()) return;
    if (FrmTestBuild* old = questionEditor(); old && !old->close()) return;
    auto test = std::make_shared<OpenTest>();
    test->Path = ui::ToPath(path);
    test->EncryptionActive = encrypted;
    auto* editor = new FrmTestBuild(test);
    connect(editor, &FrmTestBuild::testClosed, this, &MDIForm1::testClosed);
    showChild(editor);
    editor->openEditor();
    // Disabling also closes any open FrmEdit or FrmNewTest, including the form that emitted
    // testOpened.
    setEditCommandsEnabled(false);
    showPropertiesBeside(editor);
}

void MDIForm1::testClosed(const std::string& testPath) {
    setEditCommandsEnabled(true);
    // The empty case is skipped because instructionsEditors treats an empty path as every test,
    // which would close all instructions editors.
    if (!testPath.empty()) closeInstructionsEditorsOf(testPath);
}

void MDIForm1::showPropertiesBeside(FrmTestBuild* editor) {
    // The properties view works on the editor's own test.
    auto* properties = new FrmProperties(editor->openTest());
    addChild(properties);
    // After each save attempt in the properties view, the editor reads its field limits again.
    connect(properties, &FrmProperties::saveAttempted, editor, &FrmTestBuild::refreshFieldLimits);
    connect(properties, &FrmProperties::instructionsEditRequested, this,
            [this, test = properties->testPath()](const QString& path) { editInstructions(path, test); });
    connect(properties, &FrmProperties::windowRequested, this, &MDIForm1::showChild);
    editor->setPropertiesView(properties);
    properties->LoadProperties();
    // Loading has set the test's encryption: the editor's boxes take what it keeps.
    editor->refreshFieldLimits();
    showChild(properties);
    placeTestViews();
}

void MDIForm1::placeTestViews() {
    FrmTestBuild* editor = questionEditor();
    FrmProperties* properties = propertiesView();
    if (!editor || !properties) return;
    auto* editorWindow = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
    auto* propertiesWindow = qobject_cast<QMdiSubWindow*>(properties->parentWidget());
    if (!editorWindow || !propertiesWindow) return;
    for (QMdiSubWindow* sub : {editorWindow, propertiesWindow}) {
        // Each window is brought to normal state and its layout activated first, so that size()
        // below gives each window's size in the normal state rather than a maximized, minimized or
        // stale one.
        if (sub->isMaximized() || sub->isMinimized()) sub->showNormal();
        if (sub->layout()) sub->layout()->activate();
    }
    const QRect room = clientArea_->viewport()->rect();
    const QSize left = editorWindow->size(), right = propertiesWindow->size();
    if (left.width() + right.width() <= room.width()) {
        // Side by side, the pair centred across the client area.
        const int x = (room.width() - left.width() - right.width()) / 2;
        editorWindow->move(x, 0);
        propertiesWindow->move(x + left.width(), 0);
    } else {
        // Cascaded: the properties view one title bar down and across, so that the
        // editor's title stays in sight.
        const int step = propertiesWindow->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr,
                                                                 propertiesWindow);
        editorWindow->move(0, 0);
        propertiesWindow->move(step, step);
    }
    clientArea_->setActiveSubWindow(propertiesWindow);
}

void MDIForm1::showTestProperties() {
    FrmTestBuild* editor = questionEditor();
    if (!editor) return;
    if (FrmProperties* open = propertiesView()) {
        showChild(open);
        return;
    }
    // Loaded afresh from the test the editor works on: no owner or password to type.
    showPropertiesBeside(editor);
}

void MDIForm1::deleteQuestion() {
    if (FrmTestBuild* editor = questionEditor()) editor->deleteShownQuestion();
}

// Positions outside 1 to kToolbarPositions give null instead of an out-of-range access.
QAction* MDIForm1::toolbarPosition(int position) const {
    if (position < 1 || position > kToolbarPositions) return nullptr;
    return toolbarActions_.at(position - 1);
}

QList<QMdiSubWindow*> MDIForm1::openChildWindows() const {
    QList<QMdiSubWindow*> open;
    // The list is in creation order, and hidden child windows, such as ones added but not shown
    // yet, are left out; both the Window menu and tiling use it.
    for (QMdiSubWindow* sub : clientArea_->subWindowList(QMdiArea::CreationOrder))
        if (!sub->isHidden()) open << sub;
    return open;
}

// ---- Commands ----

template <typename Form>
Form* MDIForm1::showTestForm() {
    // Shared by FrmEdit and FrmNewTest. An open form is brought forward; a new one starts in the
    // tests folder and reports folder changes, the chosen test and an opened test back to the
    // frame.
    if (auto* open = openForm<Form>()) {
        showChild(open);
        return open;
    }
    auto* form = new Form(ui::FromPath(paths_.TestsFolder));
    connect(form, &Form::folderChosen, this, &MDIForm1::setTestsFolder);
    connect(form, &Form::testChosen, this, &MDIForm1::setTestAtHand);
    connect(form, &Form::testOpened, this, &MDIForm1::openTestViews);
    showChild(form);
    return form;
}

FrmEdit* MDIForm1::showOpenForm() { return showTestForm<FrmEdit>(); }

FrmNewTest* MDIForm1::showNewTestForm() {
    FrmNewTest* form = showTestForm<FrmNewTest>();
    // UniqueConnection is needed because an already open form comes back from showTestForm and
    // would otherwise be connected again on every call.
    connect(form, &FrmNewTest::windowRequested, this, &MDIForm1::showChild, Qt::UniqueConnection);
    return form;
}

void MDIForm1::setTestsFolder(const QString& folder) {
    paths_.TestsFolder = ui::ToPath(folder);
    if (printSetup_) printSetup_->setTestsFolder(folder);
}

void MDIForm1::setTestAtHand(const QString& path) {
    // The log viewer, when one exists, follows the test at hand.
    testAtHand_ = ui::ToPath(path);
    if (logViewer_) logViewer_->setTestPath(testAtHand_);
}

void MDIForm1::openExistingTest() { showOpenForm(); }
void MDIForm1::createNewTest() { showNewTestForm(); }
void MDIForm1::openTestFile(const QString& path) {
    if (!openAction_->isEnabled()) return;  // a test is being edited already
    // A test given on the command line goes through the Open form, which then chooses it.
    showOpenForm()->chooseTest(path);
}

void MDIForm1::importQuestions() {
    ui::Dialogs& dialogs = *ui::services().dialogs;
    const QString bank = dialogs.openFileName(this, QStringLiteral("Import Questions"),
                                              ui::FromPath(paths_.TestsFolder), kBankOpenFilter);
    // A cancelled dialog gives an empty name, and nothing happens.
    if (bank.isEmpty()) return;
    const BankImport imported = ImportBankFile(bank);
    // A failure that stops the import is shown alone, and nothing is imported.
    if (!imported.failure.isEmpty()) {
        dialogs.message(this, imported.failure);
        return;
    }
    const int count = static_cast<int>(imported.questions.size());
    // The report appears when nothing can be imported or when there are messages. For example, 5
    // questions and no messages skip the report and go straight to the new test form.
    if (count == 0 || !imported.messages.isEmpty()) {
        const QString summary = count == 0
                                    ? QStringLiteral("No question of %1 can be imported.").arg(bank)
                                    : QStringLiteral("%1 of %2 can be imported. Some of the bank "
                                                     "is left out or changed:")
                                          .arg(QString::fromStdString(QuestionCount(count)))
                                          .arg(bank);
        FrmImportReport report(summary, imported.messages, count > 0, this);
        // With no questions the report only informs; otherwise the import carries on only if the
        // report is accepted.
        if (ui::services().modals->exec(&report) != QDialog::Accepted || count == 0) return;
    }
    showNewTestForm()->setImportedQuestions(imported.questions);
}

void MDIForm1::exportTest() {
    ui::Dialogs& dialogs = *ui::services().dialogs;
    std::string test;
    // The test comes from the question editor, or else from the properties view; an empty path
    // means no test is open.
    if (FrmTestBuild* editor = questionEditor())
        test = editor->testPath();
    else if (FrmProperties* properties = propertiesView())
        test = properties->testPath();
    if (test.empty()) {
        dialogs.message(this, QStringLiteral("Open a test first: the open test is the one exported."));
        return;
    }
    // The format of the last export is proposed again.
    const QString proposed = ui::FromPath(WithExtension(test, ui::ToPath(ExtensionFor(exportFormat_))));
    const QString proposedFilter = SaveFilterFor(exportFormat_);
    QString filter = proposedFilter;
    const QString chosen =
        dialogs.saveFileName(this, QStringLiteral("Export Test"), proposed, BankSaveFilter(), &filter);
    if (chosen.isEmpty()) return;
    // ExportTargetFor settles the file and the format from the chosen name, the filter picked and
    // the filter proposed, and its path is the one written.
    const ExportTarget target = ExportTargetFor(chosen, filter, proposedFilter);
    const QString& bank = target.path;
    const BankExport exported = ExportTestToBank(test, bank, target.format);
    if (!exported.failure.isEmpty()) {
        dialogs.message(this, exported.failure);
        return;
    }
    // The format is remembered only after a successful export, so a failed export leaves the next
    // proposal unchanged.
    exportFormat_ = target.format;
    const QString summary = QStringLiteral("%1 %2 exported to %3.")
                                .arg(QString::fromStdString(QuestionCount(exported.count)))
                                .arg(exported.count == 1 ? QStringLiteral("was") : QStringLiteral("were"))
                                .arg(bank);
    if (exported.messages.isEmpty()) {
        dialogs.message(this, summary);
        return;
    }
    FrmImportReport report(summary + QStringLiteral(" Some of the test is left out or changed:"),
                           exported.messages, false, this);
    ui::services().modals->exec(&report);
}

void MDIForm1::printTests() { showPrintSetup(); }
void MDIForm1::viewScoreLogs() { showScoreLogViewer(); }

FrmPrintSetup* MDIForm1::showPrintSetup() {
    // One view: the open one is shown again with its entries.
    if (!printSetup_) {
        printSetup_ = new FrmPrintSetup(ui::FromPath(paths_.TestsFolder));
        connect(printSetup_, &FrmPrintSetup::windowRequested, this, &MDIForm1::showChild);
    }
    showChild(printSetup_);
    // Each showing passes the current test at hand, so the print setup follows the test chosen
    // since it was made.
    printSetup_->takeTest(ui::FromPath(testAtHand_));
    return printSetup_;
}

void MDIForm1::viewStatistics() { showStatistics(); }

FrmStatistics* MDIForm1::showStatistics() {
    if (statistics_) {
        showChild(statistics_);
        return statistics_;
    }
    // The statistics view starts on the tests folder and on the file name alone of the test at
    // hand.
    statistics_ = new FrmStatistics(ui::FromPath(paths_.TestsFolder), QFileInfo(ui::FromPath(testAtHand_)).fileName());
    QMdiSubWindow* sub = showChild(statistics_);
    // Room for the table and both charts, within the client area.
    const QSize room = clientArea_->viewport()->size();
    // For example, a preferred size of 900x700 in an 800x600 area becomes 800x600, placed at the
    // top-left corner.
    sub->setGeometry(QRect(QPoint(0, 0), statistics_->preferredSize().boundedTo(room)));
    return statistics_;
}

FrmLog* MDIForm1::showScoreLogViewer() {
    // A viewer that reports itself closed is replaced by a new one made on the current test at
    // hand.
    if (!logViewer_ || logViewer_->isClosed()) logViewer_ = new FrmLog(testAtHand_);
    showChild(logViewer_);
    return logViewer_;
}

// ---- Instructions editors ----

QList<FrmInstructions*> MDIForm1::instructionsEditors(const std::string& testPath) const {
    QList<FrmInstructions*> open;
    for (QMdiSubWindow* sub : clientArea_->subWindowList()) {
        auto* editor = qobject_cast<FrmInstructions*>(sub->widget());
        if (editor && editor->isOpen() && (testPath.empty() || editor->testPath() == testPath))
            open << editor;
    }
    return open;
}

FrmInstructions* MDIForm1::instructionsEditor(const std::string& testPath) const {
    const QList<FrmInstructions*> open = instructionsEditors(testPath);
    return open.isEmpty() ? nullptr : open.first();
}

// An open editor of this test is reloaded, its text replaced without a question; otherwise a new
// editor is made and kept only if its file opened.
void MDIForm1::editInstructions(const QString& path, const std::string& testPath) {
    if (FrmInstructions* open = instructionsEditor(testPath)) {
        if (open->openFile(path, testPath)) showChild(open);
        return;
    }
    auto* editor = new FrmInstructions(this);
    if (editor->openFile(path, testPath))
        showChild(editor);
    else
        delete editor;
}

// Returns false when any editor's child window refuses to close, for example when its save fails;
// the remaining editors are still tried.
bool MDIForm1::closeInstructionsEditorsOf(const std::string& testPath) {
    bool allClosed = true;
    // The child window closes with the form it holds.
    for (FrmInstructions* editor : instructionsEditors(testPath))
        if (!editor->parentWidget()->close()) allClosed = false;
    return allClosed;
}

void MDIForm1::launchPresenter() {
    const StartupPaths& s = paths_;
    // findExecutable gives an empty string when no "present" is on the search path, and
    // PresenterCandidates then leaves that entry out.
    const QString onSearchPath = QStandardPaths::findExecutable("present");
    const std::vector<std::string> candidates =
        PresenterCandidates(s.PresenterPath, s.ProgramFolder, ui::ToPath(onSearchPath));
    const QString workingFolder = ui::FromPath(s.StartupFolder);
    // Candidates are tried in order. One that is not an executable file is skipped, and the first
    // one that starts ends the search, running with the start-up folder as its working folder.
    for (const std::string& candidate : candidates) {
        const QString program = ui::FromPath(candidate);
        const QFileInfo file(program);
        if (!file.isFile() || !file.isExecutable()) continue;
        if (ui::services().processes->start(program, {}, workingFolder)) return;
    }
    ui::services().dialogs->message(this, ui::FromPath(LaunchFailureMessage(candidates.front())));
}

void MDIForm1::showHelp() { ui::LaunchDocument(this, ui::FromPath(paths_.HelpPagePath)); }
void MDIForm1::showWebHelp() { ui::LaunchDocument(this, QString::fromLatin1(ui::kMakerWebSite)); }

void MDIForm1::showAbout() {
    if (FrmAbout* open = openForm<FrmAbout>()) {
        showChild(open);
        return;
    }
    auto* about = new FrmAbout;
    // The window is added hidden, sized to its contents and centred before it is shown, so it
    // appears in place at once.
    QMdiSubWindow* sub = addChild(about);
    sub->adjustSize();
    ui::CenterForm(sub);
    showChild(about);
}

void MDIForm1::exitProgram() {
    // Leaving closes each child window by its own rules, as the close box does, so
    // that nothing typed is lost without a word; a window that stays keeps the program.
    if (closeChildWindows()) endProgram();
}

// The frame quits through the event loop because main turned quitOnLastWindowClosed off.
void MDIForm1::endProgram() { QCoreApplication::exit(0); }

// Positions without a case, namely 1, 4, 5, 9 and 12, do nothing.
void MDIForm1::toolbarButtonClick(int position) {
    switch (position) {
    case 2: createNewTest(); break;
    case 3: openExistingTest(); break;
    case 6: printTests(); break;
    case 7: viewScoreLogs(); break;
    case 8: launchPresenter(); break;
    case 10: showHelp(); break;
    case 11: showWebHelp(); break;
    default: break;  // the placeholder, the hidden Save button and the separators
    }
}

// ---- Window arrangement ----

void MDIForm1::rebuildWindowMenu() {
    // Items from the last opening are taken out first, so the list never builds up across
    // openings.
    for (QAction* item : windowListActions_) {
        windowMenu_->removeAction(item);
        item->deleteLater();
    }
    windowListActions_.clear();
    const QList<QMdiSubWindow*> open = openChildWindows();
    // The list goes above the first fixed item (Tile Horizontally), followed by a separator.
    // value(0) gives null on an empty menu, and insertAction then appends.
    QAction* first = windowMenu_->actions().value(0);
    int number = 0;
    for (QMdiSubWindow* sub : open) {
        // Items are numbered from 1 with an accelerator on the number, for example "&1 " followed
        // by the title.
        auto* item = new QAction(QString("&%1 %2").arg(++number).arg(sub->windowTitle()), windowMenu_);
        item->setObjectName("mnuWindowList");
        item->setCheckable(true);
        item->setChecked(sub == clientArea_->currentSubWindow());
        // The child window may close before the item is chosen, so it is looked up in the live
        // list before being activated.
        connect(item, &QAction::triggered, this, [this, sub] {
            if (clientArea_->subWindowList().contains(sub)) clientArea_->setActiveSubWindow(sub);
        });
        windowMenu_->insertAction(first, item);
        windowListActions_ << item;
    }
    if (!open.isEmpty()) windowListActions_ << windowMenu_->insertSeparator(first);
}

// Minimized windows keep their place, and the others share the viewport in equal bands. For
// example, 3 windows in 601 pixels get bands 0–200, 200–400 and 400–601, so the last band is one
// pixel taller.
void MDIForm1::tile(Qt::Orientation bands) {
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* sub : openChildWindows())
        if (!sub->isMinimized()) windows << sub;
    const QRect room = clientArea_->viewport()->rect();
    const int count = windows.size();
    for (int i = 0; i < count; ++i) {
        QMdiSubWindow* sub = windows.at(i);
        // A maximized window is brought back to normal first, so the band geometry applies to it.
        if (sub->isMaximized()) sub->showNormal();
        if (bands == Qt::Horizontal) {
            const int top = room.height() * i / count, bottom = room.height() * (i + 1) / count;
            sub->setGeometry(0, top, room.width(), bottom - top);
        } else {
            const int left = room.width() * i / count, right = room.width() * (i + 1) / count;
            sub->setGeometry(left, 0, right - left, room.height());
        }
    }
}

void MDIForm1::tileHorizontally() { tile(Qt::Horizontal); }
void MDIForm1::tileVertically() { tile(Qt::Vertical); }
void MDIForm1::cascade() { clientArea_->cascadeSubWindows(); }

// ---- The toolbar and its pop-up menu ----

void MDIForm1::showToolbarPopup(const QPoint& globalPos) { toolbarPopup_->popup(globalPos); }

void MDIForm1::dockToolbar(Qt::ToolBarArea where) {
    toolbarTopAction_->setChecked(where == Qt::TopToolBarArea);
    toolbarBottomAction_->setChecked(where == Qt::BottomToolBarArea);
    // The shown state is read before the move and set again afterwards, so docking never shows a
    // toolbar hidden through Options.
    const bool shown = !toolbar_->isHidden();
    addToolBar(where, toolbar_);
    toolbar_->setVisible(shown);
}

void MDIForm1::setTextLabelsShown(bool shown) {
    textLabelsAction_->setChecked(shown);
    // Hiding empties the captions of buttons 1 to 11; showing gives the buttons
    // their captions back (the hidden Save button stays without one).
    for (int position = 1; position < kToolbarPositions; ++position) {
        const ToolbarPosition& p = kToolbar[position - 1];
        toolbarActions_.at(position - 1)->setText(shown ? p.labelCaption : "");
    }
    textBelowAction_->setEnabled(shown);
    textBesideAction_->setEnabled(shown);
    // Without captions the buttons shrink to their pictures.
    if (shown)
        ApplyToolbarStyle(toolbar_, captionsBeside_);
    else
        toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
}

void MDIForm1::setCaptionsBeside(bool beside) {
    toolbar_->hide();
    textBelowAction_->setChecked(!beside);
    textBesideAction_->setChecked(beside);
    toolbar_->show();
    // Remembered so that turning the labels back on restores the chosen placement.
    captionsBeside_ = beside;
    ApplyToolbarStyle(toolbar_, beside);
}

// A hidden toolbar takes no room. One not visible yet, as while the frame is being made, reports
// its size hint's height instead of its current height.
int MDIForm1::toolbarHeight() const {
    if (toolbar_->isHidden()) return 0;
    return toolbar_->isVisible() ? toolbar_->height() : toolbar_->sizeHint().height();
}

// ---- Events ----

void MDIForm1::PlaceLogo() {
    if (!logo_) return;  // the client area is sized while the frame is being made
    // LogoPosition works from the frame size, the logo size and the toolbar height. The result is
    // clamped into the viewport, down to 0 when the logo is bigger than the viewport; for example,
    // with an 800-wide viewport and a 300-wide logo, x = 600 becomes 500.
    QPoint at = LogoPosition(frameGeometry().size(), logo_->size(), toolbarHeight());
    const QSize room = clientArea_->viewport()->size();
    at.setX(qBound(0, at.x(), qMax(0, room.width() - logo_->width())));
    at.setY(qBound(0, at.y(), qMax(0, room.height() - logo_->height())));
    logo_->move(at);
    logo_->lower();
}

void MDIForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    PlaceLogo();
}

bool MDIForm1::closeChildWindows() {
    // Each child window closes by its own rules; one that stays keeps the frame open.
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* sub : clientArea_->subWindowList()) children << sub;
    for (const QPointer<QMdiSubWindow>& sub : children) {
        // One child may close another (the question editor takes its views along).
        if (!sub || !clientArea_->subWindowList().contains(sub)) continue;
        // The first refusal stops the loop, and the windows after it stay open untouched.
        if (!sub->close()) return false;
    }
    return true;
}

// The program ends only when every child window has closed; otherwise the close is ignored and the
// frame stays.
void MDIForm1::closeEvent(QCloseEvent* event) {
    if (!closeChildWindows()) {
        event->ignore();
        return;
    }
    event->accept();
    endProgram();
}

void MDIForm1::contextMenuEvent(QContextMenuEvent* event) {
    // Only the keyboard's menu key opens the toolbar pop-up here, centred on the toolbar; a right
    // click reaches the pop-up through eventFilter on release.
    if (event->reason() != QContextMenuEvent::Keyboard || !toolbar_->isVisible()) {
        event->ignore();
        return;
    }
    showToolbarPopup(toolbar_->mapToGlobal(QPoint(toolbar_->width() / 2, toolbar_->height() / 2)));
    event->accept();
}

// Three kinds of watched objects arrive here: the toolbar, the client area's viewport, and the
// forms addChild installed the filter on.
bool MDIForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == toolbar_) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::RightButton) {
                showToolbarPopup(mouse->globalPosition().toPoint());
                return true;
            }
        }
        return false;
    }
    if (watched == clientArea_->viewport()) {
        // The client area changes with the frame and with the toolbar's size and place.
        if (event->type() == QEvent::Resize) PlaceLogo();
        return false;
    }
    // Any other watched widget is handed to formEvent, which ignores widgets not held by a child
    // window.
    if (auto* form = qobject_cast<QWidget*>(watched)) return formEvent(form, event);
    return QMainWindow::eventFilter(watched, event);
}

}  // namespace quorvel::builder
