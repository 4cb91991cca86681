/*
 * Opens an existing test once the owner and password are checked. The constructor lays out drive,
 * folder and ".tst" file lists made together by NewDriveFolderFiles, an owner box and a masked
 * password box. driveChosen and chooseTest repoint the same three lists through a DriveFolderFiles
 * built from the stored pointers. edit() joins the file list's folder with its selected name and
 * announces both. It then runs EditRefusal and CheckTestAccess on the owner and password. Only a
 * granted access emits testOpened and closes the form.
 */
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

    introLabel_ = NewLabel(this,
                           "Select the test you want to edit (you are required to enter the "
                           "appropriate password for the test you want to access).",
                           "Label4_0");
    introLabel_->setWordWrap(true);
    const DriveFolderFiles lists = NewDriveFolderFiles(this, "*.tst", "Test");
    driveList_ = lists.drive;
    folderList_ = lists.folder;
    fileList_ = lists.files;
    ownerLabel_ = NewLabel(this, "Owner", "Label5");
    ownerEdit_ = NewNamedBox(this, ownerLabel_, "txtCreator");
    passwordLabel_ = NewLabel(this, "Password", "Label6");
    passwordEdit_ = NewNamedBox(this, passwordLabel_, "txtPassword");
    passwordEdit_->setEchoMode(QLineEdit::Password);
    cancelButton_ = NewButton(this, "&Cancel", "cm2");
    editButton_ = NewButton(this, "&Edit", "Command1");
    editButton_->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(introLabel_, 0, 0, 1, 2);
    grid->addWidget(driveList_, 1, 0);
    // The folder list fills rows 2 to 5 under the drive box, beside the file list, which spans
    // rows 1 to 5.
    grid->addWidget(folderList_, 2, 0, 4, 1);
    grid->addWidget(fileList_, 1, 1, 5, 1);
    grid->addWidget(ownerLabel_, 6, 0);
    grid->addWidget(ownerEdit_, 7, 0);
    grid->addWidget(passwordLabel_, 6, 1);
    grid->addWidget(passwordEdit_, 7, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancelButton_);
    buttons->addWidget(editButton_);
    grid->addLayout(buttons, 8, 0, 1, 2);
    folderList_->setMinimumSize(ui::Px(3000), ui::Px(2500));
    fileList_->setMinimumSize(ui::Px(3000), ui::Px(2500));
    introLabel_->setMinimumWidth(ui::Px(6000));

    setTabOrder(driveList_, folderList_);
    setTabOrder(folderList_, fileList_);
    setTabOrder(fileList_, ownerEdit_);
    setTabOrder(ownerEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, editButton_);
    setTabOrder(editButton_, cancelButton_);

    // Load: the lists at the tests folder and its drive. Failures are ignored.
    lists.start(testsFolder);

    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(editButton_, &QPushButton::clicked, this, &FrmEdit::edit);

    fileList_->setFocus();
    setFixedSize(sizeHint());
}

void FrmEdit::driveChosen(const QString& mountPoint) {
    DriveFolderFiles{driveList_, folderList_, fileList_}.followDrive(mountPoint);
}

void FrmEdit::chooseTest(const QString& path) {
    const QFileInfo test(path);
    DriveFolderFiles{driveList_, folderList_, fileList_}.start(test.absolutePath());
    // Qt::MatchFixedString compares the whole name without regard to case, so for "/t/Quiz.tst" an
    // entry "QUIZ.TST" is also found.
    const QList<QListWidgetItem*> found =
        fileList_->findItems(test.fileName(), Qt::MatchFixedString);
    // A name not in the list leaves the lists moved to the folder, with no test selected and the
    // focus unchanged.
    if (found.isEmpty()) return;
    fileList_->setCurrentItem(found.first());
    ownerEdit_->setFocus();
}

void FrmEdit::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, editButton_)) QWidget::keyPressEvent(event);
}

void FrmEdit::showMessage(const QString& text) { ui::services().dialogs->message(this, text); }

void FrmEdit::edit() {
    // The chosen test and its folder are kept even when a later check refuses.
    const std::string folder = ui::ToPath(fileList_->path());
    const std::string test = JoinPath(folder, ui::ToPath(fileList_->selectedFileName()));
    emit folderChosen(ui::FromPath(folder));
    emit testChosen(ui::FromPath(test));

    // EditRefusal and CheckTestAccess take std::string, so both boxes are converted with
    // ToFileText first.
    const std::string owner = ui::ToFileText(ownerEdit_->text());
    const std::string password = ui::ToFileText(passwordEdit_->text());
    // A non-empty refusal text stops the edit, with that text as the message; an empty one lets
    // the access check run.
    if (const std::string refusal = EditRefusal(test, owner, password); !refusal.empty()) {
        showMessage(QString::fromStdString(refusal));
        return;
    }
    const AccessResult access = CheckTestAccess(test, owner, password);
    // Each outcome but Granted shows its own message and leaves the form open for another try.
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
    // The encrypted flag comes from the same access check that accepted the owner and password.
    emit testOpened(ui::FromPath(test), access.encrypted);
    close();
}

}  // namespace quorvel::builder
