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
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A check box or option button with its caption.
template <typename Button>
Button* NewCaptioned(QWidget* parent, const QString& caption, const char* name) {
    auto* button = new Button(caption, parent);
    button->setObjectName(name);
    return button;
}

// An editable drop-down list; Enter does not add what was typed to its items.
QComboBox* NewEditableList(QWidget* parent, const char* name, const QString& accessibleName) {
    auto* list = NewControl<QComboBox>(parent, name, accessibleName);
    list->setEditable(true);
    list->setInsertPolicy(QComboBox::NoInsert);
    list->lineEdit()->setAccessibleName(accessibleName);
    return list;
}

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
    QFont font(QStringLiteral("Arial"), 9);
    font.setBold(true);
    setFont(font);

    Label1 = NewLabel(this, "Test to Print", "Label1");
    txtTest = NewNamedBox(this, Label1, "txtTest");
    Command1 = NewButton(this, "&Browse", "Command1");
    Label2 = NewLabel(this, "Owner", "Label2");
    txtCreator = NewNamedBox(this, Label2, "txtCreator");
    Label3 = NewLabel(this, "Password", "Label3");
    txtPassword = NewNamedBox(this, Label3, "txtPassword");
    txtPassword->setEchoMode(QLineEdit::Password);
    buildTestContent();
    buildFontFrame();
    Command2 = NewButton(this, "&Print", "Command2");
    Command2->setDefault(true);
    Command3 = NewButton(this, "&Cancel", "Command3");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(txtTest, 1, 0, 1, 2);
    grid->addWidget(Command1, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Label3, 2, 1);
    grid->addWidget(txtCreator, 3, 0);
    grid->addWidget(txtPassword, 3, 1);
    grid->addWidget(Frame1, 4, 0, 1, 3);
    grid->addWidget(Frame2, 5, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command2);
    buttons->addWidget(Command3);
    grid->addLayout(buttons, 6, 0, 1, 3);
    txtTest->setMinimumWidth(ui::Px(5000));

    setTabOrder(txtTest, Command1);
    setTabOrder(Command1, txtCreator);
    setTabOrder(txtCreator, txtPassword);
    setTabOrder(txtPassword, Check1);
    setTabOrder(Check1, Check2);
    setTabOrder(Check2, Check3);
    setTabOrder(Check3, Option1);
    setTabOrder(Option1, Option2);
    setTabOrder(Option2, Combo2);
    setTabOrder(Combo2, list1);
    setTabOrder(list1, Combo1);
    setTabOrder(Combo1, Command2);
    setTabOrder(Command2, Command3);

    connect(Command1, &QPushButton::clicked, this, &FrmPrintSetup::browse);
    connect(Command2, &QPushButton::clicked, this, &FrmPrintSetup::printTest);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);

    txtTest->setFocus();
    setFixedSize(sizeHint());
}

void FrmPrintSetup::buildTestContent() {
    Frame1 = new QGroupBox("TEST CONTENT", this);
    Frame1->setObjectName("Frame1");
    Check1 = NewCaptioned<QCheckBox>(Frame1, "Print \"QUESTION #X\" for each question.", "Check1");
    Check1->setChecked(true);
    Check2 = NewCaptioned<QCheckBox>(Frame1, "Display the correct answer in ITALICS", "Check2");
    Check3 = NewCaptioned<QCheckBox>(Frame1, "Print the Explanation ", "Check3");
    Option1 = NewCaptioned<QRadioButton>(Frame1, "Print entire test", "Option1");
    Option1->setChecked(true);
    Option2 = NewCaptioned<QRadioButton>(Frame1, "Print only this # questions", "Option2");
    Combo2 = NewEditableList(Frame1, "Combo2", "Number of questions to print");
    Combo2->setEnabled(false);

    auto* layout = new QGridLayout(Frame1);
    layout->addWidget(Check1, 0, 0, 1, 2);
    layout->addWidget(Check2, 1, 0, 1, 2);
    layout->addWidget(Check3, 2, 0, 1, 2);
    layout->addWidget(Option1, 3, 0, 1, 2);
    layout->addWidget(Option2, 4, 0);
    layout->addWidget(Combo2, 4, 1);

    // The count list is for "Print only this # questions" alone.
    connect(Option2, &QRadioButton::toggled, Combo2, &QWidget::setEnabled);
}

void FrmPrintSetup::buildFontFrame() {
    Frame2 = new QGroupBox("PRINTER FONT", this);
    Frame2->setObjectName("Frame2");
    Label4 = NewLabel(Frame2, "Font", "Label4");
    list1 = NewEditableList(Frame2, "list1", "Font");
    Label4->setBuddy(list1);
    Label5 = NewLabel(Frame2, "Size", "Label5");
    Combo1 = NewEditableList(Frame2, "Combo1", "Size");
    Label5->setBuddy(Combo1);
    Label6 = NewLabel(Frame2, "Adjust the Font properties to meet your desired printed result.",
                      "Label6");
    Label6->setWordWrap(true);

    // Load: the printer's fonts with no name chosen, and the sizes 8 to 48 at 12.
    list1->addItems(ui::services().printer->fontNames());
    list1->setCurrentIndex(-1);
    list1->setEditText(QString());
    Combo1->addItems(Numbers(8, 48));
    Combo1->setCurrentIndex(Combo1->findText("12"));

    auto* layout = new QGridLayout(Frame2);
    layout->addWidget(Label4, 0, 0);
    layout->addWidget(list1, 1, 0);
    layout->addWidget(Label5, 0, 1);
    layout->addWidget(Combo1, 1, 1);
    layout->addWidget(Label6, 2, 0, 1, 2);
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);
}

PrintSetup FrmPrintSetup::setup() const {
    PrintSetup s;
    s.testPath = txtTest->text();
    s.owner = txtCreator->text();
    s.password = txtPassword->text();
    s.questionHeadings = Check1->isChecked();
    s.italicAnswers = Check2->isChecked();
    s.explanations = Check3->isChecked();
    s.onlyFirst = Option2->isChecked();
    s.count = Combo2->currentText();
    s.fontName = list1->currentText();
    s.fontSize = Combo1->currentText();
    return s;
}

FrmFindTest* FrmPrintSetup::findTestForm() const { return findTest_; }

void FrmPrintSetup::takeTest(const QString& path) {
    txtTest->setText(path);
    if (path.isEmpty()) return;
    const std::optional<long> questions = OfferedQuestionCount(ui::ToPath(path));
    if (!questions) return;
    Combo2->clear();
    Combo2->addItems(Numbers(1, *questions));
    Combo2->setCurrentIndex(-1);  // offered, none chosen
}

void FrmPrintSetup::printTest() {
    const QString folder = ui::FromPath(DirectoryOf(ui::ToPath(txtTest->text())));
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
            QApplication::setOverrideCursor(Qt::WaitCursor);
        });
    }
    if (!refusal.empty()) ui::services().dialogs->message(this, QString::fromStdString(refusal));
}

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

void FrmPrintSetup::setTestsFolder(const QString& folder) { testsFolder_ = folder; }

void FrmPrintSetup::keyPressEvent(QKeyEvent* event) {
    if (!PressDefaultButton(event, Command2)) QWidget::keyPressEvent(event);
}

}  // namespace quorvel::builder
