/*
 * Runs the main window. It lists the .tst files in the tests folder, previews a logo picture
 * matching the clicked test, and collects the taker's name and the sounds choice. Begin, or Enter
 * in the name box, checks the input, opens the selected test and runs it in a modal FrmTakeTest
 * window. While the test runs, the sounds box and this window's activation are wired to that
 * window. testsFolder_ is set at start-up and by the location menu, and it is read by the logo
 * lookup and when a test is opened.
 */
#include "frm_main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>

#include <utility>

#include "artwork.h"
#include "controls.h"
#include "frm_about.h"
#include "frm_take_test.h"
#include "open_test.h"
#include "paths.h"
#include "services.h"
#include "startup.h"
#include "text_conversion.h"
#include "twips.h"
#include "window_placement.h"

namespace quorvel::presenter {

// No maximise hint, plus a fixed-size hint, because the window is later fixed to its layout's
// size.
FrmMain::FrmMain(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmMain");
    setWindowTitle("Quorvel DOVETTO v2.01");

    auto* central = new QWidget(this);
    central->setObjectName("frmMainClient");
    setCentralWidget(central);

    testListLabel_ = new QLabel("Select Test to Take", central);
    testListLabel_->setObjectName("Label16");
    testList_ = new ui::FileListBox(central);
    testList_->setObjectName("File4");
    testList_->setPattern("*.tst");
    testList_->setAccessibleName("Select Test to Take");
    testListLabel_->setBuddy(testList_);

    stockLogo_ = new ui::PictureBox(central);  // the stock picture, never shown itself
    stockLogo_->setObjectName("Image1");
    stockLogo_->setPicture(ui::StockLogo());
    stockLogo_->hide();

    logoPreview_ = new ui::PictureBox(central);
    logoPreview_->setObjectName("Image3");
    logoPreview_->setFrameShape(QFrame::Box);
    logoPreview_->setAccessibleName("Test logo");
    logoPreview_->setPicture(stockLogo_->picture());
    // A fixed size keeps the grid cell the same whatever picture is loaded.
    logoPreview_->setFixedSize(ui::Px(3615), ui::Px(3375));

    nameLabel_ = new QLabel("Your Name", central);
    nameLabel_->setObjectName("Label15");
    nameEdit_ = new QLineEdit(central);
    nameEdit_->setObjectName("txtName");
    nameEdit_->setAccessibleName("Your Name");
    nameLabel_->setBuddy(nameEdit_);

    soundsCheck_ = new QCheckBox("Play sounds during test", central);
    soundsCheck_->setObjectName("Check1");
    soundsCheck_->setChecked(true);

    beginButton_ = new QPushButton("&Begin", central);
    beginButton_->setObjectName("Command9");
    beginButton_->setDefault(true);
    beginButton_->setAutoDefault(true);

    auto* grid = new QGridLayout(central);
    grid->addWidget(testListLabel_, 0, 0);
    grid->addWidget(testList_, 1, 0, 3, 1);
    // The preview spans rows 0 to 3 of the second column, beside the label and the list. The name
    // controls fill rows 4 and 5 of the first column, with the sounds box and Begin opposite them.
    grid->addWidget(logoPreview_, 0, 1, 4, 1, Qt::AlignTop);
    grid->addWidget(nameLabel_, 4, 0);
    grid->addWidget(nameEdit_, 5, 0);
    grid->addWidget(soundsCheck_, 4, 1);
    grid->addWidget(beginButton_, 5, 1);
    grid->setColumnMinimumWidth(0, ui::Px(3300));

    setTabOrder(testList_, nameEdit_);
    setTabOrder(nameEdit_, soundsCheck_);
    setTabOrder(soundsCheck_, beginButton_);

    buildMenus();

    connect(testList_, &ui::FileListBox::fileClicked, this, &FrmMain::showLogoPreview);
    connect(beginButton_, &QPushButton::clicked, this, &FrmMain::begin);
    connect(nameEdit_, &QLineEdit::returnPressed, this, &FrmMain::begin);  // Enter begins

    // Start-up: help page, tests folder (created when missing), the list of tests.
    const StartupPaths paths = StartupPathsIn(QDir::currentPath().toStdString());
    testsFolder_ = paths.TestsFolder;
    helpPath_ = paths.HelpPath;
    if (!testList_->setPath(ui::FromPath(testsFolder_))) {
        // The folder could neither be found nor created; the list stays empty.
    }

    adjustSize();
    // The window is fixed at the size its layout asks for, and it is centred only after that size
    // is set.
    setFixedSize(sizeHint());
    ui::CenterForm(this);
}

FrmMain::~FrmMain() = default;

void FrmMain::buildMenus() {
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("mnuFile");
    QAction* set = file->addAction("&Select test(s) location");
    set->setObjectName("mnuSet");
    file->addSeparator();
    QAction* exit = file->addAction("E&xit");
    exit->setObjectName("mnuExit");

    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("mnuHelp");
    QAction* helpFile = help->addAction("&View help file");
    helpFile->setObjectName("mnuHelpFile");
    QAction* web = help->addAction("Quorvel on the &Web");
    web->setObjectName("mnuWebHelp");
    help->addSeparator();
    QAction* about = help->addAction("&About Quorvel");
    about->setObjectName("mnuAbout");

    connect(set, &QAction::triggered, this, &FrmMain::selectLocation);
    // Closes every window before ending the event loop.
    connect(exit, &QAction::triggered, this, [] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    connect(helpFile, &QAction::triggered, this,
            [this] { ui::LaunchDocument(this, ui::FromPath(helpPath_)); });
    connect(web, &QAction::triggered, this,
            [this] { ui::LaunchDocument(this, QString::fromLatin1(ui::kMakerWebSite)); });
    connect(about, &QAction::triggered, this, [this] {
        // A stack-held About box shown modally; it is destroyed when the lambda returns.
        FrmAbout box(this);
        ui::CenterForm(&box);
        ui::ExecModal(&box);
    });
}

bool FrmMain::event(QEvent* e) {
    // Emitted on every activation, before normal handling; runTest connects it to the running
    // test.
    if (e->type() == QEvent::WindowActivate) emit activated();
    return QMainWindow::event(e);
}

void FrmMain::showLogoPreview() {
    // Reset to the stock picture first, so an empty selection, a test with no logo or a failed
    // load all leave the stock picture showing.
    logoPreview_->setPicture(stockLogo_->picture());
    const QString name = testList_->selectedFileName();
    if (name.isEmpty()) return;
    // The logo is the test name plus ".bmp", found in testsFolder_ regardless of case. For
    // example, if TestNameOf gives "quiz", a file named "QUIZ.BMP" matches.
    const std::string logo = TestNameOf(ui::ToPath(name)) + ".bmp";
    if (auto found = FindFileIgnoringCase(testsFolder_, logo))
        logoPreview_->loadPicture(ui::FromPath(*found));  // a picture that fails to load is ignored
}

void FrmMain::selectLocation() {
    const QPoint corner(width() / 2, height() / 2);
    // The prompt starts with the current folder; the point passed is half the window's width and
    // height.
    const std::optional<QString> answer = ui::services().dialogs->inputText(
        this, "Enter location for tests.", "Set test path", ui::FromPath(testsFolder_), corner);
    if (!answer) return;  // Cancel keeps everything as it was
    // When the list rejects the path, the message is shown and testsFolder_ keeps its old value.
    if (!testList_->setPath(*answer)) {
        ui::services().dialogs->message(this, "The path you specified is either invalid or not available");
        return;
    }
    // The folder is read back from the list, so it holds the path the list accepted rather than
    // the raw answer.
    testsFolder_ = ui::ToPath(testList_->path());
    logoPreview_->setPicture(stockLogo_->picture());
}

void FrmMain::begin() {
    const QString selected = testList_->selectedFileName();
    // An empty refusal means the test may begin; any other text is shown to the user as the
    // reason.
    const std::string refusal = BeginRefusal(!selected.isEmpty(), ui::ToPath(nameEdit_->text()));
    if (!refusal.empty()) {
        ui::services().dialogs->message(this, QString::fromStdString(refusal));
        return;
    }
    const std::string path = JoinPath(ui::ToPath(testList_->path()), ui::ToPath(selected));
    OpenTest test;
    if (!OpenTestAt(path, testsFolder_, &test)) {
        // The failing path is shown on its own line after the fixed message.
        ui::services().dialogs->message(this, QString::fromLatin1(kCannotOpenTest) + "\n" + ui::FromPath(path));
        return;
    }
    // The name is set only after the test opens, trimmed at its right end.
    test.TakerName = TrimRight(ui::ToPath(nameEdit_->text()));
    runTest(std::move(test));
}

void FrmMain::runTest(OpenTest test) {
    {
        // This block ends the test window's life before activateWindow runs. Qt drops both
        // connections below when the window is destroyed.
        FrmTakeTest window(std::move(test), soundsCheck_->isChecked(), this);
        // While the test runs it follows the sounds box, and this window becoming
        // active zeroes its elapsed seconds.
        connect(soundsCheck_, &QCheckBox::toggled, &window, &FrmTakeTest::setPlaySounds);
        connect(this, &FrmMain::activated, &window, &FrmTakeTest::zeroElapsedSeconds);
        ui::ExecModal(&window);
    }
    // Back from the test: this window is active again.
    activateWindow();
}

}  // namespace quorvel::presenter
