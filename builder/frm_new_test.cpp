#include "frm_new_test.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>

#include <utility>

#include "bank_transfer.h"
#include "dependencies.h"
#include "form_parts.h"
#include "frm_dir_box.h"
#include "services.h"
#include "test_access.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

namespace {

const char* const kCaption = "Create a New Test";

}  // namespace

FrmNewTest::FrmNewTest(const QString& testsFolder, QWidget* parent) : QWidget(parent) {
    setObjectName("frmNewTest");
    setWindowTitle(kCaption);

    Label4 = NewLabel(this,
                      "You are about to create a new test. First, fill out the following fields, "
                      "then click the [Next] button. To cancel, click the [Cancel] button",
                      "Label4");
    Label4->setWordWrap(true);
    Label5 = NewLabel(this, "Location of Test (path/directory)", "Label5");
    Text4 = NewNamedBox(this, Label5, "Text4");
    Text4->setReadOnly(true);
    Command3 = NewButton(this, "&Browse", "Command3");
    Label1 = NewLabel(this, "Name of Test", "Label1");
    Text1 = NewNamedBox(this, Label1, "Text1");
    Label2 = NewLabel(this, "Your Name", "Label2");
    Text2 = NewNamedBox(this, Label2, "Text2");
    // An owner of 197 characters still fits its field once the test is encrypted.
    Text2->setMaxLength(197);
    Label3 = NewLabel(this, "Password", "Label3");
    Text3 = NewNamedBox(this, Label3, "Text3");
    Text3->setMaxLength(10);
    Command2 = NewButton(this, "&Cancel", "Command2");
    Command1 = NewButton(this, "&Next", "Command1");
    Command1->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label4, 0, 0, 1, 3);
    grid->addWidget(Label5, 1, 0, 1, 3);
    grid->addWidget(Text4, 2, 0, 1, 2);
    grid->addWidget(Command3, 2, 2);
    int row = 3;
    const std::pair<QLabel*, QLineEdit*> rows[] = {{Label1, Text1}, {Label2, Text2}, {Label3, Text3}};
    for (const auto& [label, box] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, 2);
        ++row;
    }
    grid->addWidget(Command2, row, 1, Qt::AlignRight);
    grid->addWidget(Command1, row, 2);
    grid->setColumnMinimumWidth(1, ui::Px(3600));
    Label4->setMinimumWidth(ui::Px(6000));

    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Text4);
    setTabOrder(Text4, Command3);
    Text1->setFocus();

    Text1->installEventFilter(this);
    connect(Command3, &QPushButton::clicked, this, &FrmNewTest::browse);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Command1, &QPushButton::clicked, this, &FrmNewTest::createTest);

    Text4->setText(testsFolder);
    setFixedSize(sizeHint());
}

bool FrmNewTest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text1 && event->type() == QEvent::KeyRelease)
        setWindowTitle(QStringLiteral("%1 : %2").arg(kCaption, Text1->text()));
    return QWidget::eventFilter(watched, event);
}

void FrmNewTest::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, Command1)) QWidget::keyPressEvent(event);
}

FrmDirBox* FrmNewTest::folderPicker() const { return picker_; }

void FrmNewTest::setLocation(const QString& folder) { Text4->setText(folder); }

void FrmNewTest::setImportedQuestions(std::vector<QuestionValues> questions) {
    imported_ = std::move(questions);
    Label4->setText(QStringLiteral("You are about to create a new test from %1 imported questions. First, fill "
                                   "out the following fields, then click the [Next] button. To cancel, click "
                                   "the [Cancel] button")
                        .arg(imported_.size()));
    setFixedSize(sizeHint());  // the longer text takes another line
}

void FrmNewTest::browse() {
    const bool inFrame = InFrame(this);
    if (!picker_) {
        picker_ = new FrmDirBox;
        connect(picker_, &FrmDirBox::folderChosen, this, &FrmNewTest::setLocation);
        if (!inFrame) {
            // A window of its own that goes with this form.
            picker_->setParent(this, Qt::Window);
            picker_->setAttribute(Qt::WA_DeleteOnClose);
        }
    }
    if (!inFrame) {
        picker_->move(frameGeometry().topRight() + QPoint(1, 0));
        picker_->show();
        picker_->raise();
        picker_->activateWindow();
        return;
    }
    emit windowRequested(picker_);
    // Beside this form, in the frame's client area.
    if (auto* pickerWindow = qobject_cast<QMdiSubWindow*>(picker_->parentWidget()))
        pickerWindow->move(parentWidget()->geometry().topRight() + QPoint(1, 0));
}

void FrmNewTest::showMessage(const QString& text) { ui::services().dialogs->message(this, text); }

void FrmNewTest::createTest() {
    const std::string name = ui::ToPath(Text1->text());
    const std::string owner = ui::ToFileText(Text2->text());
    const std::string password = ui::ToFileText(Text3->text());
    if (const std::string refusal = NewTestRefusal(name, owner, password); !refusal.empty()) {
        showMessage(QString::fromStdString(refusal));
        return;
    }
    const std::string folder = ui::ToPath(Text4->text());
    const std::string test = NewTestPath(folder, name);
    emit folderChosen(Text4->text());
    emit testChosen(ui::FromPath(test));

    const NewTestResult result = CreateNewTest(folder, name, owner, password);
    if (result.outcome != NewTestOutcome::Created) {
        showMessage(ui::FromPath(NewTestMessage(result, test)));
        // A taken name closes the form; the other failures leave it open to try again.
        if (result.outcome == NewTestOutcome::NameTaken) close();
        return;
    }
    WriteInfoFile(test);
    if (!imported_.empty()) {
        if (IoStatus st = AddImportedQuestions(test, imported_); !st)
            showMessage(QStringLiteral("The imported questions could not be written into the new test.\n%1")
                            .arg(QString::fromStdString(st.message)));
    }
    // A new test is plain until its properties say otherwise.
    emit testOpened(ui::FromPath(test), false);
    close();
}

}  // namespace quorvel::builder
