/*
 * Edits a test file's questions one record at a time in a form of fixed size. Record 1 is the
 * header, and question n lives in record n + 1. shown_ holds the number of the question on screen.
 * Moving away with the navigation buttons saves that question to record shown_ + 1 first, unless
 * it is a new, blank one, and then reads another record into record_ and the boxes. The three kind
 * buttons decide which choice boxes and correct marks are shown, kind_ remembers the kind on
 * screen, and markGroup_'s checked button is the correct choice.
 */
#include "frm_test_build.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "controls.h"
#include "services.h"
#include "test_conversion.h"
#include "text_conversion.h"
#include "twips.h"
#include "window_placement.h"

namespace quorvel::builder {

namespace {

using ui::Px;

// The background of the correct choice's box; every other choice box is white.
const QColor kLightGreen(200, 255, 200);
const QColor kWhite(255, 255, 255);

// The largest question number a record's 16-bit `Number` holds.
constexpr int kLastNumber = std::numeric_limits<std::int16_t>::max();

void Paint(QWidget* box, const QColor& colour) {
    // The Base role is the text box's background.
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
}

QLabel* MakeLabel(QWidget* parent, const char* name, const char* caption) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(name);
    return label;
}

// The big letters beside the question, the choices and the explanation.
QLabel* MarkLetter(QWidget* parent, const char* name, const char* letter, QWidget* buddy) {
    // A single letter in large bold type, linked to the box it stands beside.
    QLabel* label = MakeLabel(parent, name, letter);
    QFont font = label->font();
    font.setPointSize(24);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    label->setBuddy(buddy);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(name);
    // Not auto-default, so focus on a button does not make it the default one.
    button->setAutoDefault(false);
    return button;
}

ui::LimitedTextEdit* TextBox(QWidget* parent, const QString& name, const QString& accessibleName) {
    auto* box = new ui::LimitedTextEdit(parent);
    box->setObjectName(name);
    box->setAccessibleName(accessibleName);
    return box;
}

// The box's text in the form the test file keeps, through ui::ToFileText.
std::string FileText(const ui::LimitedTextEdit* box) { return ui::ToFileText(box->toPlainText()); }

}  // namespace

FrmTestBuild::FrmTestBuild(SharedTest test, QWidget* parent)
    : QWidget(parent), test_(test ? std::move(test) : std::make_shared<OpenTest>()), testPath_(test_->Path) {
    setObjectName("frmTestBuild");
    // A fixed-size window that can be minimised and closed but not maximised (the
    // frame takes these hints for the child window it makes).
    setWindowFlags(windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    // The path is added to the title by openEditor.
    setWindowTitle("Building ");
    buildControls();
    // The limits are set before any text goes in, and the form starts as question 1, true/false.
    refreshFieldLimits();
    applyTrueFalse();
    showNumber(1);
}

// The controls are made in the order the Tab key visits them.
void FrmTestBuild::buildControls() {
    // A fixed size; every control below is placed at a fixed position.
    setFixedSize(Px(9120), Px(7080));

    kindLabel_ = MakeLabel(this, "Label1", "Question style");
    kindLabel_->setGeometry(Px(120), Px(120), Px(1500), Px(375));
    kindGroup_ = new QButtonGroup(this);
    kindGroup_->setExclusive(true);
    // kindClicked casts a button's id straight to QuestionKind, so the order here (0 True/False, 1
    // Typed, 2 Multiple Choice) must follow the enum's values.
    const char* kindCaptions[3] = {"True/False", "Typed Answer", "Multiple Choice"};
    const int kindLeft[3] = {1680, 3240, 4800};
    for (int i = 0; i < 3; ++i) {
        auto* button = MakeButton(this, "", kindCaptions[i]);
        button->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        button->setCheckable(true);
        button->setGeometry(Px(kindLeft[i]), Px(120), Px(1500), Px(375));
        kindGroup_->addButton(button, i);
        kindButtons_[i] = button;
    }
    connect(kindGroup_, &QButtonGroup::idClicked, this, &FrmTestBuild::kindClicked);

    questionBox_ = TextBox(this, "txtQuestion", "Question");
    questionBox_->setGeometry(Px(960), Px(660), Px(8040), Px(1140));
    questionLetter_ = MarkLetter(this, "Label3", "Q", questionBox_);
    questionLetter_->setGeometry(Px(120), Px(660), Px(720), Px(720));
    numberLabel_ = MakeLabel(this, "lblQuestionNumber", "");
    numberLabel_->setAlignment(Qt::AlignCenter);
    numberLabel_->setGeometry(Px(120), Px(1440), Px(720), Px(300));

    buildChoiceRows();

    explanationBox_ = TextBox(this, "txtExplain", "Explanation");
    explanationBox_->setGeometry(Px(960), Px(4980), Px(8040), Px(1140));
    explanationLabel_ = MakeLabel(this, "Label9", "Explanation");
    explanationLabel_->setBuddy(explanationBox_);
    explanationLabel_->setGeometry(Px(960), Px(4680), Px(3000), Px(255));
    explanationLetter_ = MarkLetter(this, "Label2_1", "E", explanationBox_);
    explanationLetter_->setGeometry(Px(120), Px(4980), Px(720), Px(720));

    buildMoveButtons();
}

void FrmTestBuild::buildChoiceRows() {
    markGroup_ = new QButtonGroup(this);
    markGroup_->setExclusive(true);
    for (int i = 0; i < 5; ++i) {
        // The five rows are 540 apart, starting at 1920.
        const int top = 1920 + i * 540;
        choiceBoxes_[i] = TextBox(this, QStringLiteral("txtChoice%1").arg(i + 1),
                                  QStringLiteral("Choice %1").arg(i + 1));
        choiceBoxes_[i]->setGeometry(Px(960), Px(top), Px(6600), Px(480));
        auto* mark = MakeButton(this, "", "< Correct");
        mark->setObjectName(QStringLiteral("Option%1").arg(i + 4));
        mark->setAccessibleName(QStringLiteral("Choice %1 is correct").arg(i + 1));
        mark->setCheckable(true);
        mark->setGeometry(Px(7680), Px(top), Px(1320), Px(480));
        // The id is the choice index that shownValues stores as the correct one.
        markGroup_->addButton(mark, i);
        markButtons_[i] = mark;
    }
    connect(markGroup_, &QButtonGroup::idClicked, this, &FrmTestBuild::markCorrect);
    choicesLetter_ = MarkLetter(this, "Label2_0", "A", choiceBoxes_[0]);
    choicesLetter_->setGeometry(Px(120), Px(1920), Px(720), Px(720));
}

void FrmTestBuild::buildMoveButtons() {
    // The navigation buttons share one row.
    const int top = 6360, height = 480;
    firstButton_ = MakeButton(this, "Command7", "<<");
    firstButton_->setToolTip("Go to first question");
    firstButton_->setAccessibleName("First question");
    firstButton_->setGeometry(Px(960), Px(top), Px(540), Px(height));
    backButton_ = MakeButton(this, "Command3", "< Back");
    backButton_->setGeometry(Px(1560), Px(top), Px(960), Px(height));
    counterLabel_ = MakeLabel(this, "Label11", "");
    counterLabel_->setAlignment(Qt::AlignCenter);
    counterLabel_->setGeometry(Px(2580), Px(top), Px(1440), Px(height));
    nextButton_ = MakeButton(this, "Command1", "Next >");
    nextButton_->setGeometry(Px(4080), Px(top), Px(960), Px(height));
    lastButton_ = MakeButton(this, "Command8", ">>");
    lastButton_->setToolTip("go to last question");
    lastButton_->setAccessibleName("Last question");
    lastButton_->setGeometry(Px(5100), Px(top), Px(540), Px(height));
    saveButton_ = MakeButton(this, "Command4", "Save");
    saveButton_->setGeometry(Px(5820), Px(top), Px(960), Px(height));
    deleteButton_ = MakeButton(this, "cmdDelete", "De&lete");
    deleteButton_->setToolTip("Delete this question");
    deleteButton_->setAccessibleName("Delete this question");
    deleteButton_->setGeometry(Px(6840), Px(top), Px(1080), Px(height));
    doneButton_ = MakeButton(this, "Command2", "&Done");
    doneButton_->setGeometry(Px(8040), Px(top), Px(960), Px(height));

    // Record 2 holds question 1, so "<<" goes to the first question.
    connect(firstButton_, &QPushButton::clicked, this, [this] { returnTo(2); });
    // Record shown_ holds the question before the shown one: from question 4, in record 5, Back
    // reads record 4, which is question 3.
    connect(backButton_, &QPushButton::clicked, this, [this] { returnTo(shown_); });
    connect(nextButton_, &QPushButton::clicked, this, &FrmTestBuild::nextQuestion);
    connect(lastButton_, &QPushButton::clicked, this, &FrmTestBuild::lastQuestion);
    connect(saveButton_, &QPushButton::clicked, this, &FrmTestBuild::saveShown);
    connect(deleteButton_, &QPushButton::clicked, this, &FrmTestBuild::deleteShownQuestion);
    connect(doneButton_, &QPushButton::clicked, this, &QWidget::close);
}

// ---- Opening and closing ----

void FrmTestBuild::openEditor() {
    // Inside the frame the child window is centred in the frame's area.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        ui::CenterForm(sub);
    else if (isWindow())
        ui::CenterForm(this);

    // Starts again on a blank true/false question 1 with record_ emptied.
    setWindowTitle("Building " + ui::FromPath(testPath_));
    record_ = TestRecord{};
    showNumber(1);
    updateCounter();
    applyTrueFalse();
    refreshFieldLimits();
    // When any question is stored (more records than the header), question 1 is read in; otherwise
    // the blank question 1 stays.
    if (recordCount() > 1) loadQuestion(2);
    questionBox_->setFocus();
}

// closeEvent asks this view to close first.
void FrmTestBuild::setPropertiesView(QWidget* view) { propertiesView_ = view; }

void FrmTestBuild::closeEvent(QCloseEvent* event) {
    // The properties view may ask to save its settings; Cancel keeps the test open.
    if (propertiesView_ && !propertiesView_->close()) {
        event->ignore();
        return;
    }
    // testClosed is sent only after the properties view has agreed to close.
    emit testClosed(testPath_);
    QWidget::closeEvent(event);
}

void FrmTestBuild::refreshFieldLimits() {
    // Each limit comes from the size of its record field through KeptLength, which also depends on
    // whether encryption is active.
    questionBox_->setMaxLength(KeptLength(sizeof(TestRecord::Question), encrypted()));
    for (ui::LimitedTextEdit* box : choiceBoxes_)
        box->setMaxLength(KeptLength(sizeof(TestRecord::Choice1), encrypted()));
    explanationBox_->setMaxLength(KeptLength(sizeof(TestRecord::Explanation), encrypted()));
}

bool FrmTestBuild::encrypted() const { return test_->EncryptionActive; }

// ---- Operations ----

QuestionValues FrmTestBuild::shownValues() const {
    QuestionValues values;
    // With the first button checked, kind keeps the value QuestionValues starts with.
    if (kindButtons_[1]->isChecked())
        values.kind = QuestionKind::Typed;
    else if (kindButtons_[2]->isChecked())
        values.kind = QuestionKind::MultipleChoice;
    values.question = FileText(questionBox_);
    for (int i = 0; i < 5; ++i) values.choices[i] = FileText(choiceBoxes_[i]);
    // checkedId is -1 when no mark is checked, and that is stored as choice 0.
    values.correct = std::max(0, markGroup_->checkedId());
    values.explanation = FileText(explanationBox_);
    // shown_ is clamped into 0..32767 before it is narrowed to 16 bits, so 40000 would be stored
    // as 32767.
    values.number = static_cast<std::int16_t>(std::clamp(shown_, 0, kLastNumber));
    return values;
}

bool FrmTestBuild::saveQuestion(long record) {
    // StoreQuestion fills record_ from the shown values, and the whole record is then written at
    // its place in the file.
    StoreQuestion(shownValues(), encrypted(), &record_);
    const IoStatus status = WriteTestRecord(testPath_, record, record_);
    if (status) return true;
    // The shown texts stay as typed, so that a second Save can store them.
    const std::string part = "question " + std::to_string(record - 1);
    ui::services().dialogs->message(this, QString::fromLatin1(SaveFailureMessage(status, part)));
    return false;
}

void FrmTestBuild::loadQuestion(long record) {
    if (record < 2) return;  // record 1 is the header
    // Capped at 32768, the record of the last number, 32767.
    record = std::min<long>(record, kLastNumber + 1L);
    // A record that cannot be read, or lies past the end of a file cut short, reads
    // as zero bytes: its fields show empty.
    ReadTestRecord(testPath_, record, &record_);
    // values starts from what is shown, so a kind or correct choice that is not recognised leaves
    // the shown kind and mark as they were.
    QuestionValues values = shownValues();
    const LoadOutcome outcome = LoadQuestionValues(record_, encrypted(), &values);

    // The number is the record's place. A damaged `Number` would otherwise send the
    // next save over the header or far past the end of the file.
    showNumber(static_cast<int>(record - 1));
    updateCounter();
    explanationBox_->setPlainText(ui::FromFileText(values.explanation));
    // applyKind comes before the choice texts because it clears them, and applyTrueFalse writes
    // TRUE and FALSE. markCorrect comes after it because each kind change also marks choice 1.
    if (outcome.kindRecognized) applyKind(values.kind);
    for (int i = 0; i < 5; ++i) choiceBoxes_[i]->setPlainText(ui::FromFileText(values.choices[i]));
    if (outcome.correctFound) markCorrect(values.correct);
    questionBox_->setPlainText(ui::FromFileText(values.question));
    refreshFieldLimits();
}

void FrmTestBuild::resetChoices() {
    // Shows, enables and empties all five rows; the checked mark is left as it is.
    for (int i = 0; i < 5; ++i) {
        markButtons_[i]->setEnabled(true);
        markButtons_[i]->setVisible(true);
        choiceBoxes_[i]->setReadOnly(false);
        choiceBoxes_[i]->setEnabled(true);
        choiceBoxes_[i]->clear();
        choiceBoxes_[i]->setVisible(true);
    }
}

void FrmTestBuild::clearQuestion() {
    // Empties the texts only; the kind and the mark stay.
    questionBox_->clear();
    for (ui::LimitedTextEdit* box : choiceBoxes_) box->clear();
    explanationBox_->clear();
}

void FrmTestBuild::clearHighlights() {
    for (ui::LimitedTextEdit* box : choiceBoxes_) Paint(box, kWhite);
}

void FrmTestBuild::updateCounter() {
    // Stored questions are the records less the header, with 0 when there are none, so the label
    // reads for example "3 of 5". The number label must be set before this runs.
    const long stored = std::max(0L, recordCount() - 1);
    counterLabel_->setText(numberLabel_->text() + " of " + QString::number(stored));
}

void FrmTestBuild::markCorrect(int choice) {
    // An index outside 0..4 is ignored. Only the chosen box is painted green, after all the others
    // are painted white.
    if (choice < 0 || choice >= 5) return;
    markButtons_[choice]->setChecked(true);
    clearHighlights();
    Paint(choiceBoxes_[choice], kLightGreen);
}

void FrmTestBuild::applyKind(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::TrueFalse: applyTrueFalse(); break;
    case QuestionKind::Typed: applyTyped(); break;
    case QuestionKind::MultipleChoice: applyMultipleChoice(); break;
    }
}

void FrmTestBuild::applyTrueFalse() {
    resetChoices();
    kindButtons_[0]->setChecked(true);
    kind_ = QuestionKind::TrueFalse;
    markCorrect(0);
    // Rows 3 to 5 are hidden and disabled, and rows 1 and 2 hold the fixed, read-only TRUE and
    // FALSE, with TRUE marked correct until a load says otherwise.
    for (int i = 2; i < 5; ++i) {
        for (QWidget* w :
             {static_cast<QWidget*>(choiceBoxes_[i]), static_cast<QWidget*>(markButtons_[i])}) {
            w->setEnabled(false);
            w->setVisible(false);
        }
    }
    choiceBoxes_[0]->setPlainText("TRUE");
    choiceBoxes_[1]->setPlainText("FALSE");
    choiceBoxes_[0]->setReadOnly(true);
    choiceBoxes_[1]->setReadOnly(true);
}

void FrmTestBuild::applyTyped() {
    resetChoices();
    markCorrect(0);
    // Only the first box, the typed answer, stays visible, and it is always the correct one.
    for (int i = 1; i < 5; ++i) {
        choiceBoxes_[i]->setVisible(false);
        markButtons_[i]->setVisible(false);
    }
    choiceBoxes_[0]->clear();
    markButtons_[0]->setChecked(true);
    kindButtons_[1]->setChecked(true);
    kind_ = QuestionKind::Typed;
}

void FrmTestBuild::applyMultipleChoice() {
    // All five rows are shown and empty, and the mark stays where it was.
    resetChoices();
    kindButtons_[2]->setChecked(true);
    kind_ = QuestionKind::MultipleChoice;
}

// ---- Events ----

// Choosing the kind already shown keeps what is typed.
void FrmTestBuild::kindClicked(int id) {
    const auto kind = static_cast<QuestionKind>(id);
    // The id maps to the kind through the button order set in buildControls.
    if (kind != kind_) applyKind(kind);
}

void FrmTestBuild::saveShown() {
    // The counter is updated because saving a new question makes the file longer.
    if (saveQuestion(shown_ + 1)) updateCounter();
}

bool FrmTestBuild::saveAndAdvance() {
    // On failure nothing moves. On success the number goes up by one and the boxes are emptied,
    // while the kind buttons and the mark stay.
    if (!saveQuestion(shown_ + 1)) return false;
    showNumber(shown_ + 1);
    updateCounter();
    resetChoices();
    clearQuestion();
    return true;
}

void FrmTestBuild::nextQuestion() {
    if (isBlankNewQuestion()) {  // nothing to store, and no question after it
        questionBox_->setFocus();
        return;
    }
    // At 32767 the question is saved in place, because the number after it cannot be stored.
    if (shown_ >= kLastNumber) {  // no number left for another question
        saveShown();
        return;
    }
    if (!saveAndAdvance()) return;
    // A stored question with the new number is read in.
    if (shown_ + 1 <= recordCount())
        loadQuestion(shown_ + 1);
    else
        applyMultipleChoice();  // a new question keeps the previous correct mark
    questionBox_->setFocus();
}

void FrmTestBuild::lastQuestion() {
    if (isBlankNewQuestion()) {
        // The blank question is left unstored; the last stored one is shown.
        if (const long count = recordCount(); count > 1) {
            resetChoices();
            clearQuestion();
            loadQuestion(count);
        }
        questionBox_->setFocus();
        return;
    }
    // The last record is read after the save, and it may be the question just saved: with 3 stored
    // and a new question 4 shown, the save writes record 5 and record 5 is read back.
    if (!saveAndAdvance()) return;
    loadQuestion(recordCount());
    questionBox_->setFocus();
}

void FrmTestBuild::returnTo(long record) {
    // Question 1 or a lower number has no question before it, so nothing happens.
    if (shown_ <= 1) return;
    // A blank new question is dropped without a save; when a save fails, the shown question stays
    // as typed.
    if (!isBlankNewQuestion() && !saveQuestion(shown_ + 1)) return;
    resetChoices();
    clearQuestion();
    loadQuestion(record);
    questionBox_->setFocus();
}

void FrmTestBuild::deleteShownQuestion() {
    const int n = shown_;
    if (!ui::services().dialogs->askYesNo(this, QStringLiteral("Delete question %1?").arg(n))) return;
    const std::string part = "question " + std::to_string(n);
    // Whether the shown question is stored must be known for sure: a test that cannot
    // be examined now is left alone, and so are the texts shown.
    long stored = 0;
    if (const IoStatus counted = CountUsableTestRecords(testPath_, &stored); !counted) {
        ui::services().dialogs->message(this, QString::fromLatin1(SaveFailureMessage(counted, part)));
        return;
    }
    // Question n is in the file only when record n + 1 exists. With a header and three questions,
    // question 3 is deleted from the file, while a new, unsaved question 4 only has its boxes
    // emptied.
    if (n + 1 <= stored) {
        const IoStatus status = DeleteTestQuestion(testPath_, n);
        if (!status) {
            ui::services().dialogs->message(this, QString::fromLatin1(SaveFailureMessage(status, part)));
            return;
        }
        // The question was deleted, but the write may not have reached the disk, and the user is
        // told so.
        if (status.unflushed)
            ui::services().dialogs->message(
                this, QString::fromLatin1(UnflushedWarning("Question " + std::to_string(n) + " was deleted")));
    }
    resetChoices();
    clearQuestion();
    // Counted again after the delete, which has shortened the file by one record.
    const long count = recordCount();
    if (n + 1 <= count)
        loadQuestion(n + 1);  // the question that moved up into its place
    else if (count > 1)
        loadQuestion(count);
    else
        showFirstNewQuestion();
    questionBox_->setFocus();
}

// ---- State ----

void FrmTestBuild::showFirstNewQuestion() {
    // Used when the delete leaves no question stored.
    record_ = TestRecord{};
    showNumber(1);
    updateCounter();
    applyTrueFalse();
}

bool FrmTestBuild::isBlankNewQuestion() const {
    // Blank means no question, explanation or visible choice text. The true/false choices are
    // fixed text and are not counted, and hidden boxes are skipped.
    if (!questionBox_->toPlainText().isEmpty() || !explanationBox_->toPlainText().isEmpty())
        return false;
    if (!kindButtons_[0]->isChecked())
        for (const ui::LimitedTextEdit* box : choiceBoxes_)
            if (!box->isHidden() && !box->toPlainText().isEmpty()) return false;
    // A stored question is never blank new, even with empty boxes.
    return shown_ + 1 > recordCount();  // not stored yet
}

long FrmTestBuild::recordCount() const {
    long count = 0;  // a file that cannot be examined counts as empty
    // The file is examined on each call, so the count follows every save and delete.
    CountUsableTestRecords(testPath_, &count);
    return count;
}

void FrmTestBuild::showNumber(int n) {
    // shown_ and the number label change together; updateCounter reads the label, so it must run
    // after this.
    shown_ = n;
    numberLabel_->setText(QString::number(n));
}

}  // namespace quorvel::builder
