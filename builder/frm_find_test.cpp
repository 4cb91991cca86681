/*
 * A picker for the test to print: drive, folder and ".tst" file lists made by NewDriveFolderFiles
 * and started at the tests folder, with OK and Cancel. OK and a double click on a file both run
 * accept. accept either reports that nothing is selected, or emits testChosen with the full path
 * and closes.
 */
#include "frm_find_test.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

#include "controls.h"
#include "form_parts.h"
#include "paths.h"
#include "services.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

FrmFindTest::FrmFindTest(const QString& testsFolder, QWidget* parent) : QWidget(parent) {
    setObjectName("frmFindTest");
    setWindowTitle("Select Test to Print");
    // A fixed single border without minimize or maximize box.
    setWindowFlags(windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    const DriveFolderFiles lists = NewDriveFolderFiles(this, "*.tst", "Test to print");
    driveList_ = lists.drive;
    folderList_ = lists.folder;
    fileList_ = lists.files;
    okButton_ = NewButton(this, "&OK", "Command2");
    okButton_->setDefault(true);
    cancelButton_ = NewButton(this, "&Cancel", "Command3");

    auto* grid = new QGridLayout(this);
    grid->addWidget(driveList_, 0, 0);
    grid->addWidget(folderList_, 1, 0);
    grid->addWidget(fileList_, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 2, 0, 1, 2);
    folderList_->setMinimumSize(ui::Px(3000), ui::Px(2500));
    fileList_->setMinimumSize(ui::Px(3000), ui::Px(2500));

    setTabOrder(driveList_, folderList_);
    setTabOrder(folderList_, fileList_);
    setTabOrder(fileList_, okButton_);
    setTabOrder(okButton_, cancelButton_);

    // Load: the lists at the tests folder and its drive. Failures are ignored.
    lists.start(testsFolder);

    // itemDoubleClicked carries the item, which accept does not take; Qt drops the extra argument,
    // and accept reads the selection itself.
    connect(fileList_, &QListWidget::itemDoubleClicked, this, &FrmFindTest::accept);
    connect(okButton_, &QPushButton::clicked, this, &FrmFindTest::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);

    fileList_->setFocus();
    setFixedSize(sizeHint());
}

void FrmFindTest::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, okButton_)) QWidget::keyPressEvent(event);
}

void FrmFindTest::accept() {
    const QString name = fileList_->selectedFileName();
    // With no selection the message is shown and the form stays open for another pick.
    if (name.isEmpty()) {
        ui::services().dialogs->message(this, "No Test has been selected.");
        return;
    }
    // The file list's folder and the selected name are joined by JoinPath as std::string paths,
    // then turned back into a QString; folder "/tests" and name "a.tst" give the JoinPath of those
    // two.
    emit testChosen(ui::FromPath(JoinPath(ui::ToPath(fileList_->path()), ui::ToPath(name))));
    close();
}

}  // namespace quorvel::builder
