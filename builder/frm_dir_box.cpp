/*
 * A dialog for choosing a folder: a drive box above a folder list, with OK and Cancel. The
 * constructor points both at the current working folder. Choosing another drive moves the folder
 * list to that drive's CurrentFolderOfDrive. OK emits folderChosen with the folder list's selected
 * path, then closes.
 */
#include "frm_dir_box.h"

#include <QDir>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "controls.h"
#include "twips.h"

namespace quorvel::builder {


FrmDirBox::FrmDirBox(QWidget* parent) : QWidget(parent) {
    setObjectName("frmDirBox");
    setWindowTitle("Select Path");

    driveList_ = NewControl<ui::DriveComboBox>(this, "Drive1", "Drive");
    folderList_ = NewControl<ui::FolderListBox>(this, "Dir1", "Folder");
    okButton_ = NewButton(this, "&OK", "Command1");
    okButton_->setDefault(true);
    cancelButton_ = NewButton(this, "&Cancel", "Command2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(driveList_, 0, 0, 1, 2);
    grid->addWidget(folderList_, 1, 0, 1, 2);
    grid->addWidget(okButton_, 2, 0);
    grid->addWidget(cancelButton_, 2, 1);
    folderList_->setMinimumSize(ui::Px(3500), ui::Px(2500));

    // The drive and folder are set before driveChanged is connected, so any signal from this first
    // selection reaches no slot.
    const QString current = QDir::currentPath();
    driveList_->selectDriveOf(current);
    folderList_->setPath(current);
    connect(driveList_, &ui::DriveComboBox::driveChanged, this, &FrmDirBox::driveChosen);
    connect(okButton_, &QPushButton::clicked, this, &FrmDirBox::accept);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(driveList_, folderList_);
    setTabOrder(folderList_, okButton_);
    setTabOrder(okButton_, cancelButton_);
    folderList_->setFocus();
    // The size is fixed to what the layout asks for once every control is in it.
    setFixedSize(sizeHint());
}

void FrmDirBox::driveChosen(const QString& mountPoint) {
    // A drive that cannot be listed leaves the folder list where it was.
    folderList_->setPath(CurrentFolderOfDrive(mountPoint));
}

void FrmDirBox::accept() {
    // The selected folder is the one taken: one click on it is enough.
    emit folderChosen(folderList_->selectedPath());
    close();
}

void FrmDirBox::keyPressEvent(QKeyEvent* event) {
    // Keys that PressDefaultButton does not take go on to QWidget's own handling.
    if (!PressDefaultButton(event, okButton_)) QWidget::keyPressEvent(event);
}

}  // namespace quorvel::builder
