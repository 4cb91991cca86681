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

    File1 = new ui::FileListBox(this);
    File1->setObjectName("File1");
    File1->setPattern("*");  // every file of the folder
    File1->setAccessibleName("Files in the tests folder");
    File1->setPath(ui::FromPath(DirectoryOf(testPath)));

    Command1 = new QPushButton("&Add", this);
    Command1->setObjectName("Command1");
    Command1->setDefault(true);
    Command2 = new QPushButton("&Cancel", this);
    Command2->setObjectName("Command2");

    auto* grid = new QGridLayout(this);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(File1, 1, 0, 3, 1);
    grid->addWidget(Command1, 1, 1);
    grid->addWidget(Command2, 2, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnMinimumWidth(0, Px(3600));
    grid->setRowMinimumHeight(1, Px(400));

    setTabOrder(File1, Command1);
    setTabOrder(Command1, Command2);

    connect(Command1, &QPushButton::clicked, this, &FrmAddFile::addSelectedFile);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { addSelectedFile(); });

    setFixedSize(Px(5400), Px(4200));
}

void FrmAddFile::addSelectedFile() {
    const DependencyOutcome outcome = AddDependency(testPath_, File1->selectedFileName());
    if (!outcome.message.isEmpty()) {
        ui::services().dialogs->message(this, outcome.message);
        return;
    }
    if (outcome.listChanged) emit dependencyAdded();
    close();
}

void FrmAddFile::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        (focused ? focused : Command1)->click();
        return;
    }
    case Qt::Key_Escape:
        Command2->click();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

}  // namespace quorvel::builder
