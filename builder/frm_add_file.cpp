/*
 * Runs the form that adds one file of the test's folder to the test's dependencies. The file list
 * shows every file in the folder of `testPath_`. Add, a double-click or Enter all call
 * addSelectedFile, which passes the selection to AddDependency. A message keeps the form open;
 * otherwise the form closes and emits dependencyAdded only when the list changed.
 */
#include "frm_add_file.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "controls.h"
#include "dependencies.h"
#include "paths.h"
#include "services.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

FrmAddFile::FrmAddFile(const std::string& testPath, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      testPath_(testPath) {
    using ui::Px;
    setObjectName("frmAddFile");
    setWindowTitle("Add File Dependancy");

    auto* intro = new QLabel(
        "Select the file dependancy to add  from the list below. Note that you can only add "
        "files that exist in your tests directory. If you want to add a file that is not in "
        "this directory, copy or move that file to this directory first.",
        this);
    intro->setObjectName("Label1");
    intro->setWordWrap(true);

    fileList_ = new ui::FileListBox(this);
    fileList_->setObjectName("File1");
    fileList_->setPattern("*");  // every file of the folder
    fileList_->setAccessibleName("Files in the tests folder");
    // The list shows the folder that holds the test, so only files beside the test can be picked.
    fileList_->setPath(ui::FromPath(DirectoryOf(testPath)));

    addButton_ = new QPushButton("&Add", this);
    addButton_->setObjectName("Command1");
    addButton_->setDefault(true);
    cancelButton_ = new QPushButton("&Cancel", this);
    cancelButton_->setObjectName("Command2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(fileList_, 1, 0, 3, 1);
    grid->addWidget(addButton_, 1, 1);
    grid->addWidget(cancelButton_, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnMinimumWidth(0, Px(3600));
    grid->setRowMinimumHeight(1, Px(400));

    setTabOrder(fileList_, addButton_);
    setTabOrder(addButton_, cancelButton_);

    connect(addButton_, &QPushButton::clicked, this, &FrmAddFile::addSelectedFile);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
    // A double-click adds the file under the pointer, the same way the Add button does.
    connect(fileList_, &QListWidget::itemDoubleClicked, this, [this] { addSelectedFile(); });

    setFixedSize(Px(5400), Px(4200));
}

void FrmAddFile::addSelectedFile() {
    const DependencyOutcome outcome = AddDependency(testPath_, fileList_->selectedFileName());
    // After a message (nothing selected, or already listed) the form stays open so that another
    // file can be chosen.
    if (!outcome.message.isEmpty()) {
        ui::services().dialogs->message(this, outcome.message);
        return;
    }
    // With an empty test path the outcome is empty, so the form closes without emitting the
    // signal.
    if (outcome.listChanged) emit dependencyAdded();
    close();
}

void FrmAddFile::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // When Enter comes while focus is on a button, that button is clicked; from the file list
        // it clicks Add.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : addButton_)->click();
        return;
    }
    case Qt::Key_Escape:
        // Escape runs through the Cancel button, so it closes the form exactly as Cancel does.
        cancelButton_->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

}  // namespace quorvel::builder
