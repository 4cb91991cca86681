/*
 * Builds the print view: a test path with its owner and password, check boxes and options for what
 * the printed test holds, and a font frame with the printer's fonts and sizes. setup() reads every
 * box into a PrintSetup, which printTest hands to PrintTest under an hourglass cursor, together
 * with a callback that passes each job to the printer service. Browse makes one FrmFindTest and
 * reuses it while it lives. Its testChosen feeds takeTest, which fills the test box and offers
 * question numbers 1 to N in the count list. testsFolder_ decides where a newly made browse form
 * starts.
 */
#include "frm_print_setup.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "form_parts.h"
#include "frm_find_test.h"
#include "paths.h"
#include "services.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

namespace {

// The hourglass while a print is made; the pointer comes back however it ends.
class WaitCursor {
public:
    // The override cursor is a stack, so each set needs exactly one restore; copying is deleted so
    // that one object pushes once and pops once.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A check box or option button with its caption.
template <typename Button>
Button* NewCaptioned(QWidget* parent, const QString& caption, const char* name) {
    // Works for any button type built from (caption, parent), as QCheckBox and QRadioButton are.
    auto* button = new Button(caption, parent);
    button->setObjectName(name);
    return button;
}

// An editable drop-down list; Enter does not add what was typed to its items.
QComboBox* NewEditableList(QWidget* parent, const char* name, const QString& accessibleName) {
    // The inner line edit gets the same accessible name as the list, so the editable part is named
    // as well.
    auto* list = NewControl<QComboBox>(parent, name, accessibleName);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->lineEdit()->setAccessibleName(accessibleName);
    return list;
}

// The numbers from `from` to `to` inclusive as text: (8, 48) gives 41 items, "8" to "48". When to
// is below from the loop never runs, and the reserve is clamped at zero instead of going negative.
QStringList Numbers(long from, long to) {
    QStringList numbers;
    numbers.reserve(static_cast<qsizetype>(std::max(0L, to - from + 1)));
    for (long k = from; k <= to; ++k) numbers << QString::number(k);
    return numbers;
}

}  // namespace

FrmPrintSetup::FrmPrintSetup(const QString& testsFolder, QWidget* parent)
    : QWidget(parent), testsFolder_(testsFolder) {
    setObjectName("frmPrintSetup");
    setWindowTitle("Print Test(s)");
    // A fixed single border without minimize or maximize box.
    setWindowFlags(windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Bold 9-point Arial for the whole form; child widgets inherit it unless they set their own.
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    setFont(font);

    testLabel_ = NewLabel(this, "Test to Print", "Label1");
    testEdit_ = NewNamedBox(this, testLabel_, "txtTest");
    browseButton_ = NewButton(this, "&Browse", "Command1");
    ownerLabel_ = NewLabel(this, "Owner", "Label2");
    ownerEdit_ = NewNamedBox(this, ownerLabel_, "txtCreator");
    passwordLabel_ = NewLabel(this, "Password", "Label3");
    passwordEdit_ = NewNamedBox(this, passwordLabel_, "txtPassword");
    passwordEdit_->setEchoMode(QLineEdit::Password);
    buildTestContent();
    buildFontFrame();
    printButton_ = NewButton(this, "&Print", "Command2");
    printButton_->setDefault(true);
    cancelButton_ = NewButton(this, "&Cancel", "Command3");

    // Owner and password sit side by side under their labels, both group boxes span all three
    // columns, and the stretch pushes Print and Cancel to the right.
    auto* grid = new QGridLayout(this);
    grid->addWidget(testLabel_, 0, 0, 1, 2);
    grid->addWidget(testEdit_, 1, 0, 1, 2);
    grid->addWidget(browseButton_, 1, 2);
    grid->addWidget(ownerLabel_, 2, 0);
    grid->addWidget(passwordLabel_, 2, 1);
    grid->addWidget(ownerEdit_, 3, 0);
    grid->addWidget(passwordEdit_, 3, 1);
    grid->addWidget(contentGroup_, 4, 0, 1, 3);
    grid->addWidget(fontGroup_, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(printButton_);
    buttons->addWidget(cancelButton_);
    grid->addLayout(buttons, 6, 0, 1, 3);
    testEdit_->setMinimumWidth(ui::Px(5000));

    // Tab follows the reading order of the form, from the test box down to Cancel.
    setTabOrder(testEdit_, browseButton_);
    setTabOrder(browseButton_, ownerEdit_);
    setTabOrder(ownerEdit_, passwordEdit_);
    setTabOrder(passwordEdit_, questionHeadingsBox_);
    setTabOrder(questionHeadingsBox_, italicAnswersBox_);
    setTabOrder(italicAnswersBox_, explanationsBox_);
    setTabOrder(explanationsBox_, wholeTestButton_);
    setTabOrder(wholeTestButton_, firstQuestionsButton_);
    setTabOrder(firstQuestionsButton_, countList_);
    setTabOrder(countList_, fontList_);
    setTabOrder(fontList_, sizeList_);
    setTabOrder(sizeList_, printButton_);
    setTabOrder(printButton_, cancelButton_);

    connect(browseButton_, &QPushButton::clicked, this, &FrmPrintSetup::browse);
    connect(printButton_, &QPushButton::clicked, this, &FrmPrintSetup::printTest);
    connect(cancelButton_, &QPushButton::clicked, this, &QWidget::close);

    testEdit_->setFocus();
    setFixedSize(sizeHint());
}

// The defaults are question headings on and the entire test chosen, so the count list starts
// disabled until the other option is picked.
void FrmPrintSetup::buildTestContent() {
    contentGroup_ = new QGroupBox("TEST CONTENT", this);
    contentGroup_->setObjectName("Frame1");
    questionHeadingsBox_ = NewCaptioned<QCheckBox>(
        contentGroup_, "Print \"QUESTION #X\" for each question.", "Check1");
    questionHeadingsBox_->setChecked(true);
    italicAnswersBox_ = NewCaptioned<QCheckBox>(contentGroup_,
                                                "Display the correct answer in ITALICS", "Check2");
    explanationsBox_ = NewCaptioned<QCheckBox>(contentGroup_, "Print the Explanation ", "Check3");
    wholeTestButton_ = NewCaptioned<QRadioButton>(contentGroup_, "Print entire test", "Option1");
    wholeTestButton_->setChecked(true);
    firstQuestionsButton_ =
        NewCaptioned<QRadioButton>(contentGroup_, "Print only this # questions", "Option2");
    countList_ = NewEditableList(contentGroup_, "Combo2", "Number of questions to print");
    countList_->setEnabled(false);

    auto* layout = new QGridLayout(contentGroup_);
    layout->addWidget(questionHeadingsBox_, 0, 0, 1, 2);
    layout->addWidget(italicAnswersBox_, 1, 0, 1, 2);
    layout->addWidget(explanationsBox_, 2, 0, 1, 2);
    layout->addWidget(wholeTestButton_, 3, 0, 1, 2);
    layout->addWidget(firstQuestionsButton_, 4, 0);
    layout->addWidget(countList_, 4, 1);

    // The count list is for "Print only this # questions" alone.
    connect(firstQuestionsButton_, &QRadioButton::toggled, countList_, &QWidget::setEnabled);
}

void FrmPrintSetup::buildFontFrame() {
    fontGroup_ = new QGroupBox("PRINTER FONT", this);
    fontGroup_->setObjectName("Frame2");
    fontLabel_ = NewLabel(fontGroup_, "Font", "Label4");
    fontList_ = NewEditableList(fontGroup_, "list1", "Font");
    fontLabel_->setBuddy(fontList_);
    sizeLabel_ = NewLabel(fontGroup_, "Size", "Label5");
    sizeList_ = NewEditableList(fontGroup_, "Combo1", "Size");
    sizeLabel_->setBuddy(sizeList_);
    fontNoteLabel_ = NewLabel(
        fontGroup_, "Adjust the Font properties to meet your desired printed result.", "Label6");
    fontNoteLabel_->setWordWrap(true);

    // Load: the printer's fonts with no name chosen, and the sizes 8 to 48 at 12.
    fontList_->addItems(ui::services().printer->fontNames());
    // With index -1 and an empty edit text, setup() reports an empty fontName until a font is
    // picked or typed.
    fontList_->setCurrentIndex(-1);
    fontList_->setEditText(QString());
    sizeList_->addItems(Numbers(8, 48));
    // findText finds "12" at index 4 of the list "8" to "48", so 12 shows from the start.
    sizeList_->setCurrentIndex(sizeList_->findText("12"));

    auto* layout = new QGridLayout(fontGroup_);
    layout->addWidget(fontLabel_, 0, 0);
    layout->addWidget(fontList_, 1, 0);
    layout->addWidget(sizeLabel_, 0, 1);
    layout->addWidget(sizeList_, 1, 1);
    layout->addWidget(fontNoteLabel_, 2, 0, 1, 2);
    // The font list gets three parts of the frame's width to every one part of the size list.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);
}

// Reads each box as it stands. Count, font name and size pass as text, so a typed value that is
// not in a list, or an empty one, reaches PrintTest unchanged.
PrintSetup FrmPrintSetup::setup() const {
    PrintSetup s;
    s.testPath = testEdit_->text();
    s.owner = ownerEdit_->text();
    s.password = passwordEdit_->text();
    s.questionHeadings = questionHeadingsBox_->isChecked();
    s.italicAnswers = italicAnswersBox_->isChecked();
    s.explanations = explanationsBox_->isChecked();
    s.onlyFirst = firstQuestionsButton_->isChecked();
    s.count = countList_->currentText();
    s.fontName = fontList_->currentText();
    s.fontSize = sizeList_->currentText();
    return s;
}

FrmFindTest* FrmPrintSetup::findTestForm() const { return findTest_; }

// The test box always takes `path`, even an empty one, but the count list is rebuilt only when
// OfferedQuestionCount returns a number; for 5 it holds "1" to "5" with none selected.
void FrmPrintSetup::takeTest(const QString& path) {
    testEdit_->setText(path);
    if (path.isEmpty()) return;
    const std::optional<long> questions = OfferedQuestionCount(ui::ToPath(path));
    if (!questions) return;
    countList_->clear();
    countList_->addItems(Numbers(1, *questions));
    countList_->setCurrentIndex(-1);  // offered, none chosen
}

void FrmPrintSetup::printTest() {
    // Worked out once, before the wait cursor, and captured by reference so the callback can give
    // the printer service the test's folder.
    const QString folder = ui::FromPath(DirectoryOf(ui::ToPath(testEdit_->text())));
    std::string refusal;
    {
        const WaitCursor wait;
        // Without a printer the service makes a PDF in the test's folder; it reports
        // its own failures.
        refusal = PrintTest(setup(), [this, &folder](const ui::PrintJob& job) {
            // The print service may ask where a PDF goes: its dialog shows the
            // ordinary pointer.
            QApplication::restoreOverrideCursor();
            ui::services().printer->printJob(this, job, folder);
            // Setting the cursor again rebalances the stack, so the WaitCursor destructor still
            // has exactly one cursor to pop.
            QApplication::setOverrideCursor(Qt::WaitCursor);
        });
    }
    // An empty refusal from PrintTest means it went ahead; anything else is shown as a message.
    if (!refusal.empty()) ui::services().dialogs->message(this, QString::fromStdString(refusal));
}

// Makes the browse form once, starting at testsFolder_, and reuses it until it is destroyed and
// findTest_ goes null. Inside the frame it is handed out through windowRequested; otherwise it is
// shown as a window of its own.
void FrmPrintSetup::browse() {
    if (!findTest_) {
        findTest_ = new FrmFindTest(testsFolder_);
        connect(findTest_, &FrmFindTest::testChosen, this, &FrmPrintSetup::takeTest);
    }
    if (InFrame(this))
        emit windowRequested(findTest_);
    else
        ShowOnItsOwn(findTest_);
}

// Affects only a browse form made later; one that is already open keeps its folder.
void FrmPrintSetup::setTestsFolder(const QString& folder) { testsFolder_ = folder; }

// As in the other forms, a key PressDefaultButton takes for Print never reaches the base handler.
void FrmPrintSetup::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, printButton_)) QWidget::keyPressEvent(event);
}

}  // namespace quorvel::builder
