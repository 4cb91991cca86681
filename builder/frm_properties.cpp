#include "frm_properties.h"

#include <algorithm>

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "controls.h"
#include "dependencies.h"
#include "form_parts.h"
#include "frm_add_file.h"
#include "properties_changes.h"
#include "question_editor.h"  // kWriteDeniedMessage
#include "services.h"
#include "text_conversion.h"
#include "twips.h"

namespace quorvel::builder {

namespace {

constexpr int kViewWidth = 7800, kViewHeight = 7320;  // twips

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
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setAccessibleName(accessibleName);
    bar->setFixedSize(ui::Px(255), ui::Px(495));
    return bar;
}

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

FrmProperties::FrmProperties(SharedTest test, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      test_(test ? std::move(test) : std::make_shared<OpenTest>()) {
    setObjectName("frmProperties");
    setWindowTitle("Properties");

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName("SSTab1");
    SSTab1->addTab(buildGeneralTab(), "General");
    SSTab1->addTab(buildFeaturesTab(), "Features");
    SSTab1->addTab(buildScoringTab(), "Scoring/Interface");
    SSTab1->addTab(buildAdvancedTab(), "Advanced");
    SSTab1->addTab(buildDependenciesTab(), "Dependencies");
    SSTab1->setCurrentIndex(0);

    Command1 = new QPushButton("Save", this);
    Command1->setObjectName("Command1");

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addWidget(Command1, 0, Qt::AlignRight);

    optionBoxes_ = {chkDontShuffle, chkSameNumQs,    chkNoIdReq,          chkAllowPrint,
                    chkAllowSelectNumQs, chkAllowExit, chkAllowViewRealTimeScore,
                    chkAllowEndScore, chkShowInstructions, chkEncrypt, chkTimeLimit};
    setTabOrders();
    connectEvents();
    updateEnabled();

    setFixedSize(ui::Px(kViewWidth), ui::Px(kViewHeight));
    doFillFileList();
}

QWidget* FrmProperties::buildGeneralTab() {
    auto* page = new QWidget;
    page->setObjectName("General");

    auto* ownerLabel = new QLabel("Owner", page);
    ownerLabel->setObjectName("Label1");
    txtOwner = new QLineEdit(page);
    txtOwner->setObjectName("txtOwner");
    txtOwner->setMaxLength(kMaxOwnerLength);
    txtOwner->setAccessibleName("Owner");
    ownerLabel->setBuddy(txtOwner);

    auto* passwordLabel = new QLabel("Password", page);
    passwordLabel->setObjectName("Label2");
    txtPassword = new QLineEdit(page);
    txtPassword->setObjectName("txtPassword");
    txtPassword->setMaxLength(kMaxOwnerLength);
    txtPassword->setAccessibleName("Password");
    // Masked like every password box: a classroom projector may be showing the screen.
    txtPassword->setEchoMode(QLineEdit::Password);
    passwordLabel->setBuddy(txtPassword);
    cmdShowPassword = new QPushButton("Show", page);
    cmdShowPassword->setObjectName("cmdShowPassword");
    cmdShowPassword->setCheckable(true);
    cmdShowPassword->setAutoDefault(false);
    cmdShowPassword->setAccessibleName("Show the password");
    connect(cmdShowPassword, &QPushButton::toggled, txtPassword, [this](bool shown) {
        txtPassword->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });

    auto* shuffleGroup = new QGroupBox("On multiple-choice questions", page);
    shuffleGroup->setObjectName("Frame1");
    optShuffle = new QRadioButton("Shuffle the answers into a random order", shuffleGroup);
    optShuffle->setObjectName("optShuffle");
    optShuffle->setChecked(true);
    optNoShuffle =
        new QRadioButton("Display the answers in the same order I enter them", shuffleGroup);
    optNoShuffle->setObjectName("optNoShuffle");
    auto* shuffleLayout = new QVBoxLayout(shuffleGroup);
    shuffleLayout->addWidget(optShuffle);
    shuffleLayout->addWidget(optNoShuffle);

    chkDontShuffle = Box("chkDontShuffle",
                         "Present questions in same order all the time (don't shuffle)", false, page);
    chkSameNumQs =
        Box("chkSameNumQs", "This test always has the following # questions", false, page);
    lblNumOfQs = NumberBox("lblNumOfQs", "1", page);
    lblNumOfQs->setAccessibleName("Number of questions");
    scrNumOfQs = Bar("scrNumOfQs", kMinQuestionsToAsk, kMaxQuestionsToAsk, 1,
                     "Number of questions", page);
    auto* sameNumNote = Note("Label3",
                             "This option is useful if you are creating a large number of "
                             "questions, but want the test to present only a small amount of "
                             "them each time.",
                             page);

    chkNoIdReq =
        Box("chkNoIdReq", "Allow this test to be taken without user's identity", false, page);
    chkNoIdReq->setEnabled(false);
    auto* noIdNote = Note("Label4",
                          "Selecting this options will allow users to simply double-click on "
                          "the test itself instead of having to run the Quorvel Take a Test "
                          "module first.",
                          page);
    noIdNote->setEnabled(false);

    auto* grid = new QGridLayout(page);
    grid->addWidget(ownerLabel, 0, 0);
    grid->addWidget(passwordLabel, 0, 1);
    grid->addWidget(txtOwner, 1, 0);
    auto* passwordRow = new QHBoxLayout;
    passwordRow->addWidget(txtPassword, 1);
    passwordRow->addWidget(cmdShowPassword);
    grid->addLayout(passwordRow, 1, 1);
    grid->addWidget(shuffleGroup, 2, 0, 1, 2);
    grid->addWidget(chkDontShuffle, 3, 0, 1, 2);
    auto* sameNumRow = new QHBoxLayout;
    sameNumRow->addWidget(chkSameNumQs);
    sameNumRow->addWidget(lblNumOfQs);
    sameNumRow->addWidget(scrNumOfQs);
    sameNumRow->addStretch(1);
    grid->addLayout(sameNumRow, 4, 0, 1, 2);
    grid->addWidget(sameNumNote, 5, 0, 1, 2);
    grid->addWidget(chkNoIdReq, 6, 0, 1, 2);
    grid->addWidget(noIdNote, 7, 0, 1, 2);
    grid->setRowStretch(8, 1);
    return page;
}

QWidget* FrmProperties::buildFeaturesTab() {
    auto* page = new QWidget;
    page->setObjectName("Features");
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Note("Label6",
                           "The Quorvel Dovetto has many features built in to it. You can enable "
                           "or disable the features for this test. Place a CHECK next to the "
                           "features you want enabled.",
                           page));
    chkAllowPrint =
        Box("chkAllowPrint", "Allow user to Print questions and score info.", true, page);
    chkAllowSelectNumQs =
        Box("chkAllowSelectNumQs", "Allow user to select # of question to take.", true, page);
    chkAllowExit =
        Box("chkAllowExit", "Allow user to exit the test before finished.", true, page);
    chkAllowViewRealTimeScore = Box("chkAllowViewRealTimeScore",
                                    "Enable the score graph displayed during the test", true, page);
    chkAllowEndScore =
        Box("chkAllowEndScore", "Display the score when the test is finished.", true, page);
    for (QCheckBox* box : {chkAllowPrint, chkAllowSelectNumQs, chkAllowExit,
                           chkAllowViewRealTimeScore, chkAllowEndScore})
        layout->addWidget(box);
    layout->addWidget(Note("Label7",
                           "For official or graded testing, it is recommended that all of these "
                           "features be turned off, whereas if this test is a practice exam, it "
                           "is recommended that these features be enabled.",
                           page));
    layout->addStretch(1);
    return page;
}

QWidget* FrmProperties::buildScoringTab() {
    auto* page = new QWidget;
    page->setObjectName("Scoring");

    auto* passText = Note(
        "Label8", "This score represents the lowest score one needs to PASS this test.", page);
    Label5 = NumberBox("Label5", "  75 %", page);
    Label5->setFixedWidth(ui::Px(900));
    Label5->setAccessibleName("Passing score");
    VScroll1 = Bar("VScroll1", kMinPassingScore, kMaxPassingScore, 75, "Passing score", page);
    passText->setBuddy(VScroll1);

    // Both groups show their boxes in the order 1, 2, 4, 3.
    const char* const captions[4] = {nullptr, "Display the Explanation",
                                     "Display the correct answer", "Display current grade so far"};
    const bool correctDefaults[4] = {true, false, false, false};
    const bool incorrectDefaults[4] = {true, true, true, false};
    auto* correctGroup = new QGroupBox("When user answers question correctly", page);
    correctGroup->setObjectName("Frame2");
    auto* incorrectGroup = new QGroupBox("When user answers incorrectly", page);
    incorrectGroup->setObjectName("Frame3");
    auto* correctLayout = new QVBoxLayout(correctGroup);
    auto* incorrectLayout = new QVBoxLayout(incorrectGroup);
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        chkCorrect[i] = Box((i == 1 ? "ChkCorrect" : "chkCorrect") + n,
                            i == 0 ? "Display \"Correct!\"" : captions[i], correctDefaults[i],
                            correctGroup);
        chkIncorrect[i] = Box("chkIncorrect" + n, i == 0 ? "Display \"Incorrect!\"" : captions[i],
                              incorrectDefaults[i], incorrectGroup);
    }
    for (int i : {0, 1, 3, 2}) {
        correctLayout->addWidget(chkCorrect[i]);
        incorrectLayout->addWidget(chkIncorrect[i]);
    }

    chkShowInstructions = Box("chkShowInstructions",
                              "Display Test instructions contained in this .TXT file", false, page);
    txtInstructionsFileName = new QLineEdit(page);
    txtInstructionsFileName->setObjectName("txtInstructionsFileName");
    txtInstructionsFileName->setReadOnly(true);
    txtInstructionsFileName->setAccessibleName("Instructions file");
    cmdEdit = new QPushButton("Edit", page);
    cmdEdit->setObjectName("cmdEdit");
    auto* instructionsNote = Note(
        "Label9",
        "By selecting this feature, you can force The Quorvel Dovetto to display an Instruction "
        "text file (which you design -- click the EDIT button to do so) prior to the test "
        "beginning. ",
        page);

    auto* grid = new QGridLayout(page);
    auto* passRow = new QHBoxLayout;
    passRow->addWidget(passText, 1);
    passRow->addWidget(Label5);
    passRow->addWidget(VScroll1);
    grid->addLayout(passRow, 0, 0, 1, 2);
    grid->addWidget(correctGroup, 1, 0);
    grid->addWidget(incorrectGroup, 1, 1);
    grid->addWidget(chkShowInstructions, 2, 0, 1, 2);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(txtInstructionsFileName, 1);
    fileRow->addWidget(cmdEdit);
    grid->addLayout(fileRow, 3, 0, 1, 2);
    grid->addWidget(instructionsNote, 4, 0, 1, 2);
    grid->setRowStretch(5, 1);
    return page;
}

QWidget* FrmProperties::buildAdvancedTab() {
    auto* page = new QWidget;
    page->setObjectName("Advanced");

    chkTimeLimit = Box("chkTimeLimit", "Time limit on test", false, page);
    auto* secondsText = new QLabel("How many seconds per question?", page);
    secondsText->setObjectName("Label10");
    lblSecondsPerQ = NumberBox("lblSecondsPerQ", "30", page);
    lblSecondsPerQ->setAccessibleName("Seconds per question");
    scrSecondsPerQ = Bar("scrSecondsPerQ", kMinSecondsPerQuestion, kMaxSecondsPerQuestion, 30,
                         "Seconds per question", page);
    // The arrows keep steps of 1; a click beside the thumb moves 10 seconds.
    scrSecondsPerQ->setPageStep(10);
    secondsText->setBuddy(scrSecondsPerQ);
    auto* timeNote = Note(
        "Label11",
        "If this test is being used in a timed testing environment, you can set the time limit "
        "by providing the number of seconds allowed for each question. The time limit is then "
        "applied to the test (not to each question) so a 10 question test with a 60 second time "
        "limit per question gives the user 10 minutes (600 seconds).",
        page);
    chkEncrypt = Box("chkEncrypt", "Encrypt Test", false, page);
    auto* encryptNote = Note(
        "Label12",
        "Is is strongly recommended that you encrypt tests, especially if the test is for an "
        "official grade. The option to not encrypt tests is availabe to maintain compatibility "
        "with tests created with earlier versions of Quorvel.",
        page);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chkTimeLimit);
    auto* secondsRow = new QHBoxLayout;
    secondsRow->addSpacing(ui::Px(300));
    secondsRow->addWidget(secondsText);
    secondsRow->addWidget(lblSecondsPerQ);
    secondsRow->addWidget(scrSecondsPerQ);
    secondsRow->addStretch(1);
    layout->addLayout(secondsRow);
    layout->addWidget(timeNote);
    layout->addSpacing(ui::Px(240));
    layout->addWidget(chkEncrypt);
    layout->addWidget(encryptNote);
    layout->addStretch(1);
    return page;
}

QWidget* FrmProperties::buildDependenciesTab() {
    auto* page = new QWidget;
    page->setObjectName("Dependencies");

    lstDependancies = new QListWidget(page);
    lstDependancies->setObjectName("lstDependancies");
    lstDependancies->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDependancies->setAccessibleName("File dependencies");
    cmdAdd = new QPushButton("Add File", page);
    cmdAdd->setObjectName("cmdAdd");
    cmdRemove = new QPushButton("Remove File", page);
    cmdRemove->setObjectName("cmdRemove");

    auto* grid = new QGridLayout(page);
    grid->addWidget(Note("Label13",
                         "In addition to the .TST file, your test may have other file "
                         "dependencies in order to operate properly. Examples frequently used "
                         "are a .TXT file that contains instructions, and a .BMP file that is "
                         "your logo or photo that appears at the test introduction. Use the "
                         "listing below to indicate all dependencies for this test.",
                         page),
                    0, 0, 1, 2);
    grid->addWidget(lstDependancies, 1, 0, 3, 1);
    grid->addWidget(cmdAdd, 1, 1);
    grid->addWidget(cmdRemove, 2, 1);
    grid->setRowStretch(3, 1);
    grid->addWidget(Note("Label14",
                         "When you are ready to distrubute this test, make sure you include the "
                         "above files in your distribution file.",
                         page),
                    4, 0, 1, 2);
    return page;
}

void FrmProperties::setTabOrders() {
    const QList<QWidget*> order = {
        txtOwner,       txtPassword,         cmdShowPassword,   optShuffle,        optNoShuffle,
        chkDontShuffle, chkSameNumQs,        scrNumOfQs,        chkNoIdReq,
        chkAllowPrint,  chkAllowSelectNumQs, chkAllowExit,      chkAllowViewRealTimeScore,
        chkAllowEndScore, VScroll1,          chkCorrect[0],     chkCorrect[1],
        chkCorrect[3],  chkCorrect[2],       chkIncorrect[0],   chkIncorrect[1],
        chkIncorrect[3], chkIncorrect[2],    chkShowInstructions, txtInstructionsFileName,
        cmdEdit,        chkTimeLimit,        scrSecondsPerQ,    chkEncrypt,
        lstDependancies, cmdAdd,             cmdRemove,         Command1};
    setTabOrder(SSTab1, order.first());
    for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void FrmProperties::connectEvents() {
    connect(chkSameNumQs, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(chkTimeLimit, &QCheckBox::toggled, this, [this] { updateEnabled(); });
    connect(chkShowInstructions, &QCheckBox::toggled, this,
            &FrmProperties::showInstructionsToggled);
    connect(scrNumOfQs, &QScrollBar::valueChanged, this,
            [this](int value) { lblNumOfQs->setText(SpaceLedText(value)); });
    connect(scrSecondsPerQ, &QScrollBar::valueChanged, this,
            [this](int value) { lblSecondsPerQ->setText(SpaceLedText(value)); });
    connect(VScroll1, &QScrollBar::valueChanged, this,
            [this](int value) { Label5->setText(PassingScoreText(value)); });
    connect(cmdEdit, &QPushButton::clicked, this,
            [this] { emit instructionsEditRequested(txtInstructionsFileName->text()); });
    connect(cmdAdd, &QPushButton::clicked, this, &FrmProperties::showAddFileView);
    connect(cmdRemove, &QPushButton::clicked, this, &FrmProperties::removeSelectedDependency);
    connect(Command1, &QPushButton::clicked, this, &FrmProperties::SaveProperties);
}

void FrmProperties::updateEnabled() {
    const bool sameNum = chkSameNumQs->isChecked();
    lblNumOfQs->setEnabled(sameNum);
    scrNumOfQs->setEnabled(sameNum);
    const bool timeLimit = chkTimeLimit->isChecked();
    lblSecondsPerQ->setEnabled(timeLimit);
    scrSecondsPerQ->setEnabled(timeLimit);
    const bool instructions = chkShowInstructions->isChecked();
    txtInstructionsFileName->setEnabled(instructions);
    cmdEdit->setEnabled(instructions);
}

void FrmProperties::LoadProperties() {
    const std::string& path = test_->Path;
    loaded_ = true;
    setWindowTitle("Properties : " + ui::FromPath(path));
    TestRecord header{};
    if (!ReadTestRecord(path, 1, &header)) header = TestRecord{};  // shown as an empty header
    test_->EncryptionActive = LoadsEncrypted(header);
    showValues(PropertiesFromHeader(header, path));
}

void FrmProperties::showValues(const PropertiesValues& v) {
    txtInstructionsFileName->setText(ui::FromFileText(v.instructionsFile));
    txtOwner->setText(ui::FromFileText(v.owner));
    txtPassword->setText(ui::FromFileText(v.password));
    (v.shuffleAnswers ? optShuffle : optNoShuffle)->setChecked(true);
    // Show-instructions turning checked here acts as a click would and enters its
    // file in the dependency list; loading never takes an entry away.
    const bool instructionsShown = chkShowInstructions->isChecked();
    {
        const QSignalBlocker quiet(chkShowInstructions);
        for (std::size_t i = 0; i < optionBoxes_.size(); ++i) optionBoxes_[i]->setChecked(v.flags[i]);
    }
    if (!instructionsShown && chkShowInstructions->isChecked()) showInstructionsToggled(true);
    for (int i = 0; i < 4; ++i) {
        chkCorrect[i]->setChecked(v.correctFeedback[i]);
        chkIncorrect[i]->setChecked(v.incorrectFeedback[i]);
    }
    scrNumOfQs->setValue(v.questionsToAsk);
    scrSecondsPerQ->setValue(v.secondsPerQuestion);
    VScroll1->setValue(v.passingScore);
    lblNumOfQs->setText(QString::number(v.questionsToAsk));
    lblSecondsPerQ->setText(QString::number(v.secondsPerQuestion));
    Label5->setText(PassingScoreText(v.passingScore));
    updateEnabled();
}

PropertiesValues FrmProperties::shownValues() const {
    PropertiesValues v;
    v.owner = ui::ToFileText(txtOwner->text());
    v.password = ui::ToFileText(txtPassword->text());
    v.shuffleAnswers = !optNoShuffle->isChecked();
    for (std::size_t i = 0; i < optionBoxes_.size(); ++i) v.flags[i] = optionBoxes_[i]->isChecked();
    for (int i = 0; i < 4; ++i) {
        v.correctFeedback[i] = chkCorrect[i]->isChecked();
        v.incorrectFeedback[i] = chkIncorrect[i]->isChecked();
    }
    v.questionsToAsk = scrNumOfQs->value();
    v.secondsPerQuestion = scrSecondsPerQ->value();
    v.passingScore = VScroll1->value();
    v.instructionsFile = ui::ToFileText(txtInstructionsFileName->text());
    return v;
}

bool FrmProperties::SaveProperties() {
    const IoStatus status = SavePropertiesToTest(test_->Path, shownValues(), &test_->EncryptionActive);
    ui::Dialogs& dialogs = *ui::services().dialogs;
    if (!status) {
        dialogs.message(this, QString::fromLatin1(SaveFailureMessage(status, "the settings")));
    } else if (status.unflushed) {
        // Only a change of encryption replaces the file, and so flushes its folder.
        dialogs.message(this, QString::fromLatin1(UnflushedWarning(
                                  chkEncrypt->isChecked() ? "The test was encrypted" : "The test was decrypted")));
    }
    // The question editor's field limits follow the test's encryption, as the file
    // now holds it.
    emit saveAttempted();
    return status.ok;
}

bool FrmProperties::hasUnsavedChanges() const {
    if (!loaded_ || test_->Path.empty()) return false;  // nothing of a test is shown
    TestRecord stored{};
    if (!ReadTestRecord(test_->Path, 1, &stored)) return true;
    return PropertiesWouldChange(stored, shownValues());
}

void FrmProperties::closeEvent(QCloseEvent* event) {
    if (hasUnsavedChanges()) {
        const ui::Answer answer = ui::services().dialogs->askYesNoCancel(
            this, QStringLiteral("Save the changes to this test's properties?"), windowTitle());
        if (answer == ui::Answer::Cancel || (answer == ui::Answer::Yes && !SaveProperties())) {
            event->ignore();
            return;
        }
    }
    QWidget::closeEvent(event);
}

void FrmProperties::doFillFileList() {
    if (test_->Path.empty()) return;
    lstDependancies->clear();
    // Alphabetical, whatever the letter case; names differing only in case keep a
    // fixed order.
    QStringList names = DependencyNames(test_->Path);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    lstDependancies->addItems(names);
}

void FrmProperties::showOutcome(const DependencyOutcome& outcome) {
    if (!outcome.message.isEmpty()) ui::services().dialogs->message(this, outcome.message);
    if (outcome.listChanged) doFillFileList();
}

void FrmProperties::showInstructionsToggled(bool on) {
    updateEnabled();
    const QString path = txtInstructionsFileName->text();
    showOutcome(on ? AddInstructionsDependency(test_->Path, path)
                   : RemoveInstructionsDependency(test_->Path, path));
}

void FrmProperties::removeSelectedDependency() {
    const QList<QListWidgetItem*> selected = lstDependancies->selectedItems();
    showOutcome(RemoveDependency(test_->Path, selected.isEmpty() ? QString() : selected.first()->text()));
}

FrmAddFile* FrmProperties::addFileView() const { return addFile_; }

void FrmProperties::showAddFileView() {
    if (!addFile_) {
        addFile_ = new FrmAddFile(test_->Path, this);
        connect(addFile_, &FrmAddFile::dependencyAdded, this, &FrmProperties::doFillFileList);
        // The add view belongs to this test: it goes when this view goes.
        connect(this, &QObject::destroyed, addFile_.data(), [view = addFile_] {
            if (view) view->close();
        });
    }
    if (InFrame(this))
        emit windowRequested(addFile_);
    else
        ShowOnItsOwn(addFile_);
}

}  // namespace quorvel::builder
