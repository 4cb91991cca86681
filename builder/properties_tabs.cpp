/*
 * Builds the five tabs of the properties view out of Qt widgets and moves a test's settings
 * between those widgets and a PropertiesValues. Each tab's constructor creates its controls, lays
 * them out and connects their signals. showValues fills the controls from the values, readValues
 * writes them back, and focusOrder lists the controls for keyboard order. A number chosen with a
 * scroll bar is shown in a bordered label that the bar's valueChanged keeps current, and a check
 * box that gates other controls enables them through updateEnabled after each toggle and each
 * show. Texts cross between file text and Qt strings through FromFileText and ToFileText.
 */
#include "properties_tabs.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "controls.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

namespace {

// A label of explanatory text that wraps within its tab.
QLabel* Note(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// A bordered label that shows a number beside its scroll bar.
QLabel* NumberBox(const QString& name, const QString& text, QWidget* parent) {
    auto* box = new QLabel(text, parent);
    box->setObjectName(name);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setAlignment(Qt::AlignCenter);
    // The fixed size gives every number box the same width and height; the passing score box
    // widens itself afterwards because its text is longer.
    box->setFixedSize(ui::Px(735), ui::Px(330));
    return box;
}

// A vertical bar with its largest value on top, moved one unit by a small or large step.
QScrollBar* Bar(const QString& name, int minimum, int maximum, int value,
                const QString& accessibleName, QWidget* parent) {
    auto* bar = new ui::UpwardScrollBar(parent);
    bar->setObjectName(name);
    bar->setRange(minimum, maximum);
    bar->setValue(value);
    // Small and large steps are both 1, so a click beside the thumb moves one unit just as the
    // arrows do; the seconds bar sets its own page step after this.
    bar->setSingleStep(1);
    bar->setPageStep(1);
    // StrongFocus lets the bar take focus by Tab as well as by click, which it needs because each
    // tab's focusOrder lists its bar.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setAccessibleName(accessibleName);
    bar->setFixedSize(ui::Px(255), ui::Px(495));
    return bar;
}

// A check box with its object name, caption and starting state, owned by `parent`.
QCheckBox* Box(const QString& name, const QString& caption, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

// A number as a scroll bar's label shows it after a change: " 12".
QString SpaceLedText(int value) { return ui::FromFileText(SpaceLed(value)); }
// The passing score label: two blanks, the space-led score and "%" ("   75%").
QString PassingScoreText(int value) { return "  " + SpaceLedText(value) + "%"; }

}  // namespace

// ---- General ---------------------------------------------------------------------

PropertiesGeneralTab::PropertiesGeneralTab(QWidget* parent) : QWidget(parent) {
    setObjectName("General");

    auto* ownerLabel = new QLabel("Owner", this);
    ownerLabel->setObjectName("Label1");
    ownerEdit_ = new QLineEdit(this);
    ownerEdit_->setObjectName("txtOwner");
    // Owner and password share kMaxOwnerLength as their limit, so both boxes cut typing at the
    // same length.
    ownerEdit_->setMaxLength(kMaxOwnerLength);
    ownerEdit_->setAccessibleName("Owner");
    ownerLabel->setBuddy(ownerEdit_);

    auto* passwordLabel = new QLabel("Password", this);
    passwordLabel->setObjectName("Label2");
    passwordEdit_ = new QLineEdit(this);
    passwordEdit_->setObjectName("txtPassword");
    passwordEdit_->setMaxLength(kMaxOwnerLength);
    passwordEdit_->setAccessibleName("Password");
    // Masked like every password box: a classroom projector may be showing the screen.
    passwordEdit_->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(passwordEdit_);
    showPasswordButton_ = new QPushButton("Show", this);
    showPasswordButton_->setObjectName("cmdShowPassword");
    showPasswordButton_->setCheckable(true);
    // Without autoDefault the button does not become the dialog's default when it has focus, so
    // Enter does not toggle the password's masking.
    showPasswordButton_->setAutoDefault(false);
    showPasswordButton_->setAccessibleName("Show the password");
    // passwordEdit_ is the context object, so the connection ends if the edit is destroyed;
    // checked shows the text and unchecked masks it again.
    connect(showPasswordButton_, &QPushButton::toggled, passwordEdit_, [this](bool shown) {
        passwordEdit_->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });

    auto* shuffleGroup = new QGroupBox("On multiple-choice questions", this);
    shuffleGroup->setObjectName("Frame1");
    shuffleAnswersButton_ =
        new QRadioButton("Shuffle the answers into a random order", shuffleGroup);
    shuffleAnswersButton_->setObjectName("optShuffle");
    // The two radio buttons share a parent and so exclude each other; shuffling starts selected
    // until showValues picks from the values.
    shuffleAnswersButton_->setChecked(true);
    keepAnswerOrderButton_ =
        new QRadioButton("Display the answers in the same order I enter them", shuffleGroup);
    keepAnswerOrderButton_->setObjectName("optNoShuffle");
    auto* shuffleLayout = new QVBoxLayout(shuffleGroup);
    shuffleLayout->addWidget(shuffleAnswersButton_);
    shuffleLayout->addWidget(keepAnswerOrderButton_);

    keepQuestionOrderBox_ = Box("chkDontShuffle",
                                "Present questions in same order all the time (don't shuffle)",
                                false, this);
    fixedQuestionCountBox_ =
        Box("chkSameNumQs", "This test always has the following # questions", false, this);
    // The label's "1" matches the bar's starting value of 1, which setValue clamps into
    // kMinQuestionsToAsk..kMaxQuestionsToAsk.
    questionCountLabel_ = NumberBox("lblNumOfQs", "1", this);
    questionCountLabel_->setAccessibleName("Number of questions");
    questionCountBar_ = Bar("scrNumOfQs", kMinQuestionsToAsk, kMaxQuestionsToAsk, 1,
                            "Number of questions", this);
    auto* sameNumNote = Note("Label3",
                             "This option is useful if you are creating a large number of "
                             "questions, but want the test to present only a small amount of "
                             "them each time.",
                             this);

    noIdentityBox_ =
        Box("chkNoIdReq", "Allow this test to be taken without user's identity", false, this);
    // The box stays disabled for good, yet showValues still sets it and readValues still writes
    // kNoIdReq from it, so the flag the values hold passes through unchanged.
    noIdentityBox_->setEnabled(false);
    auto* noIdNote = Note("Label4",
                          "Selecting this options will allow users to simply double-click on "
                          "the test itself instead of having to run the Quorvel Take a Test "
                          "module first.",
                          this);
    // The note is disabled as well, so it is greyed like the box it explains.
    noIdNote->setEnabled(false);

    // Two columns: the owner and password rows sit side by side, and each later row spans both
    // columns.
    auto* grid = new QGridLayout(this);
    grid->addWidget(ownerLabel, 0, 0);
    grid->addWidget(passwordLabel, 0, 1);
    grid->addWidget(ownerEdit_, 1, 0);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(passwordEdit_, 1);
    passwordRow->addWidget(showPasswordButton_);
    grid->addLayout(passwordRow, 1, 1);
    grid->addWidget(shuffleGroup, 2, 0, 1, 2);
    grid->addWidget(keepQuestionOrderBox_, 3, 0, 1, 2);
    auto* sameNumRow = new QHBoxLayout;
    sameNumRow->addWidget(fixedQuestionCountBox_);
    sameNumRow->addWidget(questionCountLabel_);
    sameNumRow->addWidget(questionCountBar_);
    sameNumRow->addStretch(1);
    grid->addLayout(sameNumRow, 4, 0, 1, 2);
    grid->addWidget(sameNumNote, 5, 0, 1, 2);
    grid->addWidget(noIdentityBox_, 6, 0, 1, 2);
    grid->addWidget(noIdNote, 7, 0, 1, 2);
    // The empty row's stretch takes the spare height, so the rows above keep their natural size at
    // the top of the tab.
    grid->setRowStretch(8, 1);

    connect(fixedQuestionCountBox_, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(questionCountBar_, &QScrollBar::valueChanged, this,
            [this](int value) { questionCountLabel_->setText(SpaceLedText(value)); });
    // The box starts unchecked, so this first call disables the count label and bar before any
    // values are shown.
    updateEnabled();
}

// Setting a check box to the state it already has emits no toggled, so the final updateEnabled is
// what brings the enabling in line in that case.
void PropertiesGeneralTab::showValues(const PropertiesValues& v) {
    ownerEdit_->setText(ui::FromFileText(v.owner));
    passwordEdit_->setText(ui::FromFileText(v.password));
    (v.shuffleAnswers ? shuffleAnswersButton_ : keepAnswerOrderButton_)->setChecked(true);
    keepQuestionOrderBox_->setChecked(v.flag(kDontShuffle));
    fixedQuestionCountBox_->setChecked(v.flag(kSameNumQs));
    noIdentityBox_->setChecked(v.flag(kNoIdReq));
    questionCountBar_->setValue(v.questionsToAsk);
    // This overwrites whatever the valueChanged handler wrote, so the label shows the plain
    // number, e.g. 20 as "20"; the bar itself clamps a value outside its range, and readValues
    // returns the clamped one.
    questionCountLabel_->setText(QString::number(v.questionsToAsk));
    updateEnabled();
}

void PropertiesGeneralTab::readValues(PropertiesValues* v) const {
    v->owner = ui::ToFileText(ownerEdit_->text());
    v->password = ui::ToFileText(passwordEdit_->text());
    // Shuffling is read as "keep the order not chosen", so it is true whenever the keep-order
    // button is not checked.
    v->shuffleAnswers = !keepAnswerOrderButton_->isChecked();
    v->setFlag(kDontShuffle, keepQuestionOrderBox_->isChecked());
    v->setFlag(kSameNumQs, fixedQuestionCountBox_->isChecked());
    v->setFlag(kNoIdReq, noIdentityBox_->isChecked());
    v->questionsToAsk = questionCountBar_->value();
}

// The number labels are left out because a label takes no focus; the password's Show button
// follows the password box.
QList<QWidget*> PropertiesGeneralTab::focusOrder() const {
    return {ownerEdit_,           passwordEdit_,          showPasswordButton_,
            shuffleAnswersButton_, keepAnswerOrderButton_, keepQuestionOrderBox_,
            fixedQuestionCountBox_, questionCountBar_,     noIdentityBox_};
}

// The count label and bar are usable only while the fixed-count box is checked; while disabled the
// bar keeps its value and readValues still writes it.
void PropertiesGeneralTab::updateEnabled() {
    const bool fixedCount = fixedQuestionCountBox_->isChecked();
    questionCountLabel_->setEnabled(fixedCount);
    questionCountBar_->setEnabled(fixedCount);
}

// ---- Features --------------------------------------------------------------------

PropertiesFeaturesTab::PropertiesFeaturesTab(QWidget* parent) : QWidget(parent) {
    setObjectName("Features");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Note("Label6",
                           "The Quorvel Dovetto has many features built in to it. You can enable "
                           "or disable the features for this test. Place a CHECK next to the "
                           "features you want enabled.",
                           this));
    // All five feature boxes start checked until showValues sets them from the values' flags.
    allowPrintBox_ =
        Box("chkAllowPrint", "Allow user to Print questions and score info.", true, this);
    allowQuestionCountBox_ =
        Box("chkAllowSelectNumQs", "Allow user to select # of question to take.", true, this);
    allowExitBox_ =
        Box("chkAllowExit", "Allow user to exit the test before finished.", true, this);
    runningScoreBox_ = Box("chkAllowViewRealTimeScore",
                           "Enable the score graph displayed during the test", true, this);
    endScoreBox_ =
        Box("chkAllowEndScore", "Display the score when the test is finished.", true, this);
    // The boxes go into the layout in the order they were made, which is also the order focusOrder
    // gives.
    for (QCheckBox* box : {allowPrintBox_, allowQuestionCountBox_, allowExitBox_, runningScoreBox_,
                           endScoreBox_})
        layout->addWidget(box);
    layout->addWidget(Note("Label7",
                           "For official or graded testing, it is recommended that all of these "
                           "features be turned off, whereas if this test is a practice exam, it "
                           "is recommended that these features be enabled.",
                           this));
    layout->addStretch(1);
}

// Each box maps one to one onto its flag, so showValues and readValues round-trip options 4 to 8
// unchanged.
void PropertiesFeaturesTab::showValues(const PropertiesValues& v) {
    allowPrintBox_->setChecked(v.flag(kAllowPrint));
    allowQuestionCountBox_->setChecked(v.flag(kAllowSelectNumQs));
    allowExitBox_->setChecked(v.flag(kAllowExit));
    runningScoreBox_->setChecked(v.flag(kAllowViewRealTimeScore));
    endScoreBox_->setChecked(v.flag(kAllowEndScore));
}

void PropertiesFeaturesTab::readValues(PropertiesValues* v) const {
    v->setFlag(kAllowPrint, allowPrintBox_->isChecked());
    v->setFlag(kAllowSelectNumQs, allowQuestionCountBox_->isChecked());
    v->setFlag(kAllowExit, allowExitBox_->isChecked());
    v->setFlag(kAllowViewRealTimeScore, runningScoreBox_->isChecked());
    v->setFlag(kAllowEndScore, endScoreBox_->isChecked());
}

QList<QWidget*> PropertiesFeaturesTab::focusOrder() const {
    return {allowPrintBox_, allowQuestionCountBox_, allowExitBox_, runningScoreBox_,
            endScoreBox_};
}

// ---- Scoring/Interface -----------------------------------------------------------

PropertiesScoringTab::PropertiesScoringTab(QWidget* parent) : QWidget(parent) {
    setObjectName("Scoring");

    auto* passText = Note(
        "Label8", "This score represents the lowest score one needs to PASS this test.", this);
    // The bar starts at 75 to match this first text, which the valueChanged handler replaces once
    // the bar moves.
    passingScoreLabel_ = NumberBox("Label5", "  75 %", this);
    // setFixedWidth replaces only the width NumberBox set; the height stays as NumberBox fixed it.
    passingScoreLabel_->setFixedWidth(ui::Px(900));
    passingScoreLabel_->setAccessibleName("Passing score");
    passingScoreBar_ =
        Bar("VScroll1", kMinPassingScore, kMaxPassingScore, 75, "Passing score", this);
    passText->setBuddy(passingScoreBar_);

    // Both groups show their boxes in the order 1, 2, 4, 3.
    const char* const captions[4] = {nullptr, "Display the Explanation",
                                     "Display the correct answer", "Display current grade so far"};
    // By default a correct answer shows only box 1, while a wrong answer shows boxes 1 to 3: the
    // message, the explanation and the correct answer.
    const bool correctDefaults[4] = {true, false, false, false};
    const bool incorrectDefaults[4] = {true, true, true, false};
    auto* correctGroup = new QGroupBox("When user answers question correctly", this);
    correctGroup->setObjectName("Frame2");
    auto* incorrectGroup = new QGroupBox("When user answers incorrectly", this);
    incorrectGroup->setObjectName("Frame3");
    auto* correctLayout = new QVBoxLayout(correctGroup);
    auto* incorrectLayout = new QVBoxLayout(incorrectGroup);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        // Box 2 of the correct group is named "ChkCorrect2" with a capital C, and the rest
        // "chkCorrect1", "chkCorrect3" and "chkCorrect4"; a lookup by object name must use them as
        // they stand.
        correctBoxes_[i] = Box((i == 1 ? "ChkCorrect" : "chkCorrect") + n,
                               i == 0 ? "Display \"Correct!\"" : captions[i], correctDefaults[i],
                               correctGroup);
        incorrectBoxes_[i] = Box("chkIncorrect" + n,
                                 i == 0 ? "Display \"Incorrect!\"" : captions[i],
                                 incorrectDefaults[i], incorrectGroup);
    }
    // Only the display order changes: the arrays keep number order, so index i is box i + 1 and
    // matches feedback entry i in showValues and readValues.
    for (int i : {0, 1, 3, 2}) {
        correctLayout->addWidget(correctBoxes_[i]);
        incorrectLayout->addWidget(incorrectBoxes_[i]);
    }

    showInstructionsBox_ = Box("chkShowInstructions",
                               "Display Test instructions contained in this .TXT file", false,
                               this);
    instructionsPathEdit_ = new QLineEdit(this);
    instructionsPathEdit_->setObjectName("txtInstructionsFileName");
    // The path cannot be typed; only showValues fills it, and it is enabled together with the Edit
    // button.
    instructionsPathEdit_->setReadOnly(true);
    instructionsPathEdit_->setAccessibleName("Instructions file");
    editButton_ = new QPushButton("Edit", this);
    editButton_->setObjectName("cmdEdit");
    auto* instructionsNote = Note(
        "Label9",
        "By selecting this feature, you can force The Quorvel Dovetto to display an Instruction "
        "text file (which you design -- click the EDIT button to do so) prior to the test "
        "beginning. ",
        this);

    auto* grid = new QGridLayout(this);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(passText, 1);
    passRow->addWidget(passingScoreLabel_);
    passRow->addWidget(passingScoreBar_);
    grid->addLayout(passRow, 0, 0, 1, 2);
    grid->addWidget(correctGroup, 1, 0);
    grid->addWidget(incorrectGroup, 1, 1);
    grid->addWidget(showInstructionsBox_, 2, 0, 1, 2);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(instructionsPathEdit_, 1);
    fileRow->addWidget(editButton_);
    grid->addLayout(fileRow, 3, 0, 1, 2);
    grid->addWidget(instructionsNote, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);

    // Enabling is updated before the signal goes out, so a receiver already sees the path box and
    // Edit button in their new state; showValues blocks this signal, so it reports only the user's
    // toggles.
    connect(showInstructionsBox_, &QCheckBox::toggled, this, [this](bool on) {
        updateEnabled();
        emit showInstructionsToggled(on);
    });
    connect(passingScoreBar_, &QScrollBar::valueChanged, this,
            [this](int value) { passingScoreLabel_->setText(PassingScoreText(value)); });
    // The path is passed as the box shows it, as a Qt string, not converted to file text.
    connect(editButton_, &QPushButton::clicked, this,
            [this] { emit instructionsEditRequested(instructionsPathEdit_->text()); });
    updateEnabled();
}

void PropertiesScoringTab::showValues(const PropertiesValues& v) {
    instructionsPathEdit_->setText(ui::FromFileText(v.instructionsFile));
    {
        // The blocker restores the box's signals when its scope closes, so only this one
        // setChecked goes unreported, and updateEnabled at the end does the enabling instead.
        const QSignalBlocker quiet(showInstructionsBox_);
        showInstructionsBox_->setChecked(v.flag(kShowInstructions));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        correctBoxes_[i]->setChecked(v.correctFeedback[i]);
        incorrectBoxes_[i]->setChecked(v.incorrectFeedback[i]);
    }
    passingScoreBar_->setValue(v.passingScore);
    // PassingScoreText is used here as well, so unlike the other number labels this one has the
    // same form after a show as after a move.
    passingScoreLabel_->setText(PassingScoreText(v.passingScore));
    updateEnabled();
}

void PropertiesScoringTab::readValues(PropertiesValues* v) const {
    v->setFlag(kShowInstructions, showInstructionsBox_->isChecked());
    for (std::size_t i = 0; i < 4; ++i) {
        v->correctFeedback[i] = correctBoxes_[i]->isChecked();
        v->incorrectFeedback[i] = incorrectBoxes_[i]->isChecked();
    }
    v->passingScore = passingScoreBar_->value();
    // The file name is read back from the read-only box, so it is whatever showValues last put
    // there.
    v->instructionsFile = ui::ToFileText(instructionsPathEdit_->text());
}

// Within each feedback group the boxes come in the display order 1, 2, 4, 3, so Tab moves down the
// column as it appears.
QList<QWidget*> PropertiesScoringTab::focusOrder() const {
    return {passingScoreBar_,     correctBoxes_[0],     correctBoxes_[1],
            correctBoxes_[3],     correctBoxes_[2],     incorrectBoxes_[0],
            incorrectBoxes_[1],   incorrectBoxes_[3],   incorrectBoxes_[2],
            showInstructionsBox_, instructionsPathEdit_, editButton_};
}

// Both accessors read the controls as they stand now, so they follow the user's changes before
// readValues is called.
bool PropertiesScoringTab::showsInstructions() const { return showInstructionsBox_->isChecked(); }

QString PropertiesScoringTab::instructionsPath() const { return instructionsPathEdit_->text(); }

void PropertiesScoringTab::updateEnabled() {
    const bool instructions = showInstructionsBox_->isChecked();
    instructionsPathEdit_->setEnabled(instructions);
    editButton_->setEnabled(instructions);
}

// ---- Advanced --------------------------------------------------------------------

PropertiesAdvancedTab::PropertiesAdvancedTab(QWidget* parent) : QWidget(parent) {
    setObjectName("Advanced");

    timeLimitBox_ = Box("chkTimeLimit", "Time limit on test", false, this);
    auto* secondsText = new QLabel("How many seconds per question?", this);
    secondsText->setObjectName("Label10");
    // The label's "30" matches the bar's starting value of 30.
    secondsLabel_ = NumberBox("lblSecondsPerQ", "30", this);
    secondsLabel_->setAccessibleName("Seconds per question");
    secondsBar_ = Bar("scrSecondsPerQ", kMinSecondsPerQuestion, kMaxSecondsPerQuestion, 30,
                      "Seconds per question", this);
    // The arrows keep steps of 1; a click beside the thumb moves 10 seconds.
    secondsBar_->setPageStep(10);
    secondsText->setBuddy(secondsBar_);
    auto* timeNote = Note(
        "Label11",
        "If this test is being used in a timed testing environment, you can set the time limit "
        "by providing the number of seconds allowed for each question. The time limit is then "
        "applied to the test (not to each question) so a 10 question test with a 60 second time "
        "limit per question gives the user 10 minutes (600 seconds).",
        this);
    encryptBox_ = Box("chkEncrypt", "Encrypt Test", false, this);
    auto* encryptNote = Note(
        "Label12",
        "Is is strongly recommended that you encrypt tests, especially if the test is for an "
        "official grade. The option to not encrypt tests is availabe to maintain compatibility "
        "with tests created with earlier versions of Quorvel.",
        this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(timeLimitBox_);
    auto* secondsRow = new QHBoxLayout;
    // The indent sets the seconds row under the time-limit box it depends on.
    secondsRow->addSpacing(ui::Px(300));
    secondsRow->addWidget(secondsText);
    secondsRow->addWidget(secondsLabel_);
    secondsRow->addWidget(secondsBar_);
    secondsRow->addStretch(1);
    layout->addLayout(secondsRow);
    layout->addWidget(timeNote);
    layout->addSpacing(ui::Px(240));
    layout->addWidget(encryptBox_);
    layout->addWidget(encryptNote);
    layout->addStretch(1);

    connect(timeLimitBox_, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(secondsBar_, &QScrollBar::valueChanged, this,
            [this](int value) { secondsLabel_->setText(SpaceLedText(value)); });
    // The time-limit box starts unchecked, so the seconds label and bar start disabled.
    updateEnabled();
}

// Unlike the scoring tab, no signal is blocked here; a change of the time-limit box runs
// updateEnabled through toggled, and the last line covers an unchanged box.
void PropertiesAdvancedTab::showValues(const PropertiesValues& v) {
    encryptBox_->setChecked(v.flag(kEncrypt));
    timeLimitBox_->setChecked(v.flag(kTimeLimit));
    secondsBar_->setValue(v.secondsPerQuestion);
    // As in the general tab this replaces the handler's space-led text with the plain number, e.g.
    // 30 as "30".
    secondsLabel_->setText(QString::number(v.secondsPerQuestion));
    updateEnabled();
}

void PropertiesAdvancedTab::readValues(PropertiesValues* v) const {
    v->setFlag(kEncrypt, encryptBox_->isChecked());
    v->setFlag(kTimeLimit, timeLimitBox_->isChecked());
    // The seconds are written even while the time limit is off, so the value survives turning the
    // option off and on.
    v->secondsPerQuestion = secondsBar_->value();
}

QList<QWidget*> PropertiesAdvancedTab::focusOrder() const {
    return {timeLimitBox_, secondsBar_, encryptBox_};
}

void PropertiesAdvancedTab::updateEnabled() {
    const bool timeLimit = timeLimitBox_->isChecked();
    secondsLabel_->setEnabled(timeLimit);
    secondsBar_->setEnabled(timeLimit);
}

// ---- Dependencies ----------------------------------------------------------------

PropertiesDependenciesTab::PropertiesDependenciesTab(QWidget* parent) : QWidget(parent) {
    setObjectName("Dependencies");

    fileList_ = new QListWidget(this);
    fileList_->setObjectName("lstDependancies");
    // Single selection keeps selectedFile to at most one file.
    fileList_->setSelectionMode(QAbstractItemView::SingleSelection);
    fileList_->setAccessibleName("File dependencies");
    addButton_ = new QPushButton("Add File", this);
    addButton_->setObjectName("cmdAdd");
    removeButton_ = new QPushButton("Remove File", this);
    removeButton_->setObjectName("cmdRemove");

    auto* grid = new QGridLayout(this);
    grid->addWidget(Note("Label13",
                         "In addition to the .TST file, your test may have other file "
                         "dependencies in order to operate properly. Examples frequently used "
                         "are a .TXT file that contains instructions, and a .BMP file that is "
                         "your logo or photo that appears at the test introduction. Use the "
                         "listing below to indicate all dependencies for this test.",
                         this),
                    0, 0, 1, 2);
    // The list spans rows 1 to 3 with the buttons to its right; row 3's stretch lets the list grow
    // while the buttons stay at the top.
    grid->addWidget(fileList_, 1, 0, 3, 1);
    grid->addWidget(addButton_, 1, 1);
    grid->addWidget(removeButton_, 2, 1);
    grid->setRowStretch(3, 1);
    grid->addWidget(Note("Label14",
                         "When you are ready to distrubute this test, make sure you include the "
                         "above files in your distribution file.",
                         this),
                    4, 0, 1, 2);

    // The tab does not change the list itself: the buttons only raise addRequested or
    // removeRequested, and the view must call showFiles to show the result.
    connect(addButton_, &QPushButton::clicked, this, &PropertiesDependenciesTab::addRequested);
    connect(removeButton_, &QPushButton::clicked, this,
            &PropertiesDependenciesTab::removeRequested);
}

// Clearing first replaces the whole list, so any selection is lost and selectedFile is empty until
// the user picks again.
void PropertiesDependenciesTab::showFiles(const QStringList& names) {
    fileList_->clear();
    fileList_->addItems(names);
}

QString PropertiesDependenciesTab::selectedFile() const {
    const QList<QListWidgetItem*> selected = fileList_->selectedItems();
    // With single selection the list holds zero or one item, so first() is the only one when there
    // is any.
    return selected.isEmpty() ? QString() : selected.first()->text();
}

QList<QWidget*> PropertiesDependenciesTab::focusOrder() const {
    return {fileList_, addButton_, removeButton_};
}

}  // namespace quorvel::builder
