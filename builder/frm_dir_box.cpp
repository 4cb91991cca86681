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

    Drive1 = NewControl<ui::DriveComboBox>(this, "Drive1", "Drive");
    Dir1 = NewControl<ui::FolderListBox>(this, "Dir1", "Folder");
    Command1 = NewButton(this, "&OK", "Command1");
    Command1->setDefault(true);
    Command2 = NewButton(this, "&Cancel", "Command2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Drive1, 0, 0, 1, 2);
    grid->addWidget(Dir1, 1, 0, 1, 2);
    grid->addWidget(Command1, 2, 0);
    grid->addWidget(Command2, 2, 1);
    Dir1->setMinimumSize(ui::Px(3500), ui::Px(2500));

    const QString current = QDir::currentPath();
    Drive1->selectDriveOf(current);
    Dir1->setPath(current);
    connect(Drive1, &ui::DriveComboBox::driveChanged, this, &FrmDirBox::driveChosen);
    connect(Command1, &QPushButton::clicked, this, &FrmDirBox::accept);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, Command1);
    setTabOrder(Command1, Command2);
    Dir1->setFocus();
    setFixedSize(sizeHint());
}

void FrmDirBox::driveChosen(const QString& mountPoint) {
    // A drive that cannot be listed leaves the folder list where it was.
    Dir1->setPath(CurrentFolderOfDrive(mountPoint));
}

void FrmDirBox::accept() {
    // The selected folder is the one taken: one click on it is enough.
    emit folderChosen(Dir1->selectedPath());
    close();
}

void FrmDirBox::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, Command1)) QWidget::keyPressEvent(event);
}

}  // namespace quorvel::builder
