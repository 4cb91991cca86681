// The question editor's window: what it shows, what each button writes into the test
// file (read back record by record), the moves and their counters, encrypted tests,
// the length limits, failed saves, damaged files and keyboard use.
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "../presenter/accessibility.h"
#include "controls.h"
#include "field_cipher.h"
#include "frm_test_build.h"
#include "mdi_form1.h"
#include "question_editor.h"
#include "test_doubles.h"
#include "test_record.h"
#include "text_conversion.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// The base colours the editor paints on the marked choice's box and on the others.
const QColor kGreen(200, 255, 200);
const QColor kWhite(255, 255, 255);
// Choice box i and correct-mark button i go together: kMarks[i] marks kChoices[i].
const char* const kChoices[5] = {"txtChoice1", "txtChoice2", "txtChoice3", "txtChoice4", "txtChoice5"};
const char* const kMarks[5] = {"Option4", "Option5", "Option6", "Option7", "Option8"};

// Fixed-width fields are compared without the trailing padding that TrimRight removes.
template <std::size_t N>
std::string Text(const char (&field)[N]) { return TrimRight(FieldText(field)); }

// One question as plain strings, with kind as the stored word: TRUE/FALSE, TYPED or MULTIPLE.
struct StoredQuestion {
    const char* kind;
    std::array<const char*, 5> choices;
    const char* answer;
    const char* question;
    const char* explanation;
};

class FrmTestBuildTest : public ::testing::Test {
protected:
    // Replaces the dialogs with scripted ones for the fixture's lifetime. It then creates a test
    // file holding only its header and points the shared test at it.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ui::Services replaced;
        replaced.dialogs = &dialogs;
        scoped = std::make_unique<ui::ScopedServices>(replaced);
        path = ui::ToPath(dir.filePath("Geography.tst"));
        ASSERT_TRUE(CreateTestFile(path, NewHeader()));
        test->Path = path;
    }
    void TearDown() override {
        // The editor is destroyed first, while the file and the replaced services still exist.
        editor.reset();
        ::chmod(path.c_str(), 0644);
        // Restores the default random source for the cipher after a test replaced it.
        SetCipherRandomSource({});
    }

    // The header's ShuffleAnswers is 1, while a saved question record has 0. This shows that the
    // header's values are not copied into questions.
    static TestRecord NewHeader() {
        TestRecord h{};
        SetField(header::Owner(h), "Ms Rivera");
        SetField(header::Password(h), "atlas");
        SetField(header::CorrectFeedback(h), "1000");
        SetField(header::IncorrectFeedback(h), "1110");
        h.ShuffleAnswers = 1;
        return h;
    }

    // Question n as another session of the editor would have written it (enciphered
    // when the test's EncryptionActive is on).
    void store(int n, const StoredQuestion& q) {
        // Question n goes to record n + 1 because record 1 is the header.
        TestRecord r{};
        r.Number = static_cast<std::int16_t>(n);
        SetField(r.Kind, EncryptField(q.kind, test->EncryptionActive));
        char* fields[5] = {r.Choice1, r.Choice2, r.Choice3, r.Choice4, r.Choice5};
        // Each choice is stored through StoreText with a width of 200.
        for (int i = 0; i < 5; ++i) StoreText(fields[i], 200, EncryptField(q.choices[i], test->EncryptionActive));
        SetField(r.Answer, EncryptField(q.answer, test->EncryptionActive));
        SetField(r.Question, EncryptField(q.question, test->EncryptionActive));
        SetField(r.Explanation, EncryptField(q.explanation, test->EncryptionActive));
        ASSERT_TRUE(WriteTestRecord(path, n + 1, r));
    }
    // One question of each kind. The true/false answer FALSE is choice 2, the typed answer sits in
    // choice 1, and Jupiter is the third multiple-choice choice, with the fourth left empty.
    void storeThree() {
        store(1, {"TRUE/FALSE", {"TRUE", "FALSE", "", "", ""}, "FALSE", "The sun is cold.", "It is hot."});
        store(2, {"TYPED", {"Au", "", "", "", ""}, "Au", "Symbol of gold?", "From aurum."});
        store(3, {"MULTIPLE", {"Mars", "Venus", "Jupiter", "", "Pluto"}, "Jupiter", "Largest planet?",
                  "A gas giant."});
    }

    // Each call replaces the previous editor with a new one, so it reads the file as it is now.
    FrmTestBuild* open() {
        editor = std::make_unique<FrmTestBuild>(test);
        editor->openEditor();
        return editor.get();
    }

    template <typename T>
    T* find(const char* name) const {
        T* w = editor->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    ui::LimitedTextEdit* box(const char* name) const { return find<ui::LimitedTextEdit>(name); }
    QPushButton* button(const char* name) const { return find<QPushButton>(name); }
    void click(const char* name) const { button(name)->click(); }
    QString text(const char* name) const { return box(name)->toPlainText(); }
    void type(const char* name, const QString& t) const { box(name)->setPlainText(t); }
    // The counter reads "<shown position> of <stored count>". A new question beyond the stored
    // ones shows a position one past the count.
    QString counter() const { return find<QLabel>("Label11")->text(); }
    QString number() const { return find<QLabel>("lblQuestionNumber")->text(); }
    QColor colour(const char* name) const { return box(name)->palette().color(QPalette::Base); }
    // Visibility is judged relative to the editor, so it works while the editor itself is not
    // shown.
    bool shown(const char* name) const { return find<QWidget>(name)->isVisibleTo(editor.get()); }
    // The index of the checked correct-mark button, -1 for none.
    int mark() const {
        for (int i = 0; i < 5; ++i)
            if (button(kMarks[i])->isChecked()) return i;
        return -1;
    }
    // Exactly choice `i` is painted light green, the others white.
    void expectHighlight(int i) const {
        for (int c = 0; c < 5; ++c) EXPECT_EQ(colour(kChoices[c]), c == i ? kGreen : kWhite) << kChoices[c];
    }

    // The count includes the header, so 1 means no questions are stored.
    long count() const {
        long n = 0;
        EXPECT_TRUE(CountTestRecords(path, &n));
        return n;
    }
    // Records are numbered from 1, and record 1 is the header.
    TestRecord record(long r) const {
        TestRecord rec;
        EXPECT_TRUE(ReadTestRecord(path, r, &rec));
        return rec;
    }
    // Used to show that a step left the file byte for byte unchanged. An unreadable file gives an
    // empty array.
    QByteArray fileBytes() const {
        QFile f(ui::FromPath(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    ui::ScriptedDialogs dialogs;
    std::unique_ptr<ui::ScopedServices> scoped;
    std::string path;
    // Shared with each editor that open creates.
    SharedTest test = std::make_shared<OpenTest>();  // the test the editor works on
    std::unique_ptr<FrmTestBuild> editor;
};

// ---- Opening --------------------------------------------------------------------

TEST_F(FrmTestBuildTest, OpensAJustCreatedTestOnANewTrueFalseQuestion) {
    open();
    EXPECT_EQ(editor->windowTitle(), "Building " + ui::FromPath(path));
    EXPECT_EQ(number(), "1");
    // "1 of 0" means question 1 is new and none are stored.
    EXPECT_EQ(counter(), "1 of 0");
    EXPECT_TRUE(button("Option1")->isChecked());
    EXPECT_EQ(mark(), 0);
    EXPECT_EQ(text("txtChoice1"), "TRUE");
    EXPECT_EQ(text("txtChoice2"), "FALSE");
    EXPECT_TRUE(box("txtChoice1")->isReadOnly());
    EXPECT_TRUE(box("txtChoice2")->isReadOnly());
    expectHighlight(0);
    // Choices 3 to 5 and their marks are both hidden and disabled for true/false.
    for (int i = 2; i < 5; ++i) {
        EXPECT_FALSE(shown(kChoices[i]));
        EXPECT_FALSE(box(kChoices[i])->isEnabled());
        EXPECT_FALSE(shown(kMarks[i]));
        EXPECT_FALSE(button(kMarks[i])->isEnabled());
    }
    EXPECT_EQ(editor->focusWidget(), box("txtQuestion"));
    EXPECT_EQ(count(), 1);  // opening writes nothing
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FrmTestBuildTest, ControlsCarryTheirCaptionsAndTheWindowIsFixed) {
    open();
    const std::pair<const char*, const char*> captions[] = {
        {"Option1", "True/False"}, {"Option2", "Typed Answer"}, {"Option3", "Multiple Choice"},
        {"Option4", "< Correct"},  {"Option8", "< Correct"},    {"Command7", "<<"},
        {"Command3", "< Back"},    {"Command1", "Next >"},      {"Command8", ">>"},
        {"Command4", "Save"},      {"Command2", "&Done"},
    };
    for (const auto& [name, caption] : captions) EXPECT_EQ(button(name)->text(), caption) << name;
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Question style"}, {"Label3", "Q"}, {"Label2_0", "A"}, {"Label9", "Explanation"},
        {"Label2_1", "E"},
    };
    for (const auto& [name, caption] : labels) EXPECT_EQ(find<QLabel>(name)->text(), caption) << name;
    EXPECT_EQ(button("Command7")->toolTip(), "Go to first question");
    EXPECT_EQ(button("Command8")->toolTip(), "go to last question");
    for (const char* kind : {"Option1", "Option2", "Option3"}) EXPECT_TRUE(button(kind)->isCheckable());

    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(editor->minimumSize(), editor->maximumSize());
    EXPECT_FALSE(editor->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(editor->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(FrmTestBuildTest, OpensOnTheFirstStoredQuestion) {
    storeThree();
    open();
    EXPECT_EQ(counter(), "1 of 3");
    EXPECT_EQ(text("txtQuestion"), "The sun is cold.");
    EXPECT_EQ(text("txtExplain"), "It is hot.");
    EXPECT_TRUE(button("Option1")->isChecked());
    // The stored answer FALSE matches the second choice, so the second mark is checked.
    EXPECT_EQ(mark(), 1);
    expectHighlight(1);
}

// ---- Writing each kind ----------------------------------------------------------

TEST_F(FrmTestBuildTest, SaveWritesEachKindIntoTheQuestionsRecord) {
    struct Case {
        const char* kindButton;
        // An empty array is all null pointers, so nothing is typed for the true/false cases.
        std::array<const char*, 5> typed;  // nullptr: the box is left as the kind makes it
        int correct;
        const char* kind;
        std::array<const char*, 5> stored;
        const char* answer;
    };
    const Case cases[] = {
        {"Option1", {}, 1, "TRUE/FALSE", {"TRUE", "FALSE", "", "", ""}, "FALSE"},
        {"Option1", {}, 0, "TRUE/FALSE", {"TRUE", "FALSE", "", "", ""}, "TRUE"},
        {"Option2", {"Au"}, 0, "TYPED", {"Au", "", "", "", ""}, "Au"},
        {"Option3", {"Mars", "Venus", "Jupiter", "", "Pluto"}, 2, "MULTIPLE",
         {"Mars", "Venus", "Jupiter", "", "Pluto"}, "Jupiter"},
    };
    // The file is recreated for each case so that record 2 is always the one saved question.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(CreateTestFile(path, NewHeader()));
        open();
        click(c.kindButton);
        for (int i = 0; i < 5; ++i)
            if (c.typed[i]) type(kChoices[i], c.typed[i]);
        // The stored answer is the text of the marked choice, as the answer column of the cases
        // shows.
        click(kMarks[c.correct]);
        type("txtQuestion", "Line one\nline two");
        type("txtExplain", "Because.");
        click("Command4");

        // Save wrote exactly one record after the header.
        ASSERT_EQ(count(), 2);
        const TestRecord r = record(2);
        EXPECT_EQ(r.Number, 1);
        EXPECT_EQ(Text(r.Kind), c.kind);
        EXPECT_EQ(Text(r.Choice1), c.stored[0]);
        EXPECT_EQ(Text(r.Choice2), c.stored[1]);
        EXPECT_EQ(Text(r.Choice3), c.stored[2]);
        EXPECT_EQ(Text(r.Choice4), c.stored[3]);
        EXPECT_EQ(Text(r.Choice5), c.stored[4]);
        EXPECT_EQ(Text(r.Answer), c.answer);
        EXPECT_EQ(Text(r.Question), "Line one\nline two");
        EXPECT_EQ(Text(r.Explanation), "Because.");
        EXPECT_EQ(r.Options[0], '\0');  // fields questions do not use stay as a new record has them
        EXPECT_EQ(r.ShuffleAnswers, 0);
        EXPECT_EQ(Text(header::Owner(record(1))), "Ms Rivera");  // the header is untouched
        // After Save, the question counts as stored.
        EXPECT_EQ(counter(), "1 of 1");
        EXPECT_TRUE(dialogs.shown.empty());
    }
}

TEST_F(FrmTestBuildTest, CorrectMarkPaintsItsChoice) {
    open();
    // Multiple choice enables all five marks. Marking in the order 3, 0, 4 shows that the previous
    // highlight is cleared each time.
    click("Option3");
    for (int i : {3, 0, 4}) {
        click(kMarks[i]);
        EXPECT_EQ(mark(), i);
        expectHighlight(i);
    }
}

// ---- Moves ----------------------------------------------------------------------

TEST_F(FrmTestBuildTest, NextFromANewQuestionAppendsItAndStartsANewMultipleChoiceQuestion) {
    open();
    type("txtQuestion", "The sun is cold.");
    // Marks the second choice, FALSE.
    click("Option5");  // FALSE
    click("Command1");

    // Next appended the new question as record 2.
    ASSERT_EQ(count(), 2);
    EXPECT_EQ(Text(record(2).Answer), "FALSE");
    EXPECT_EQ(number(), "2");
    // Position 2 comes after the one stored question.
    EXPECT_EQ(counter(), "2 of 1");
    EXPECT_TRUE(button("Option3")->isChecked());
    EXPECT_EQ(mark(), 1);  // where the previous question had it
    expectHighlight(1);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(kChoices[i]), "");
        EXPECT_FALSE(box(kChoices[i])->isReadOnly());
        EXPECT_TRUE(shown(kChoices[i]));
        EXPECT_TRUE(shown(kMarks[i]));
    }
    EXPECT_EQ(text("txtQuestion"), "");
    EXPECT_EQ(editor->focusWidget(), box("txtQuestion"));

    // A second Next appends again.
    type("txtQuestion", "Second");
    click("Command1");
    EXPECT_EQ(count(), 3);
    EXPECT_EQ(counter(), "3 of 2");
}

TEST_F(FrmTestBuildTest, BackAndFirstOnQuestionOneChangeAndSaveNothing) {
    // Runs once on a new question 1 and once on a stored one.
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored question 1" : "new question 1");
        ASSERT_TRUE(CreateTestFile(path, NewHeader()));
        if (stored) storeThree();
        open();
        const QByteArray before = fileBytes();
        type("txtQuestion", "edited");
        // Back and First have nowhere to go from question 1. The typed text stays in the box, and
        // it is neither saved nor reloaded.
        for (const char* move : {"Command3", "Command7"}) {
            click(move);
            EXPECT_EQ(fileBytes(), before);
            EXPECT_EQ(number(), "1");
            EXPECT_EQ(text("txtQuestion"), "edited");
        }
    }
}

TEST_F(FrmTestBuildTest, MovesBetweenStoredQuestionsSavingEachOneLeft) {
    storeThree();
    open();
    // Buttons Command1, Command3, Command7 and Command8 are Next, Back, First and Last.
    const struct Step {
        const char* button;
        const char* counter;
        const char* kindButton;
        const char* question;
        const char* choice1;
        int mark;
    } steps[] = {
        {"Command1", "2 of 3", "Option2", "Symbol of gold?", "Au", 0},
        {"Command1", "3 of 3", "Option3", "Largest planet?", "Mars", 2},
        {"Command3", "2 of 3", "Option2", "Symbol of gold?", "Au", 0},
        {"Command7", "1 of 3", "Option1", "The sun is cold.", "TRUE", 1},
        {"Command8", "3 of 3", "Option3", "Largest planet?", "Mars", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.button) + " to " + s.counter);
        click(s.button);
        EXPECT_EQ(counter(), s.counter);
        EXPECT_TRUE(button(s.kindButton)->isChecked());
        EXPECT_EQ(text("txtQuestion"), s.question);
        EXPECT_EQ(text("txtChoice1"), s.choice1);
        EXPECT_EQ(mark(), s.mark);
        expectHighlight(s.mark);
        EXPECT_EQ(editor->focusWidget(), box("txtQuestion"));
        EXPECT_EQ(count(), 4);  // stored questions are rewritten, never added
    }
    // The typed question shows only its answer box.
    click("Command3");
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(shown(kChoices[i]));
    EXPECT_TRUE(shown("txtChoice1"));
    EXPECT_FALSE(box("txtChoice1")->isReadOnly());
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FrmTestBuildTest, LastOnTheLastQuestionSavesItAndShowsItAgain) {
    storeThree();
    open();
    click("Command8");
    type("txtQuestion", "Largest planet of all?");
    // Last on the last question saves it and reloads it in place.
    click("Command8");
    EXPECT_EQ(counter(), "3 of 3");
    EXPECT_EQ(text("txtQuestion"), "Largest planet of all?");
    EXPECT_EQ(Text(record(4).Question), "Largest planet of all?");
    EXPECT_EQ(count(), 4);

    // Next from the last stored question starts a new one; Last saves it as the last.
    click("Command1");
    // Next from the last stored question opens a new one, one past the count.
    EXPECT_EQ(counter(), "4 of 3");
    type("txtQuestion", "Fourth");
    click("Command8");
    EXPECT_EQ(counter(), "4 of 4");
    EXPECT_EQ(text("txtQuestion"), "Fourth");
    // The new question is saved after the three stored ones, as record 5 numbered 4.
    EXPECT_EQ(record(5).Number, 4);
}

TEST_F(FrmTestBuildTest, BackFromANewQuestionStoresIt) {
    storeThree();
    open();
    click("Command8");
    click("Command1");  // new question 4
    type("txtQuestion", "Fourth");
    click("Command3");
    // The new question is stored, so the count grows to 4 while question 3 is shown.
    EXPECT_EQ(counter(), "3 of 4");
    EXPECT_EQ(Text(record(5).Question), "Fourth");
}

// A new question left with nothing typed is never stored, whichever way the author
// moves away from it; the fixed TRUE and FALSE count as nothing typed.
TEST_F(FrmTestBuildTest, MovingAwayFromABlankNewQuestionStoresNothing) {
    struct Case {
        const char* move;
        const char* kind;  // the kind chosen for the blank question
        const char* shownAfter;
    };
    // Next from a blank question 4 stays on 4 rather than opening a fifth question.
    const Case cases[] = {
        {"Command3", "Option3", "3"}, {"Command3", "Option1", "3"}, {"Command3", "Option2", "3"},
        {"Command7", "Option3", "1"}, {"Command8", "Option3", "3"}, {"Command1", "Option3", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.move) + " from a blank " + c.kind);
        ASSERT_TRUE(CreateTestFile(path, NewHeader()));
        storeThree();
        open();
        // Last, then Next, reaches a new blank question 4.
        click("Command8");
        click("Command1");  // new question 4
        click(c.kind);
        // The bytes are taken after the kind is chosen, so only the move itself is judged.
        const QByteArray before = fileBytes();

        click(c.move);
        EXPECT_EQ(fileBytes(), before);
        EXPECT_EQ(number(), c.shownAfter);
        EXPECT_EQ(count(), 4);
    }
}

TEST_F(FrmTestBuildTest, TheQuestionsOfABlankOneAreStillStoredOnceTyped) {
    storeThree();
    open();
    click("Command8");
    click("Command1");  // new question 4
    // An explanation alone is enough for the question to be stored.
    type("txtExplain", "Only an explanation");
    click("Command3");
    ASSERT_EQ(count(), 5);
    EXPECT_EQ(Text(record(5).Explanation), "Only an explanation");

    // Next then Back on the last question: the blank question after it leaves no record.
    click("Command8");
    click("Command1");
    click("Command3");
    EXPECT_EQ(count(), 5);
    EXPECT_EQ(counter(), "4 of 4");
}

// ---- Delete Question --------------------------------------------------------------

TEST_F(FrmTestBuildTest, DeleteAsksWithNoAsTheDefaultAndNoKeepsTheQuestion) {
    storeThree();
    open();
    click("Command1");  // question 2
    const QByteArray before = fileBytes();
    // The scripted answer is No, so the question and the file must stay as they were.
    dialogs.yesNoAnswers = {false};
    click("cmdDelete");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "yesno");
    EXPECT_EQ(dialogs.shown[0].text, "Delete question 2?");
    // No is the default answer, so a careless Return keeps the question.
    EXPECT_EQ(dialogs.shown[0].defaultAnswer, ui::Answer::No);
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(text("txtQuestion"), "Symbol of gold?");
}

// The later questions move up and are numbered again; the header and every other byte
// of the records stay.
TEST_F(FrmTestBuildTest, DeleteRemovesTheShownQuestionAndRenumbersTheLaterOnes) {
    struct Case {
        int shown;  // the question deleted
        std::vector<std::string> left;
        const char* questionShownAfter;
        const char* counterAfter;
    };
    // After deleting, the next question is shown. Deleting the last one shows the one before,
    // which becomes the new last.
    const Case cases[] = {
        {2, {"The sun is cold.", "Largest planet?"}, "Largest planet?", "2 of 2"},
        {1, {"Symbol of gold?", "Largest planet?"}, "Symbol of gold?", "1 of 2"},
        {3, {"The sun is cold.", "Symbol of gold?"}, "Symbol of gold?", "2 of 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("question " + std::to_string(c.shown));
        ASSERT_TRUE(CreateTestFile(path, NewHeader()));
        storeThree();
        const TestRecord header = record(1);
        const TestRecord third = record(4);
        open();
        // Next is clicked shown - 1 times to reach the question to delete.
        for (int i = 1; i < c.shown; ++i) click("Command1");
        dialogs.yesNoAnswers = {true};
        click("cmdDelete");

        ASSERT_EQ(count(), 3);
        // The header is compared as encoded bytes, so any change to it fails.
        EXPECT_EQ(EncodeRecord(record(1)), EncodeRecord(header));
        for (std::size_t i = 0; i < c.left.size(); ++i) {
            const TestRecord left = record(static_cast<long>(i) + 2);
            EXPECT_EQ(Text(left.Question), c.left[i]);
            EXPECT_EQ(left.Number, static_cast<std::int16_t>(i + 1));
        }
        // Only when question 1 or 2 was deleted does the old question 3 now sit in record 3.
        if (c.shown < 3) {  // the third question moved up: only its number changed
            TestRecord moved = record(3);
            moved.Number = third.Number;
            EXPECT_EQ(EncodeRecord(moved), EncodeRecord(third));
        }
        EXPECT_EQ(text("txtQuestion"), c.questionShownAfter);
        EXPECT_EQ(counter(), c.counterAfter);
    }
}

TEST_F(FrmTestBuildTest, DeletingTheOnlyQuestionLeavesAnEmptyTestOnANewQuestion) {
    store(1, {"MULTIPLE", {"A", "B", "", "", ""}, "B", "Only one", ""});
    open();
    dialogs.yesNoAnswers = {true};
    click("cmdDelete");
    // Only the header remains, and the editor starts a new true/false question.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(counter(), "1 of 0");
    EXPECT_TRUE(button("Option1")->isChecked());
    EXPECT_EQ(text("txtQuestion"), "");
}

TEST_F(FrmTestBuildTest, DeletingANewQuestionDropsItsTextsAndWritesNothing) {
    storeThree();
    open();
    click("Command8");
    click("Command1");  // new question 4
    type("txtQuestion", "Half written");
    const QByteArray before = fileBytes();
    dialogs.yesNoAnswers = {true};
    click("cmdDelete");
    // A question that was never saved has no record, so deleting it writes nothing and shows the
    // last stored question.
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(counter(), "3 of 3");
    EXPECT_EQ(text("txtQuestion"), "Largest planet?");
}

TEST_F(FrmTestBuildTest, ADeleteThatCannotWriteLeavesTheTestAndTheQuestion) {
    storeThree();
    open();
    click("Command1");
    const QByteArray before = fileBytes();
    // A read-only file makes the delete fail. The test then expects one message and no change at
    // all.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    dialogs.yesNoAnswers = {true};
    click("cmdDelete");
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(kWriteDeniedMessage)});
    EXPECT_EQ(fileBytes(), before);
    EXPECT_EQ(counter(), "2 of 3");
    EXPECT_EQ(text("txtQuestion"), "Symbol of gold?");
}

TEST_F(FrmTestBuildTest, DoneWithoutSaveLosesTheEdits) {
    storeThree();
    open();
    const QByteArray before = fileBytes();
    editor->show();
    type("txtQuestion", "edited but not saved");
    // Done closes the window without saving what was typed.
    click("Command2");
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(fileBytes(), before);
}

// ---- Encrypted tests ------------------------------------------------------------

TEST_F(FrmTestBuildTest, EncryptedQuestionsDifferEachSaveAndReadBackAsTheirKind) {
    TestRecord h = NewHeader();
    std::array<bool, 11> flags{};
    // Option flags are numbered from 1, hence kEncrypt - 1.
    flags[kEncrypt - 1] = true;
    SetField(h.Options, BuildOptions(flags, 30));
    // The editor takes its encryption state from the shared test, not from the header.
    test->EncryptionActive = true;
    // Eleven values in turn (shifts 1 to 9): two saves start at different places.
    SetCipherRandomSource([k = 0]() mutable { return (k++ % 11) / 11.0; });
    const struct {
        const char* kindButton;
        const char* readBack;
        int mark;
    } cases[] = {{"Option1", "TRUE/FA", 1}, {"Option2", "TYPED", 0}, {"Option3", "MULTIPL", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.readBack);
        ASSERT_TRUE(CreateTestFile(path, h));
        open();
        click(c.kindButton);
        // True/false choices are fixed and read-only. The typed kind and multiple choice take a
        // typed first choice.
        if (!box("txtChoice1")->isReadOnly()) type("txtChoice1", "Paris");
        // Only multiple choice shows the third box.
        if (shown("txtChoice3")) {
            type("txtChoice2", "Rome");
            type("txtChoice3", "Oslo");
        }
        click(kMarks[c.mark]);
        type("txtQuestion", "Which one?");
        click("Command4");
        const auto first = EncodeRecord(record(2));
        click("Command4");
        const TestRecord second = record(2);
        // The random source has moved on between the two saves, so the same question is enciphered
        // differently.
        EXPECT_NE(EncodeRecord(second), first);
        EXPECT_NE(Text(second.Question), "Which one?");  // not stored plain
        EXPECT_EQ(DecryptField(FieldText(second.Kind), true), c.readBack);

        const QString choice = text(kChoices[c.mark]);
        // A new editor reads the enciphered record back and shows it as it was typed.
        open();
        EXPECT_TRUE(button(c.kindButton)->isChecked());
        EXPECT_EQ(text("txtQuestion"), "Which one?");
        EXPECT_EQ(mark(), c.mark);
        EXPECT_EQ(text(kChoices[c.mark]), choice);
    }
}

// ---- Loading rules --------------------------------------------------------------

TEST_F(FrmTestBuildTest, AnAnswerMatchingNoChoiceKeepsThePreviousMark) {
    // The answer d matches the fourth choice, giving mark 3.
    store(1, {"MULTIPLE", {"a", "b", "c", "d", "e"}, "d", "One", ""});
    // nothing matches no choice, so the mark stays at 3.
    store(2, {"MULTIPLE", {"a", "b", "c", "d", "e"}, "nothing", "Two", ""});
    // PARIS matches neither Paris nor paris, so the match is exact in case and the mark stays at
    // 3.
    store(3, {"MULTIPLE", {"Paris", "paris", "", "", ""}, "PARIS", "Three", ""});
    // same matches choices 2 and 5, and the mark goes to 4, the later of the two.
    store(4, {"MULTIPLE", {"x", "same", "y", "", "same"}, "same", "Four", ""});
    open();
    EXPECT_EQ(mark(), 3);
    const std::pair<const char*, int> loads[] = {{"Two", 3}, {"Three", 3}, {"Four", 4}};
    for (const auto& [question, expected] : loads) {
        click("Command1");
        EXPECT_EQ(text("txtQuestion"), question);
        EXPECT_EQ(mark(), expected);
        expectHighlight(expected);
    }
}

TEST_F(FrmTestBuildTest, SwitchingKinds) {
    open();
    click("Option3");
    for (int i = 0; i < 5; ++i) type(kChoices[i], QString("choice %1").arg(i + 1));
    // Marks the third choice, index 2.
    click("Option6");

    click("Option3");  // the kind already shown: what is typed stays
    EXPECT_EQ(text("txtChoice5"), "choice 5");
    EXPECT_EQ(mark(), 2);

    // Switching to true/false fills in TRUE and FALSE, empties the other boxes and moves the mark
    // to the first choice.
    click("Option1");
    EXPECT_EQ(text("txtChoice1"), "TRUE");
    EXPECT_EQ(text("txtChoice2"), "FALSE");
    for (int i = 2; i < 5; ++i) {
        EXPECT_EQ(text(kChoices[i]), "");
        EXPECT_FALSE(shown(kChoices[i]));
    }
    EXPECT_EQ(mark(), 0);
    expectHighlight(0);

    // Switching back to multiple choice empties every box, including the TRUE and FALSE put in by
    // the previous kind.
    click("Option3");
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(text(kChoices[i]), "");
        EXPECT_TRUE(shown(kChoices[i]));
        EXPECT_TRUE(box(kChoices[i])->isEnabled());
        EXPECT_FALSE(box(kChoices[i])->isReadOnly());
        EXPECT_TRUE(button(kMarks[i])->isEnabled());
    }
    EXPECT_EQ(mark(), 0);  // the mark stays where it was
    expectHighlight(0);

    click("Option8");
    type("txtChoice5", "five");
    // The typed kind shows one box and one mark, so the mark moves back to the first choice and
    // the box is emptied.
    click("Option2");
    EXPECT_TRUE(button("Option2")->isChecked());
    EXPECT_EQ(text("txtChoice1"), "");
    EXPECT_FALSE(box("txtChoice1")->isReadOnly());
    EXPECT_EQ(mark(), 0);
    expectHighlight(0);
    for (int i = 1; i < 5; ++i) {
        EXPECT_FALSE(shown(kChoices[i]));
        EXPECT_FALSE(shown(kMarks[i]));
    }
}

// ---- Maximum lengths ------------------------------------------------------------

TEST_F(FrmTestBuildTest, TextBoxesHoldWhatTheirFieldsKeep) {
    const struct {
        const char* name;
        int plain, encrypted;
    } boxes[] = {{"txtQuestion", 500, 497}, {"txtChoice1", 200, 197}, {"txtChoice5", 200, 197},
                 {"txtExplain", 500, 497}};
    for (bool encrypted : {false, true}) {
        test->EncryptionActive = encrypted;
        // A new editor is opened for each mode because the limits follow the test's
        // EncryptionActive.
        open();
        click("Option3");
        for (const auto& b : boxes) {
            SCOPED_TRACE(std::string(b.name) + (encrypted ? " encrypted" : " plain"));
            const int limit = encrypted ? b.encrypted : b.plain;
            ui::LimitedTextEdit* edit = box(b.name);
            EXPECT_EQ(edit->maxLength(), limit);

            // Typing stops at the limit; a line break is refused as well.
            type(b.name, QString(limit - 2, 'a'));
            edit->moveCursor(QTextCursor::End);
            // Only two of the three keys fit after limit - 2 characters.
            QTest::keyClicks(edit, "xyz");
            EXPECT_EQ(text(b.name), QString(limit - 2, 'a') + "xy");
            QTest::keyClick(edit, Qt::Key_Return);
            EXPECT_EQ(edit->length(), limit);

            // A paste keeps what fits, in place of the selection.
            type(b.name, QString(limit - 3, 'b'));
            edit->moveCursor(QTextCursor::End);
            QApplication::clipboard()->setText("12345");
            edit->paste();
            // Three of the five pasted characters fit after limit - 3 characters.
            EXPECT_EQ(text(b.name), QString(limit - 3, 'b') + "123");
            edit->selectAll();
            // With all selected, the paste replaces the text, so all five fit.
            edit->paste();
            EXPECT_EQ(text(b.name), "12345");
        }
        // What fits is stored whole.
        type("txtChoice1", QString(encrypted ? 197 : 200, 'c'));
        click("Command4");
        // The saved choice is decrypted only when encryption is on, and then trimmed before the
        // comparison.
        EXPECT_EQ(Trim(DecryptField(FieldText(record(2).Choice1), encrypted)), std::string(encrypted ? 197 : 200, 'c'));
        // Resets the file so the second mode also writes its question as record 2.
        ASSERT_TRUE(CreateTestFile(path, NewHeader()));
    }
}

TEST_F(FrmTestBuildTest, ShrunkLimitsCutLongerTexts) {
    open();
    click("Option3");
    type("txtChoice2", QString(200, 'c'));
    type("txtQuestion", QString(500, 'q'));
    test->EncryptionActive = true;
    // Recomputes the limits from EncryptionActive, cutting any text that no longer fits.
    editor->refreshFieldLimits();
    EXPECT_EQ(text("txtChoice2"), QString(197, 'c'));
    EXPECT_EQ(text("txtQuestion"), QString(497, 'q'));
    test->EncryptionActive = false;
    editor->refreshFieldLimits();
    EXPECT_EQ(box("txtChoice2")->maxLength(), 200);
    // Raising the limit again does not bring back the cut characters.
    EXPECT_EQ(text("txtChoice2"), QString(197, 'c'));
}

// ---- Failed saves ---------------------------------------------------------------

// A save that cannot be written shows the message once and the editor stays on the
// question with its text: the move does not happen.
TEST_F(FrmTestBuildTest, AFailedSaveKeepsTheEditorOnTheQuestion) {
    // These moves are Next, Back, First, Last and Save, and every one saves the shown question
    // first.
    const char* moves[] = {"Command1", "Command3", "Command7", "Command8", "Command4"};
    for (bool folderGone : {true, false}) {
        for (const char* move : moves) {
            SCOPED_TRACE(std::string(move) + (folderGone ? ", folder gone" : ", read-only file"));
            // Each round works in its own folder so that removing it cannot disturb other rounds.
            QTemporaryDir own;
            path = ui::ToPath(own.filePath("Quiz.tst"));
            test->Path = path;
            ASSERT_TRUE(CreateTestFile(path, NewHeader()));
            storeThree();
            open();
            click("Command1");  // question 2
            type("txtQuestion", "edited");
            const QByteArray before = fileBytes();
            if (folderGone)
                ASSERT_TRUE(own.remove());
            else
                ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
            // Only this move's messages are counted.
            dialogs.shown.clear();

            click(move);
            EXPECT_EQ(dialogs.messages(), QStringList{folderGone ? QString::fromLatin1(kTestMissingMessage)
                                                                 : QString::fromLatin1(kWriteDeniedMessage)});
            EXPECT_EQ(number(), "2");
            EXPECT_EQ(text("txtQuestion"), "edited");
            EXPECT_EQ(text("txtChoice1"), "Au");
            EXPECT_TRUE(button("Option2")->isChecked());
            // The bytes are compared only when the file still exists.
            if (!folderGone) {
                EXPECT_EQ(fileBytes(), before);
            }
            ::chmod(path.c_str(), 0644);
        }
    }
    // The text behind kWriteDeniedMessage, taken from the last, read-only round. value(0) gives an
    // empty string when no message was shown.
    EXPECT_EQ(dialogs.messages().value(0),
              "Access to change this test file was denied by your OS.\nMake sure the file is not READ ONLY.");
}

// ---- Damaged and missing files --------------------------------------------------

TEST_F(FrmTestBuildTest, AMissingTestOpensEmptyAndIsNotCreated) {
    test->Path = ui::ToPath(dir.filePath("gone/Missing.tst"));
    open();
    EXPECT_EQ(counter(), "1 of 0");
    EXPECT_TRUE(button("Option1")->isChecked());
    // Opening a missing test does not create it or its folder.
    EXPECT_FALSE(QFile::exists(dir.filePath("gone/Missing.tst")));
    type("txtQuestion", "Where did it go?");
    click("Command1");
    EXPECT_EQ(dialogs.messages(), QStringList{QString::fromLatin1(kTestMissingMessage)});
    // The failed save keeps the editor on question 1.
    EXPECT_EQ(number(), "1");
}

TEST_F(FrmTestBuildTest, ATestCutShortShowsWhatItHolds) {
    storeThree();
    const QByteArray whole = fileBytes();
    const struct {
        int bytesOfQuestion1;
        const char* counter;
        const char* question;
        const char* choice2;
        const char* explanation;
    } cases[] = {
        // More than half a record counts: the question shows, the missing tail is empty.
        {1400, "1 of 1", "The sun is cold.", "FALSE", ""},
        // Less than half is no question at all.
        {1000, "1 of 0", "", "FALSE", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytesOfQuestion1);
        QFile f(ui::FromPath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Keeps the whole header and only the given number of bytes of question 1.
        f.write(whole.left(static_cast<int>(kTestRecordSize) + c.bytesOfQuestion1));
        f.close();
        open();
        EXPECT_EQ(counter(), c.counter);
        EXPECT_TRUE(button("Option1")->isChecked());
        EXPECT_EQ(text("txtQuestion"), c.question);
        // When question 1 is dropped, the new true/false question shows its fixed FALSE as the
        // second choice.
        EXPECT_EQ(text("txtChoice2"), c.choice2);
        EXPECT_EQ(text("txtExplain"), c.explanation);
    }
}

TEST_F(FrmTestBuildTest, ADamagedNumberNeverSendsASaveOverTheHeader) {
    storeThree();
    TestRecord q1 = record(2);
    // A save placed by this stored number would go to record 0 + 1, which is the header.
    q1.Number = 0;
    ASSERT_TRUE(WriteTestRecord(path, 2, q1));
    const TestRecord header = record(1);
    open();
    EXPECT_EQ(number(), "1");
    click("Command4");
    EXPECT_EQ(EncodeRecord(record(1)), EncodeRecord(header));
    // The save went to record 2 and repaired the number to 1.
    EXPECT_EQ(record(2).Number, 1);
}

// ---- The main window ------------------------------------------------------------

TEST_F(FrmTestBuildTest, InTheFrameOpenAndCloseSwitchTheEditCommandsAndThePropertiesView) {
    const QString previous = QDir::currentPath();
    // The frame runs with the test folder as its working directory. The inner block ends the frame
    // before the old directory is restored.
    QDir::setCurrent(dir.path());
    {
        MDIForm1 frame;
        frame.openTestViews(ui::FromPath(path), false);
        FrmTestBuild* form = frame.questionEditor();
        ASSERT_NE(form, nullptr);
        QPointer<QWidget> properties = frame.findChild<QWidget*>("frmProperties");
        ASSERT_TRUE(properties);
        for (const char* name : {"mnuOpen", "mnuNew"}) {
            QAction* command = frame.findChild<QAction*>(name);
            ASSERT_NE(command, nullptr) << name;
            // Open and New are disabled while a test is being edited.
            EXPECT_FALSE(command->isEnabled()) << name;
        }
        EXPECT_EQ(frame.questionEditor(), form);

        form->findChild<QPushButton*>("Command2")->click();
        // Done deletes the editor later, so deferred deletes are run before the views are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The properties view closes together with the editor.
        EXPECT_FALSE(properties);
        EXPECT_EQ(frame.questionEditor(), nullptr);
        for (const char* name : {"mnuOpen", "mnuNew"}) EXPECT_TRUE(frame.findChild<QAction*>(name)->isEnabled());
    }
    QDir::setCurrent(previous);
}

// ---- Keyboard and screen readers ------------------------------------------------

TEST_F(FrmTestBuildTest, EveryControlIsNamedAndOnTheTabPath) {
    open();
    for (const char* kind : {"Option1", "Option2", "Option3"}) {
        click(kind);
        // Each kind changes which controls are shown, so naming is checked for all three.
        EXPECT_EQ(UnnamedControls(editor.get()), QStringList()) << kind;
    }
    // Multiple choice: every control is in use.
    QStringList order;
    QWidget* w = editor.get();
    // Walks the whole focus chain from the editor back to itself, keeping the visible, enabled
    // widgets that accept Tab.
    do {
        w = w->nextInFocusChain();
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(editor.get()) && w->isEnabled())
            order << w->objectName();
    } while (w != editor.get());
    // The order is the kinds, the question, then each choice followed by its mark, the
    // explanation, the four moves, Save, Delete and Done.
    EXPECT_EQ(order, QStringList({"Option1", "Option2", "Option3", "txtQuestion", "txtChoice1", "Option4",
                                 "txtChoice2", "Option5", "txtChoice3", "Option6", "txtChoice4", "Option7",
                                 "txtChoice5", "Option8", "txtExplain", "Command7", "Command3", "Command1",
                                 "Command8", "Command4", "cmdDelete", "Command2"}));
    // Tab leaves a text box instead of typing into it.
    editor->show();
    QApplication::setActiveWindow(editor.get());
    box("txtQuestion")->setFocus();
    QTest::keyClick(box("txtQuestion"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), box("txtChoice1"));
    // The Tab key moved the focus and left no tab character in the question box.
    EXPECT_EQ(text("txtQuestion"), "");
    // The "&Done" caption gives Alt+D.
    EXPECT_EQ(button("Command2")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_D));
}

}  // namespace
