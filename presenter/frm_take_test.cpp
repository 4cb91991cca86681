/*
 * Runs one attempt at a test as a modal dialog, with run_ holding the attempt's counts, clock and
 * state. The constructor builds the controls and applies the test's settings. The first show
 * queues startRun, which reads the header, shows the intro and instructions while the window is
 * hidden, sets the question count, starts the one-second clock and calls updateScore. updateScore
 * shows the next question or calls finishTest. nextStep judges the selected answer, records it,
 * shows any feedback and calls updateScore again. Every window opened during the run goes through
 * whileModal, which counts open windows in modalDepth_. A time limit reached while one is open is
 * stored in timeUpPending_ and handled by settleTimeUp once it closes. finishTest logs the score
 * and the answers and shows the report, and endRun then closes the dialog.
 */
#include "frm_take_test.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <optional>

#include "artwork.h"
#include "date_texts.h"
#include "detailed_feedback_dialog.h"
#include "field_cipher.h"
#include "frm_instructions.h"
#include "frm_num_of_q.h"
#include "frm_score.h"
#include "intro_screen.h"
#include "paths.h"
#include "question.h"
#include "question_print.h"
#include "services.h"
#include "text_conversion.h"
#include "twips.h"
#include "verdict_dialog.h"
#include "window_decoration.h"
#include "window_placement.h"

namespace quorvel::presenter {

namespace {

using ui::Px;

// Colours shared by the Q and A marks, the answer buttons and the running score bar.
const QColor kLightYellow(255, 255, 128);
const QColor kDarkRed(192, 0, 0);
const QColor kButtonYellow(255, 255, 192);
// Maps an answer row index to its letter: 0 is A and 4 is E.
const char* const kPositions = "ABCDE";

// A label that selects its answer button when clicked.
class ChoiceLabel : public QLabel {
public:
    // The callback runs before the base handler, and only for the left button.
    ChoiceLabel(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent), onClick_(std::move(onClick)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The callback decides whether the click selects anything; the label itself never does.
        if (event->button() == Qt::LeftButton) onClick_();
        QLabel::mousePressEvent(event);
    }

private:
    std::function<void()> onClick_;
};

// Makes one of the two large serif letters, light yellow on dark red, at the left of the question
// and answers. Its accessible name comes from the letter.
QLabel* MarkLabel(QWidget* parent, const char* name, const char* text) {
    auto* mark = new QLabel(text, parent);
    mark->setObjectName(name);
    QFont font("Times New Roman");
    font.setStyleHint(QFont::Serif);
    font.setPointSize(48);
    font.setBold(true);
    mark->setFont(font);
    mark->setAlignment(Qt::AlignCenter);
    mark->setAutoFillBackground(true);
    QPalette p = mark->palette();
    p.setColor(QPalette::Window, kDarkRed);
    p.setColor(QPalette::WindowText, kLightYellow);
    mark->setPalette(p);
    mark->setAccessibleName(QString::fromLatin1(text) == "Q" ? "Question" : "Answer");
    return mark;
}

QString FromStd(const std::string& fileText) { return ui::FromFileText(fileText); }

}  // namespace

// record_ starts as the test's header record. readRecord later replaces it with each question's
// record.
FrmTakeTest::FrmTakeTest(OpenTest test, bool playSounds, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      test_(std::move(test)),
      record_(test_.Header),
      playSounds_(playSounds) {
    setObjectName("frmTakeTest");
    setWindowTitle("Taking Test >> ");
    setModal(true);
    buildControls();

    // The window loads: its buttons follow the test's settings.
    const TestSettings& s = test_.Settings;
    // The tiled background is set before the settings are applied, so disabled buttons draw over
    // it.
    ui::SetTiledBackground(this, ui::TextureTile());
    if (!s.AllowPrint) printButton_->setEnabled(false);
    if (!s.AllowExit) exitButton_->setEnabled(false);
    // Without the running score its frame stays, empty.
    if (!s.AllowViewRealTimeScore) {
        scoreBar_->hide();
        scoreLabel_->hide();
    }
}

FrmTakeTest::~FrmTakeTest() = default;

void FrmTakeTest::buildControls() {
    setFixedSize(Px(9600), Px(7500));

    counterLabel_ = new QLabel(this);
    counterLabel_->setObjectName("Label1");
    counterLabel_->setGeometry(Px(180), Px(120), Px(3000), Px(300));
    counterLabel_->setAccessibleName("Question number");

    elapsedLabel_ = new QLabel("Elapsed Time: ", this);
    elapsedLabel_->setObjectName("lblElapsedTime");
    elapsedLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    elapsedLabel_->setGeometry(Px(5400), Px(120), Px(4020), Px(300));

    questionMark_ = MarkLabel(this, "Label4", "Q");
    questionMark_->setGeometry(Px(180), Px(540), Px(960), Px(960));

    questionBox_ = new QLabel(this);
    questionBox_->setObjectName("Label3");
    questionBox_->setAutoFillBackground(true);
    QPalette white = questionBox_->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    questionBox_->setPalette(white);
    questionBox_->setFrameShape(QFrame::Box);
    questionBox_->setGeometry(Px(1260), Px(540), Px(6540), Px(1950));

    // The question text sits inside questionBox_, 60 twips in from each side: 1320 − 1260 = 60,
    // and 6540 − 6420 = 120 split over two sides. The box provides the frame and the label
    // provides selectable, focusable text.
    questionLabel_ = new QLabel(this);
    questionLabel_->setObjectName("lblQuestion");
    questionLabel_->setWordWrap(true);
    questionLabel_->setTextFormat(Qt::PlainText);
    questionLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    questionLabel_->setAutoFillBackground(true);
    questionLabel_->setPalette(white);
    QFont questionFont = questionLabel_->font();
    questionFont.setPointSize(11);
    questionLabel_->setFont(questionFont);
    questionLabel_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    questionLabel_->setFocusPolicy(Qt::StrongFocus);
    questionLabel_->setAccessibleName("Question");
    questionLabel_->setGeometry(Px(1320), Px(600), Px(6420), Px(1830));

    answerMark_ = MarkLabel(this, "Label5", "A");
    answerMark_->setGeometry(Px(180), Px(2670), Px(960), Px(960));

    answersFrame_ = new QFrame(this);
    answersFrame_->setObjectName("Shape2");
    answersFrame_->setFrameShape(QFrame::Box);
    answersFrame_->setGeometry(Px(1260), Px(2670), Px(6540), Px(3060));

    answerGroup_ = new QButtonGroup(this);
    // Five answer rows, 585 twips apart. Row i's button top is 2760 + 585·i, so row 4 sits at
    // 5100–5580, inside the answer frame that ends at 2670 + 3060 = 5730.
    for (int i = 0; i < 5; ++i) {
        const QString letter(QChar(kPositions[i]));
        auto* button = new QPushButton(">", this);
        button->setObjectName("answer" + letter);
        button->setCheckable(true);
        button->setAutoDefault(false);
        button->setAutoFillBackground(true);
        button->setStyleSheet(QString("QPushButton { background-color: rgb(%1,%2,%3); border: 1px solid gray; }"
                                      "QPushButton:checked { background-color: rgb(%4,%5,%6); color: white;"
                                      " border: 2px inset black; }")
                                  .arg(kButtonYellow.red()).arg(kButtonYellow.green()).arg(kButtonYellow.blue())
                                  .arg(kDarkRed.red()).arg(kDarkRed.green()).arg(kDarkRed.blue()));
        button->setGeometry(Px(1380), Px(2760 + i * 585), Px(480), Px(480));
        button->setAccessibleName("Answer " + letter);
        // The group id equals the row index, so a row's index and its button stay the same.
        answerGroup_->addButton(button, i);
        answerButtons_[i] = button;

        // The text beside a hidden button (a blank choice) selects nothing.
        auto* label = new ChoiceLabel(this, [this, i] {
            if (!answerButtons_[i]->isHidden()) selectAnswer(i);
        });
        label->setObjectName("label" + letter);
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        label->setGeometry(Px(1980), Px(2730 + i * 585), Px(5700), Px(555));
        label->setTextFormat(Qt::PlainText);
        label->setFont(questionFont);
        choiceLabels_[i] = label;
    }
    // Exclusive, so checking one button unchecks the rest. selectAnswer(-1) lifts this briefly to
    // clear them all.
    answerGroup_->setExclusive(true);

    answerEdit_ = new QLineEdit(this);
    answerEdit_->setObjectName("txtANswer");
    // The typed answer field overlaps the first choice row. It is shown only for typed questions,
    // when that row's label is hidden.
    answerEdit_->setGeometry(Px(1980), Px(2790), Px(5700), Px(420));
    answerEdit_->setAccessibleName("Your answer");
    answerEdit_->hide();

    nextButton_ = new QPushButton("&Next", this);
    nextButton_->setObjectName("Command1");
    nextButton_->setDefault(true);
    nextButton_->setGeometry(Px(8040), Px(540), Px(1380), Px(5190));

    scoreLabel_ = new QLabel("Score: ", this);
    scoreLabel_->setObjectName("lblScore");
    scoreLabel_->setAlignment(Qt::AlignCenter);
    scoreLabel_->setGeometry(Px(1830), Px(5850), Px(5925), Px(300));

    scoreFrame_ = new QFrame(this);
    scoreFrame_->setObjectName("Shape1");
    scoreFrame_->setFrameShape(QFrame::Box);
    scoreFrame_->setGeometry(Px(1830), Px(6180), Px(5925), Px(390));

    scoreBar_ = new QLabel(scoreFrame_);
    scoreBar_->setObjectName("scoreBar");
    scoreBar_->setAutoFillBackground(true);
    scoreBar_->setStyleSheet(QString("background-color: rgb(%1,%2,%3); border: 1px solid rgb(%4,%5,%6);")
                                 .arg(kLightYellow.red()).arg(kLightYellow.green()).arg(kLightYellow.blue())
                                 .arg(kDarkRed.red()).arg(kDarkRed.green()).arg(kDarkRed.blue()));
    // The running score bar starts with zero width. updateScore sets its width from the score.
    scoreBar_->setGeometry(Px(30), Px(45), 0, Px(300));
    scoreBar_->setAccessibleName("Score bar");

    printButton_ = new QPushButton("&Print Question", this);
    printButton_->setObjectName("Command3");
    printButton_->setAutoDefault(false);
    printButton_->setGeometry(Px(180), Px(6780), Px(2100), Px(480));

    exitButton_ = new QPushButton("E&xit Test", this);
    exitButton_->setObjectName("Command2");
    exitButton_->setAutoDefault(false);
    exitButton_->setGeometry(Px(7320), Px(6780), Px(2100), Px(480));

    // Keyboard order: question, answers, typed answer, Next, Print, Exit.
    QWidget* order[] = {questionLabel_, answerButtons_[0], answerButtons_[1], answerButtons_[2],
                        answerButtons_[3], answerButtons_[4], answerEdit_, nextButton_,
                        printButton_, exitButton_};
    // Links each control to the next, nine pairs for ten controls, giving the order listed above.
    for (int i = 0; i + 1 < 10; ++i) setTabOrder(order[i], order[i + 1]);

    // An interval of 0 keeps the ticker stopped until startRun sets one second. Setting 0 later
    // stops it again.
    clockTimer_ = ui::services().tickers->createTicker(this);
    clockTimer_->setObjectName("Timer1");
    clockTimer_->setInterval(0);

    connect(nextButton_, &QPushButton::clicked, this, &FrmTakeTest::nextStep);
    connect(exitButton_, &QPushButton::clicked, this, &FrmTakeTest::exitTest);
    connect(printButton_, &QPushButton::clicked, this, [this] { printQuestion(false); });
    connect(clockTimer_, &ui::Ticker::tick, this, &FrmTakeTest::onTick);
}

// ---- Window events ------------------------------------------------------------

void FrmTakeTest::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window becomes active: a run starts once the modal loop is running.
    if (!started_) QTimer::singleShot(0, this, &FrmTakeTest::startRun);
}

void FrmTakeTest::setVisible(bool visible) {
    // Hiding the window behind the intro and instructions screens must not end its
    // modal loop, as hiding a dialog would.
    if (!visible && hiddenForScreens_) {
        // QWidget::setVisible hides the window without going through QDialog. This keeps exec()
        // running while the screens are shown.
        QWidget::setVisible(false);
        return;
    }
    QDialog::setVisible(visible);
}

void FrmTakeTest::hideForScreens(bool hidden) {
    // The flag is set before hide(), because the setVisible override reads it during that call.
    hiddenForScreens_ = hidden;
    if (hidden) hide(); else show();
}

void FrmTakeTest::closeEvent(QCloseEvent* event) {
    // closing_ is set only by endRun, so a close that ends the run always goes through.
    if (closing_) {
        QDialog::closeEvent(event);
        return;
    }
    // The close box acts as "Exit Test" when leaving is allowed, and does nothing
    // otherwise, so no run is left without its rules.
    event->ignore();
    if (test_.Settings.AllowExit && !run_.Ended) exitTest();
}

// Escape leads here. It acts like Exit Test only while no window opened through whileModal is
// open.
void FrmTakeTest::reject() {
    if (closing_) {
        QDialog::reject();
        return;
    }
    if (test_.Settings.AllowExit && !run_.Ended && modalDepth_ == 0) exitTest();
}

void FrmTakeTest::keyPressEvent(QKeyEvent* event) {
    // Keys A to E (or 1 to 5) choose the answer at that position, and the arrow keys
    // move the choice, so a question can be answered without the mouse.
    const int key = event->key();
    // Examples: with B selected, Down checks C, D and E in turn and takes the first visible one.
    // With nothing selected, Down starts at A. With nothing selected, Up starts at index −2, finds
    // nothing and swallows the key.
    int index = -1;
    if (key >= Qt::Key_A && key <= Qt::Key_E) index = key - Qt::Key_A;
    if (key >= Qt::Key_1 && key <= Qt::Key_5) index = key - Qt::Key_1;
    if ((key == Qt::Key_Down || key == Qt::Key_Up) && !answerEdit_->isVisible()) {
        const int step = key == Qt::Key_Down ? 1 : -1;
        for (int i = selectedAnswer() + step; i >= 0 && i < 5; i += step) {
            if (answerButtons_[i]->isVisible()) {
                index = i;
                break;
            }
        }
        if (index < 0) return;
    }
    // Keys held with a modifier fall through to the base class, so Alt shortcuts such as Alt+X for
    // Exit Test still work. A typed question's field keeps its letters.
    if (index >= 0 && event->modifiers() == Qt::NoModifier && !answerEdit_->isVisible() &&
        answerButtons_[index]->isVisible()) {
        selectAnswer(index);
        answerButtons_[index]->setFocus();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmTakeTest::endRun() {
    // closing_ is set before done() so that close and reject pass through. hiddenForScreens_ is
    // cleared so the hide inside done() reaches QDialog::setVisible and ends the modal loop.
    run_.Ended = true;
    run_.Running = false;
    clockTimer_->setInterval(0);
    closing_ = true;
    hiddenForScreens_ = false;
    done(QDialog::Accepted);
}

// ---- The start of a run ---------------------------------------------------------

void FrmTakeTest::startRun() {
    if (started_ || run_.Running) return;
    started_ = true;
    const TestSettings& settings = test_.Settings;

    StartRun(run_);
    ui::CenterForm(this);
    // A failed header read has already ended the run through failRead.
    if (!readRecord(1)) return;
    TakeHeader(run_, record_, test_.Path);

    const QString testName = QString::fromStdString(run_.TestName);
    const QString owner =
        FromStd(Trim(DecryptField(FieldText(header::Owner(record_)), test_.EncryptionActive)));

    // The window is hidden without leaving its modal loop while the intro and instructions run
    // their own loops.
    hideForScreens(true);
    {
        // Each screen lives in its own scope, so it is destroyed before the next one is shown.
        IntroScreen intro(this);
        intro.fill(testName, owner, ui::FromPath(test_.TestsFolder));
        whileModal([&] { ui::ExecModal(&intro); });
    }
    if (settings.ShowInstructions) {
        // A missing or unreadable instructions file skips the screen.
        FrmInstructions instructions(this);
        if (instructions.loadInstructions(ui::FromPath(settings.InstructionsPath)))
            whileModal([&] { ui::ExecModal(&instructions); });
    }
    hideForScreens(false);
    resetQuestionView();

    long records = 0;
    // An unreadable test file ends the run here, before any question is asked.
    if (!CountTestRecords(test_.Path, &records)) {
        failRead();
        return;
    }
    run_.AvailableCount = AvailableQuestions(records);
    // The flags are sized from the question count plus two. For example, 10 available questions
    // give 12 flags.
    run_.DrawnRecords.assign(static_cast<std::size_t>(run_.AvailableCount) + 2, false);

    if (run_.AvailableCount == 0) {
        // A test with no questions shows a message and closes the dialog without logging a score.
        whileModal([&] { ui::services().dialogs->message(this, kNoQuestionsText); });
        endRun();
        return;
    }

    std::int32_t count = FixedQuestionCount(settings, run_.AvailableCount);
    // A negative fixed count means the settings leave the choice to the taker, who is asked
    // through FrmNumOfQ.
    if (count < 0) {
        FrmNumOfQ dialog(this);
        dialog.prepare(run_.AvailableCount);
        whileModal([&] { ui::ExecModal(&dialog); });
        count = CountFromChoice(dialog.choice(), run_.AvailableCount, dialog.customValue());
    }
    run_.QuestionCount = count;
    ResetDraws(run_);

    // The clock of the run counts from 0, whatever came before: the time limit does
    // not depend on the main window having been activated in between.
    run_.ElapsedSeconds = 0;
    clockTimer_->setInterval(1000);
    run_.ShownNumber = 1;
    // With nothing asked yet, updateScore shows the starting score and then the first question.
    updateScore();
}

// ---- Questions -------------------------------------------------------------------

bool FrmTakeTest::readRecord(long record) {
    // record_ is replaced only when the read succeeds. On failure the previous record stays and
    // the run is ended.
    TestRecord buffer{};
    if (!ReadTestRecord(test_.Path, record, &buffer)) {
        failRead();
        return false;
    }
    record_ = buffer;
    return true;
}

void FrmTakeTest::failRead() {
    // The test file went away or became unreadable: the run ends, nothing is logged.
    run_.Ended = true;
    clockTimer_->setInterval(0);
    ui::services().dialogs->message(this, QString::fromLatin1(kCannotOpenTest) + "\n" +
                                              ui::FromPath(test_.Path));
    endRun();
}

void FrmTakeTest::resetQuestionView() {
    // Every question starts with all five rows visible, their texts blank and nothing selected.
    // showNextQuestion then hides what the question's kind does not use.
    counterLabel_->show();
    questionLabel_->show();
    answerEdit_->hide();
    for (int i = 0; i < 5; ++i) {
        answerButtons_[i]->show();
        choiceLabels_[i]->show();
        setChoiceText(i, QString());
    }
    selectAnswer(-1);
    setWindowTitle("[Quorvel] - TEST: " + ui::FromPath(test_.Path) + "     NAME: " +
                   ui::FromPath(test_.TakerName));
}

void FrmTakeTest::setChoiceText(int index, const QString& text) {
    choiceLabels_[index]->setText(text);
    const QString letter(QChar(kPositions[index]));
    // For example, row 2 with the text " Paris " gets the name "Answer C: Paris". A blank row is
    // just "Answer C".
    answerButtons_[index]->setAccessibleName(text.trimmed().isEmpty() ? "Answer " + letter
                                                                : "Answer " + letter + ": " + text.trimmed());
}

void FrmTakeTest::showNextQuestion() {
    counterLabel_->setText(QString::fromStdString(CounterText(run_.ShownNumber, run_.QuestionCount)));
    // The first source gives random numbers for drawing records and choice orders. The second
    // gives the current second of the clock.
    const RunSources sources{[] { return ui::services().random->next(); },
                             [] { return ui::services().clock->now().time().second(); }};
    // DrawNextRecord sets run_.CurrentRecord, which is read straight after.
    DrawNextRecord(run_, test_.Settings, sources);
    if (!readRecord(run_.CurrentRecord)) return;
    resetQuestionView();

    questionLabel_->setText(
        FromStd(Trim(DecryptField(FieldText(record_.Question), test_.EncryptionActive))));

    const std::string kind = DecryptField(FieldText(record_.Kind), test_.EncryptionActive);
    const std::optional<QuestionKind> shown = DisplayedKind(kind);
    NoteShown(run_, RecordedKind(kind));
    displayedKind_ = shown;
    // Starts with the true/false numbering: TRUE is choice 1 and FALSE is choice 2. Multiple
    // choice replaces it with the shown order.
    shownChoices_ = {1, 2, 0, 0, 0};  // true/false: TRUE, FALSE
    // A kind the display does not know enters the TrueFalse case and breaks at once. All five rows
    // stay blank and visible, and row A gets focus.
    switch (shown.value_or(QuestionKind::TrueFalse)) {
    case QuestionKind::MultipleChoice: {
        run_.AnswerOrder = DrawChoiceOrder(test_.Settings, sources);
        const auto texts = LayOutChoices(record_, run_.AnswerOrder, test_.EncryptionActive);
        shownChoices_ = ShownChoiceNumbers(record_, run_.AnswerOrder, test_.EncryptionActive);
        for (int i = 0; i < 5; ++i) setChoiceText(i, FromStd(TrimRight(texts[i])));
        // Only rows C to E can be hidden. The first two rows always keep their buttons, even when
        // blank.
        for (int i = 4; i >= 2; --i)
            if (IsBlank(texts[i])) answerButtons_[i]->hide();
        break;
    }
    case QuestionKind::TrueFalse:
        if (!shown) break;  // a kind the display does not know: nothing is laid out
        for (int i = 2; i < 5; ++i) {
            choiceLabels_[i]->hide();
            answerButtons_[i]->hide();
        }
        setChoiceText(0, "TRUE");
        setChoiceText(1, "FALSE");
        break;
    case QuestionKind::Typed:
        for (int i = 0; i < 5; ++i) choiceLabels_[i]->hide();
        for (int i = 1; i < 5; ++i) answerButtons_[i]->hide();
        // For a typed question, button A is checked behind the field, so nextStep sees a selection
        // and takes the answer from the typed text.
        selectAnswer(0);
        answerEdit_->clear();
        answerEdit_->show();
        answerEdit_->setFocus();
        break;
    }
    if (shown != QuestionKind::Typed) answerButtons_[0]->setFocus();
}

int FrmTakeTest::selectedAnswer() const {
    for (int i = 0; i < 5; ++i)
        if (answerButtons_[i]->isChecked()) return i;
    return -1;
}

void FrmTakeTest::selectAnswer(int index) {
    if (index < 0) {
        // An exclusive group will not uncheck its checked button, so exclusivity is turned off to
        // clear all five.
        answerGroup_->setExclusive(false);
        for (QPushButton* b : answerButtons_) b->setChecked(false);
        answerGroup_->setExclusive(true);
        return;
    }
    answerButtons_[index]->setChecked(true);
}

// ---- Answering -------------------------------------------------------------------

void FrmTakeTest::nextStep() {
    if (run_.Ended || !run_.Running || run_.QuestionCount == 0) return;
    const int selected = selectedAnswer();
    if (selected < 0) {
        // The message may outlast the time limit. settleTimeUp then finishes the test instead of
        // leaving the question open.
        whileModal([&] { ui::services().dialogs->message(this, kSelectAnswerText); });
        settleTimeUp();
        return;
    }

    const std::string kind = DecryptField(FieldText(record_.Kind), test_.EncryptionActive);
    // GivenAnswerFor gets both the chosen row's text and the typed text; the record's kind decides
    // which counts.
    run_.GivenAnswer = GivenAnswerFor(ui::ToFileText(choiceLabels_[selected]->text()),
                                      ui::ToFileText(answerEdit_->text()), kind);
    const bool correct = ExpectedAnswer(record_, test_.EncryptionActive) == run_.GivenAnswer;
    if (correct) ++run_.CorrectCount;
    // Typed or unknown kinds are recorded as choice 0 with the typed text. Other kinds record the
    // chosen row's original choice number from shownChoices_ and its text.
    if (JudgedAsTyped(kind) || !displayedKind_ || displayedKind_ == QuestionKind::Typed)
        NoteAnswer(run_, 0, ui::ToFileText(answerEdit_->text()), correct);
    else
        NoteAnswer(run_, shownChoices_[static_cast<std::size_t>(selected)],
                   ui::ToFileText(choiceLabels_[selected]->text()), correct);

    const Feedback feedback = FeedbackFor(correct ? run_.OnCorrect : run_.OnIncorrect);
    if (feedback.window != FeedbackWindow::None) {
        // The sound plays only when a feedback window follows. Without feedback, only the
        // new-question sound plays.
        playSound(correct ? kCorrectSound : kWrongSound);
        if (feedback.window == FeedbackWindow::Small) {
            VerdictDialog verdict(this);
            verdict.showVerdict(correct);
            verdict.setAllowPrint(test_.Settings.AllowPrint);
            // Printing from a feedback window marks the answers on the printed question.
            connect(&verdict, &VerdictDialog::printRequested, this, [this] { printQuestion(true); });
            whileModal([&] { ui::ExecModal(&verdict); });
        } else {
            DetailedFeedback content;
            content.correct = correct;
            if (feedback.showHeading) content.heading = correct ? kCorrectHeading : kIncorrectHeading;
            if (feedback.showCount)
                content.countLine = QString::fromStdString(CorrectCountText(run_.CorrectCount));
            content.showExplanation = feedback.showExplanation;
            if (feedback.showExplanation)
                content.explanation = FromStd(
                    Trim(DecryptField(FieldText(record_.Explanation), test_.EncryptionActive)));
            content.showCorrectAnswer = feedback.showCorrectAnswer;
            if (feedback.showCorrectAnswer)
                content.correctAnswer = FromStd(
                    Trim(DecryptField(FieldText(record_.Answer), test_.EncryptionActive)));
            DetailedFeedbackDialog big(this);
            big.fill(content);
            big.setAllowPrint(test_.Settings.AllowPrint);
            connect(&big, &DetailedFeedbackDialog::printRequested, this, [this] { printQuestion(true); });
            whileModal([&] { ui::ExecModal(&big); });
        }
    }
    // The counter is advanced before updateScore, which draws the next question and shows the new
    // number.
    ++run_.ShownNumber;
    playSound(kNewQuestionSound);
    if (run_.Ended) return;
    updateScore();
}

void FrmTakeTest::updateScore() {
    // The score is worked out from the correct count and the chosen question count, not from the
    // number asked so far.
    const int score = ScoreFor(run_.CorrectCount, run_.QuestionCount);
    run_.ScorePercent = static_cast<float>(score);
    scoreLabel_->setText(QString::fromStdString(ScoreText(score)));
    scoreBar_->resize(Px(ScoreBarTwips(score)), scoreBar_->height());
    scoreBar_->setAccessibleDescription(scoreLabel_->text());

    if (settleTimeUp()) return;  // the time ran out while a window was open
    // The test finishes once every chosen question has been asked. Otherwise the next question is
    // drawn.
    if (run_.AskedCount == run_.QuestionCount)
        finishTest();
    else
        showNextQuestion();
}

void FrmTakeTest::recordAnswers(const QDateTime& finished) {
    // Every answer of the attempt, beside the score log; a failure is told like the
    // score log's and changes nothing else.
    const std::string path = AnswersPathFor(test_.TestsFolder, test_.TakerName);
    // Each answer line carries a unique attempt id, the finish time in the form
    // yyyy-MM-ddTHH:mm:ss, the taker and the test's file name.
    const std::vector<AnswerLine> lines =
        AttemptLines(run_, AttemptIdText(ui::services().random->uniqueNumber()),
                     finished.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")).toStdString(),
                     ui::FromPath(test_.TakerName).toStdString(), ui::FromPath(FileNameOf(test_.Path)).toStdString());
    // An attempt with no answer lines writes nothing.
    if (lines.empty()) return;
    if (!AppendAttempt(path, lines, test_.EncryptionActive)) {
        whileModal([&] {
            ui::services().dialogs->message(this, QString(kAnswersNotSavedText) + "\n" + ui::FromPath(path));
        });
    }
}

void FrmTakeTest::setPlaySounds(bool on) { playSounds_ = on; }

void FrmTakeTest::zeroElapsedSeconds() { run_.ElapsedSeconds = 0; }

void FrmTakeTest::playSound(const char* name) {
    if (!playSounds_) return;
    const std::string& folder = test_.TestsFolder;
    // The sound file is looked up in the tests folder ignoring case. If none is found, the plain
    // joined path is tried.
    const std::string path = FindFileIgnoringCase(folder, name).value_or(JoinPath(folder, name));
    ui::services().sound->play(ui::FromPath(path));
}

// ---- The clock and the end -------------------------------------------------------

void FrmTakeTest::whileModal(const std::function<void()>& show) {
    // While the depth is above zero, time-up is held back by onTick and settled after the window
    // closes.
    ++modalDepth_;
    show();
    --modalDepth_;
}

void FrmTakeTest::onTick() {
    if (run_.Ended) return;
    // Tick advances the elapsed seconds, and the label is refreshed from run_ after each tick.
    Tick(run_, run_.ElapsedSeconds);
    elapsedLabel_->setText(QString::fromStdString(ElapsedTimeText(run_)));
    if (!TimeIsUp(test_.Settings, run_.QuestionCount, run_.ElapsedSeconds)) return;
    clockTimer_->setInterval(0);  // the clock stops at the limit
    // A time-up while another window is open is held back. Ending the test under that window would
    // stack the report on top of it.
    if (modalDepth_ > 0) {
        timeUpPending_ = true;  // acted on when the open window closes
        return;
    }
    timeUp();
}

bool FrmTakeTest::settleTimeUp() {
    // Returns whether the run is over. With nothing pending, or with a window still open, it only
    // reports run_.Ended and keeps any pending time-up. Otherwise it handles the time-up and
    // returns true.
    if (!timeUpPending_ || run_.Ended || modalDepth_ > 0) return run_.Ended;
    timeUpPending_ = false;
    timeUp();
    return true;
}

void FrmTakeTest::timeUp() {
    if (run_.Ended) return;
    whileModal([&] { ui::services().dialogs->message(this, kTimeIsUpText); });
    finishTest();
}

void FrmTakeTest::finishTest() {
    if (run_.Ended) return;
    // Ended is set first, so a second call from time-up or the clock does nothing.
    run_.Ended = true;
    clockTimer_->setInterval(0);

    const int score = ScoreFor(run_.CorrectCount, run_.QuestionCount);
    run_.ScorePercent = static_cast<float>(score);
    run_.TestName = TestNameOf(test_.Path);
    const std::string logPath = LogPathFor(test_.TestsFolder, test_.TakerName);
    const QDateTime now = ui::services().clock->now();
    const IoStatus logged =
        LogFinishedRun(logPath, ui::ToFileText(QString::fromStdString(run_.TestName)), score,
                       run_.QuestionCount, ui::ToFileText(ui::ShortDateText(now)),
                       ui::ToFileText(ui::TimeText(now)));
    // A failed score log is reported, but the answers are still recorded and the report still
    // shown.
    if (!logged) {
        whileModal([&] {
            ui::services().dialogs->message(this, QString(kScoreNotSavedText) + "\n" + ui::FromPath(logPath));
        });
    }
    recordAnswers(now);
    // The final score is kept as a 16-bit integer for the report.
    run_.FinalScore = static_cast<std::int16_t>(score);

    if (test_.Settings.AllowEndScore) {
        FrmScore report(this);
        const QDateTime at = ui::services().clock->now();
        TestRecord header{};
        // The passing score defaults to 75 when the header cannot be read again. When it can,
        // record_ becomes the header.
        int passing = 75;
        if (ReadTestRecord(test_.Path, 1, &header)) {
            record_ = header;
            passing = PassingScoreOf(header);
        }
        report.fill(QString::fromStdString(TestNameOf(test_.Path)), ui::FromPath(test_.TakerName),
                    ReportDateText(at), ReportTimeText(at), MakeScoreReport(passing, run_.FinalScore));
        report.setAllowPrint(test_.Settings.AllowPrint);
        report.setPdfFolder(ui::FromPath(test_.TestsFolder));
        whileModal([&] { ui::ExecModal(&report); });
    }
    // The dialog closes whether or not the end-of-run report was shown.
    endRun();
}

void FrmTakeTest::exitTest() {
    if (run_.Ended || !test_.Settings.AllowExit) return;
    bool leave = false;
    whileModal([&] {
        leave = ui::services().dialogs->askYesNo(this, kConfirmExitText);
    });
    // The time may run out while the question is open. The run is then finished by time-up,
    // whatever the answer.
    if (settleTimeUp()) return;  // the time ran out first: the run was finished
    if (!leave) return;
    endRun();
}

// ---- Printing ----------------------------------------------------------------------

void FrmTakeTest::printQuestion(bool markAnswers) {
    // Collects what is on screen, plus the record's kind, answer and explanation, for
    // BuildQuestionPrint. markAnswers is true only when printing from a feedback window.
    if (!test_.Settings.AllowPrint) return;
    QuestionOnScreen shown;
    shown.testName = QString::fromStdString(TestNameOf(test_.Path));
    shown.counter = counterLabel_->text();
    shown.question = questionLabel_->text();
    for (int i = 0; i < 5; ++i) shown.choices[i] = choiceLabels_[i]->text();
    shown.selected = selectedAnswer();
    shown.typedAnswer = answerEdit_->text();
    shown.kind = FromStd(DecryptField(FieldText(record_.Kind), test_.EncryptionActive));
    shown.correctAnswer =
        FromStd(Trim(DecryptField(FieldText(record_.Answer), test_.EncryptionActive)));
    shown.explanation =
        FromStd(Trim(DecryptField(FieldText(record_.Explanation), test_.EncryptionActive)));
    const ui::PrintJob job = BuildQuestionPrint(shown, markAnswers);
    whileModal([&] { ui::services().printer->printJob(this, job, ui::FromPath(test_.TestsFolder)); });
    // Printing from a feedback window leaves settling to updateScore. The feedback window is still
    // open there, so settling would do nothing.
    if (!markAnswers) settleTimeUp();
}

}  // namespace quorvel::presenter
