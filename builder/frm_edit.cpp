#include "frm_edit.h"

#include <QFileInfo>
#include <QListWidgetItem>

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls.h"
#include "form_parts.h"
#include "paths.h"
#include "services.h"
#include "test_access.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

FrmEdit::FrmEdit(const QString& testsFolder, QWidget* parent) : QWidget(parent) {
    setObjectName("frmEdit");
    setWindowTitle("Edit an existing text");

    Label4_0 = NewLabel(this,
                        "Select the test you want to edit (you are required to enter the "
                        "appropriate password for the test you want to access).",
                        "Label4_0");
    Label4_0->setWordWrap(true);
    const DriveFolderFiles lists = NewDriveFolderFiles(this, "*.tst", "Test");
    Drive1 = lists.drive;
    Dir1 = lists.folder;
    File1 = lists.files;
    Label5 = NewLabel(this, "Owner", "Label5");
    txtCreator = NewNamedBox(this, Label5, "txtCreator");
    Label6 = NewLabel(this, "Password", "Label6");
    txtPassword = NewNamedBox(this, Label6, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    cm2 = NewButton(this, "&Cancel", "cm2");
    Command1 = NewButton(this, "&Edit", "Command1");
    Command1->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label4_0, 0, 0, 1, 2);
    grid->addWidget(Drive1, 1, 0);
    grid->addWidget(Dir1, 2, 0, 4, 1);
    grid->addWidget(File1, 1, 1, 5, 1);
    grid->addWidget(Label5, 6, 0);
    grid->addWidget(txtCreator, 7, 0);
    grid->addWidget(Label6, 6, 1);
    grid->addWidget(txtPassword, 7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cm2);
    buttons->addWidget(Command1);
    grid->addLayout(buttons, 8, 0, 1, 2);
    Dir1->setMinimumSize(ui::Px(3000), ui::Px(2500));
    File1->setMinimumSize(ui::Px(3000), ui::Px(2500));
    Label4_0->setMinimumWidth(ui::Px(6000));

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, txtCreator);
    setTabOrder(txtCreator, txtPassword);
    setTabOrder(txtPassword, Command1);
    setTabOrder(Command1, cm2);

    // Load: the lists at the tests folder and its drive. Failures are ignored.
    lists.start(testsFolder);

    connect(cm2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command1, &QPushButton::clicked, this, &FrmEdit::edit);

    File1->setFocus();
    setFixedSize(sizeHint());
}

void FrmEdit::driveChosen(const QString& mountPoint) {
    DriveFolderFiles{Drive1, Dir1, File1}.followDrive(mountPoint);
}

void FrmEdit::chooseTest(const QString& path) {
    const QFileInfo test(path);
    DriveFolderFiles{Drive1, Dir1, File1}.start(test.absolutePath());
    const QList<QListWidgetItem*> found = File1->findItems(test.fileName(), Qt::MatchFixedString);
    if (found.isEmpty()) return;
    File1->setCurrentItem(found.first());
    txtCreator->setFocus();
}

void FrmEdit::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, Command1)) QWidget::keyPressEvent(event);
}

void FrmEdit::showMessage(const QString& text) { ui::services().dialogs->message(this, text); }

void FrmEdit::edit() {
    // The chosen test and its folder are kept even when a later check refuses.
    const std::string folder = ui::ToPath(File1->path());
    const std::string test = JoinPath(folder, ui::ToPath(File1->selectedFileName()));
    emit folderChosen(ui::FromPath(folder));
    emit testChosen(ui::FromPath(test));

    const std::string owner = ui::ToFileText(txtCreator->text());
    const std::string password = ui::ToFileText(txtPassword->text());
    if (const std::string refusal = EditRefusal(test, owner, password); !refusal.empty()) {
        showMessage(QString::fromStdString(refusal));
        return;
    }
    const AccessResult access = CheckTestAccess(test, owner, password);
    switch (access.outcome) {
    case AccessOutcome::Unreadable:
        showMessage(ui::FromPath(CannotOpenMessage(test)));
        return;
    case AccessOutcome::Denied:
        showMessage(kAccessDenied);
        return;
    case AccessOutcome::Granted:
        break;
    }
    emit testOpened(ui::FromPath(test), access.encrypted);
    close();
}

}  // namespace quorvel::builder
