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
    Drive1 = lists.drive;
    Dir1 = lists.folder;
    File1 = lists.files;
    Command2 = NewButton(this, "&OK", "Command2");
    Command2->setDefault(true);
    Command3 = NewButton(this, "&Cancel", "Command3");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Drive1, 0, 0);
    grid->addWidget(Dir1, 1, 0);
    grid->addWidget(File1, 0, 1, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    grid->addLayout(buttons, 2, 0, 1, 2);
    Dir1->setMinimumSize(ui::Px(3000), ui::Px(2500));
    File1->setMinimumSize(ui::Px(3000), ui::Px(2500));

    setTabOrder(Drive1, Dir1);
    setTabOrder(Dir1, File1);
    setTabOrder(File1, Command2);
    setTabOrder(Command2, Command3);

    // Load: the lists at the tests folder and its drive. Failures are ignored.
    lists.start(testsFolder);

    connect(File1, &QListWidget::itemDoubleClicked, this, &FrmFindTest::accept);
    connect(Command2, &QPushButton::clicked, this, &FrmFindTest::accept);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);

    File1->setFocus();
    setFixedSize(sizeHint());
}

void FrmFindTest::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, Command2)) QWidget::keyPressEvent(event);
}

void FrmFindTest::accept() {
    const QString name = File1->selectedFileName();
    if (name.isEmpty()) {
        ui::services().dialogs->message(this, "No Test has been selected.");
        return;
    }
    emit testChosen(ui::FromPath(JoinPath(ui::ToPath(File1->path()), ui::ToPath(name))));
    close();
}

}  // namespace quorvel::builder
