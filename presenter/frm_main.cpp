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

FrmMain::FrmMain(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                              Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                              Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmMain");
    setWindowTitle("Quorvel DOVETTO v2.01");

    auto* central = new QWidget(this);
    central->setObjectName("frmMainClient");
    setCentralWidget(central);

    Label16 = new QLabel("Select Test to Take", central);
    Label16->setObjectName("Label16");
    File4 = new ui::FileListBox(central);
    File4->setObjectName("File4");
    File4->setPattern("*.tst");
    File4->setAccessibleName("Select Test to Take");
    Label16->setBuddy(File4);

    Image1 = new ui::PictureBox(central);  // the stock picture, never shown itself
    Image1->setObjectName("Image1");
    Image1->setPicture(ui::StockLogo());
    Image1->hide();

    Image3 = new ui::PictureBox(central);
    Image3->setObjectName("Image3");
    Image3->setFrameShape(QFrame::Box);
    Image3->setAccessibleName("Test logo");
    Image3->setPicture(Image1->picture());
    Image3->setFixedSize(ui::Px(3615), ui::Px(3375));

    Label15 = new QLabel("Your Name", central);
    Label15->setObjectName("Label15");
    txtName = new QLineEdit(central);
    txtName->setObjectName("txtName");
    txtName->setAccessibleName("Your Name");
    Label15->setBuddy(txtName);

    Check1 = new QCheckBox("Play sounds during test", central);
    Check1->setObjectName("Check1");
    Check1->setChecked(true);

    Command9 = new QPushButton("&Begin", central);
    Command9->setObjectName("Command9");
    Command9->setDefault(true);
    Command9->setAutoDefault(true);

    auto* grid = new QGridLayout(central);
    grid->addWidget(Label16, 0, 0);
    grid->addWidget(File4, 1, 0, 3, 1);
    grid->addWidget(Image3, 0, 1, 4, 1, Qt::AlignTop);
    grid->addWidget(Label15, 4, 0);
    grid->addWidget(txtName, 5, 0);
    grid->addWidget(Check1, 4, 1);
    grid->addWidget(Command9, 5, 1);
    grid->setColumnMinimumWidth(0, ui::Px(3300));

    setTabOrder(File4, txtName);
    setTabOrder(txtName, Check1);
    setTabOrder(Check1, Command9);

    buildMenus();

    connect(File4, &ui::FileListBox::fileClicked, this, &FrmMain::showLogoPreview);
    connect(Command9, &QPushButton::clicked, this, &FrmMain::begin);
    connect(txtName, &QLineEdit::returnPressed, this, &FrmMain::begin);  // Enter begins

    // Start-up: help page, tests folder (created when missing), the list of tests.
    const StartupPaths paths = StartupPathsIn(QDir::currentPath().toStdString());
    testsFolder_ = paths.TestsFolder;
    helpPath_ = paths.HelpPath;
    if (!File4->setPath(ui::FromPath(testsFolder_))) {
        // The folder could neither be found nor created; the list stays empty.
    }

    adjustSize();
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
    connect(exit, &QAction::triggered, this, [] {
        QApplication::closeAllWindows();
        QApplication::quit();
    });
    connect(helpFile, &QAction::triggered, this,
            [this] { ui::LaunchDocument(this, ui::FromPath(helpPath_)); });
    connect(web, &QAction::triggered, this,
            [this] { ui::LaunchDocument(this, QString::fromLatin1(ui::kMakerWebSite)); });
    connect(about, &QAction::triggered, this, [this] {
        FrmAbout box(this);
        ui::CenterForm(&box);
        ui::ExecModal(&box);
    });
}

bool FrmMain::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) emit activated();
    return QMainWindow::event(e);
}

void FrmMain::showLogoPreview() {
    Image3->setPicture(Image1->picture());
    const QString name = File4->selectedFileName();
    if (name.isEmpty()) return;
    const std::string logo = TestNameOf(ui::ToPath(name)) + ".bmp";
    if (auto found = FindFileIgnoringCase(testsFolder_, logo))
        Image3->loadPicture(ui::FromPath(*found));  // a picture that fails to load is ignored
}

void FrmMain::selectLocation() {
    const QPoint corner(width() / 2, height() / 2);
    const std::optional<QString> answer = ui::services().dialogs->inputText(
        this, "Enter location for tests.", "Set test path", ui::FromPath(testsFolder_), corner);
    if (!answer) return;  // Cancel keeps everything as it was
    if (!File4->setPath(*answer)) {
        ui::services().dialogs->message(this, "The path you specified is either invalid or not available");
        return;
    }
    testsFolder_ = ui::ToPath(File4->path());
    Image3->setPicture(Image1->picture());
}

void FrmMain::begin() {
    const QString selected = File4->selectedFileName();
    const std::string refusal = BeginRefusal(!selected.isEmpty(), ui::ToPath(txtName->text()));
    if (!refusal.empty()) {
        ui::services().dialogs->message(this, QString::fromStdString(refusal));
        return;
    }
    const std::string path = JoinPath(ui::ToPath(File4->path()), ui::ToPath(selected));
    OpenTest test;
    if (!OpenTestAt(path, testsFolder_, &test)) {
        ui::services().dialogs->message(this, QString::fromLatin1(kCannotOpenTest) + "\n" + ui::FromPath(path));
        return;
    }
    test.TakerName = TrimRight(ui::ToPath(txtName->text()));
    runTest(std::move(test));
}

void FrmMain::runTest(OpenTest test) {
    {
        FrmTakeTest window(std::move(test), Check1->isChecked(), this);
        // While the test runs it follows the sounds box, and this window becoming
        // active zeroes its elapsed seconds.
        connect(Check1, &QCheckBox::toggled, &window, &FrmTakeTest::setPlaySounds);
        connect(this, &FrmMain::activated, &window, &FrmTakeTest::zeroElapsedSeconds);
        ui::ExecModal(&window);
    }
    // Back from the test: this window is active again.
    activateWindow();
}

}  // namespace quorvel::presenter
