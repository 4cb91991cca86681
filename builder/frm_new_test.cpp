/*
 * Builds the form that collects a new test's folder, name, owner and password, and on Next checks
 * them, creates the test and announces it. The constructor lays out the boxes and wires Browse,
 * Cancel and Next. Browse opens a folder picker whose folderChosen feeds setLocation; the picker
 * is either a separate window beside the form or, inside the frame, a window handed out through
 * windowRequested. createTest converts the boxes to file text, asks NewTestRefusal for a reason to
 * refuse, and emits folderChosen and testChosen before trying the creation. It then writes the
 * info file and any questions stored earlier through setImportedQuestions.
 */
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

// The base caption: typing in the name box turns the title into "Create a New Test : <name>".
const char* const kCaption = "Create a New Test";

}  // namespace

FrmNewTest::FrmNewTest(const QString& testsFolder, QWidget* parent) : QWidget(parent) {
    setObjectName("frmNewTest");
    setWindowTitle(kCaption);

    introLabel_ = NewLabel(this,
                           "You are about to create a new test. First, fill out the following "
                           "fields, then click the [Next] button. To cancel, click the [Cancel] "
                           "button",
                           "Label4");
    introLabel_->setWordWrap(true);
    locationLabel_ = NewLabel(this, "Location of Test (path/directory)", "Label5");
    locationEdit_ = NewNamedBox(this, locationLabel_, "Text4");
    // Read-only, so the location changes only through the constructor's argument, the folder
    // picker or setLocation.
    locationEdit_->setReadOnly(true);
    browseButton_ = NewButton(this, "&Browse", "Command3");
    nameLabel_ = NewLabel(this, "Name of Test", "Label1");
    nameEdit_ = NewNamedBox(this, nameLabel_, "Text1");
    ownerLabel_ = NewLabel(this, "Your Name", "Label2");
    ownerEdit_ = NewNamedBox(this, ownerLabel_, "Text2");
    // An owner of 197 characters still fits its field once the test is encrypted.
    ownerEdit_->setMaxLength(197);
    passwordLabel_ = NewLabel(this, "Password", "Label3");
    passwordEdit_ = NewNamedBox(this, passwordLabel_, "Text3");
    passwordEdit_->setMaxLength(10);
    cancelButton_ = NewButton(this, "&Cancel", "Command2");
    nextButton_ = NewButton(this, "&Next", "Command1");
    nextButton_->setDefault(true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(introLabel_, 0, 0, 1, 3);
    grid->addWidget(locationLabel_, 1, 0, 1, 3);
    grid->addWidget(locationEdit_, 2, 0, 1, 2);
    grid->addWidget(browseButton_, 2, 2);
    // The three label and box pairs fill rows 3, 4 and 5, each label in column 0 and its box
    // spanning columns 1 and 2; row ends at 6, where Cancel and Next go.
    int row = 3;
    const std::pair<QLabel*, QLineEdit*> rows[] = {
        {nameLabel_, nameEdit_}, {ownerLabel_, ownerEdit_}, {passwordLabel_, passwordEdit_}};
    for (const auto& [label, box] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1, 1, 2);
        ++row;
    }
    grid->addWidget(cancelButton_, row, 1, Qt::AlignRight);
    grid->addWidget(nextButton_, row, 2);
    // Both widths are given in twips and converted by ui::Px; the intro's minimum width keeps its
    // wrapped text from growing very tall.
    grid->setColumnMinimumWidth(1, ui::Px(3600));
    introLabel_->setMinimumWidth(ui::Px(6000));

    // Tab starts at the name box, runs through owner, password, Next and Cancel, and reaches the
    // location box and Browse last.
    setTabOrder(nameEdit_, ownerEdit_);
    setTabOrder(ownerEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, nextButton_);
    setTabOrder(nextButton_, cancelButton_);
    setTabOrder(cancelButton_, locationEdit_);
    setTabOrder(locationEdit_, browseButton_);
    nameEdit_->setFocus();

    // Lets eventFilter see the name box's key releases so the title can follow the typed name.
    nameEdit_->installEventFilter(this);
    connect(browseButton_, &QPushButton::clicked, this, &FrmNewTest::browse);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(nextButton_, &QPushButton::clicked, this, &FrmNewTest::createTest);

    locationEdit_->setText(testsFolder);
    // Fixed at the layout's preferred size, so the form cannot be resized; setImportedQuestions
    // recomputes it.
    setFixedSize(sizeHint());
}

// Runs for each event of the watched name box: after typing "Algebra" the title reads "Create a
// New Test : Algebra". Every event still goes on to the base filter, which does not consume it.
bool FrmNewTest::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameEdit_ && event->type() == QEvent::KeyRelease)
        setWindowTitle(QStringLiteral("%1 : %2").arg(kCaption, nameEdit_->text()));
    return QWidget::eventFilter(watched, event);
}

// When PressDefaultButton takes the key for Next, the base handler never sees it; any other key
// goes on as usual.
void FrmNewTest::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, nextButton_)) QWidget::keyPressEvent(event);
}

// Null before the first Browse and again once the picker is destroyed, because picker_ is a
// QPointer.
FrmDirBox* FrmNewTest::folderPicker() const { return picker_; }

void FrmNewTest::setLocation(const QString& folder) { locationEdit_->setText(folder); }

// Keeps the questions for createTest and rewrites the intro with their count: 1 gives "from 1
// imported question", 3 gives "from 3 imported questions".
void FrmNewTest::setImportedQuestions(std::vector<QuestionValues> questions) {
    imported_ = std::move(questions);
    introLabel_->setText(QStringLiteral("You are about to create a new test from %1 imported "
                                        "%2. First, fill out the following fields, then "
                                        "click the [Next] button. To cancel, click the [Cancel] "
                                        "button")
                             .arg(imported_.size())
                             .arg(imported_.size() == 1 ? QStringLiteral("question") : QStringLiteral("questions")));
    setFixedSize(sizeHint());  // the longer text takes another line
}

// Makes the picker once and reuses it while it lives. Outside the frame it is shown just right of
// this form's frame; inside the frame it goes to the windowRequested handler, and is then moved
// beside this form's window only if it got a QMdiSubWindow parent.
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

// A non-empty refusal from NewTestRefusal is shown, and nothing is created or emitted.
void FrmNewTest::createTest() {
    const std::string name = ui::ToPath(nameEdit_->text());
    const std::string owner = ui::ToFileText(ownerEdit_->text());
    const std::string password = ui::ToFileText(passwordEdit_->text());
    if (const std::string refusal = NewTestRefusal(name, owner, password); !refusal.empty()) {
        showMessage(QString::fromStdString(refusal));
        return;
    }
    const std::string folder = ui::ToPath(locationEdit_->text());
    const std::string test = NewTestPath(folder, name);
    // Both signals go out before CreateNewTest runs, so listeners learn of the location and test
    // even when the creation then fails.
    emit folderChosen(locationEdit_->text());
    emit testChosen(ui::FromPath(test));

    const NewTestResult result = CreateNewTest(folder, name, owner, password);
    if (result.outcome != NewTestOutcome::Created) {
        showMessage(ui::FromPath(NewTestMessage(result, test)));
        // A taken name closes the form; the other failures leave it open to try again.
        if (result.outcome == NewTestOutcome::NameTaken) close();
        return;
    }
    // The info file and the imported questions are written only after a successful creation. A
    // failure to add the questions is reported, but the test is still opened and the form closed.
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
