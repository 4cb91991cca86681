// A question's values to its record and back, plain and enciphered, and how a
// loaded record settles kind and mark.
#include <gtest/gtest.h>

#include <cstring>
#include <optional>

#include "field_cipher.h"
#include "question.h"
#include "test_record.h"

using namespace quorvel;

namespace {

// Each test may swap in its own random source for the cipher, and TearDown hands
// SetCipherRandomSource an empty function afterwards so that a fixed draw set by one test cannot
// carry over into the next.
class QuestionRecords : public ::testing::Test {
protected:
    // Runs after every test, including those that never set a source.
    void TearDown() override { SetCipherRandomSource({}); }
    // Shifts drawn in turn from eleven values, 0/11 to 10/11 (shifts 1 to 9): more
    // than the fields of one record, so two saves start at different places.
    static void drawShiftsInTurn() {
        // The counter k lives inside the mutable lambda, so each draw advances it. The values run
        // 0, 1/11, …, 10/11 and then wrap back to 0.
        SetCipherRandomSource([k = 0]() mutable { return (k++ % 11) / 11.0; });
    }
    // Every draw returns the same r, which makes the shift fixed and the stored bytes predictable.
    static void drawShift(double r) { SetCipherRandomSource([r] { return r; }); }
};

// Stored fields are fixed-width and padded with spaces on the right, so tests trim that padding
// before they compare content.
std::string Stored(std::string_view field) { return TrimRight(field); }

// Builds values that always have number 7 and fixed question and explanation texts. Only the kind,
// the choices and the index of the correct choice vary.
QuestionValues Question(QuestionKind kind, std::array<std::string, 5> choices, int correct) {
    QuestionValues v;
    v.kind = kind;
    v.number = 7;
    v.question = "What is asked?";
    v.choices = std::move(choices);
    v.correct = correct;
    v.explanation = "Because.";
    return v;
}

// The kind is stored as a word, and the answer is stored as the text of the correct choice. For
// example, True/False with correct = 1 stores "FALSE".
TEST_F(QuestionRecords, StoresEachKindWithItsWordChoicesAndAnswer) {
    struct Case {
        QuestionValues values;
        const char* kind;
        const char* answer;
    };
    const Case cases[] = {
        {Question(QuestionKind::TrueFalse, {"TRUE", "FALSE", "", "", ""}, 1), "TRUE/FALSE", "FALSE"},
        {Question(QuestionKind::Typed, {"Au", "", "", "", ""}, 0), "TYPED", "Au"},
        {Question(QuestionKind::MultipleChoice, {"Mars", "Venus", "Jupiter", "", "Pluto"}, 2), "MULTIPLE",
         "Jupiter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Each case starts from a zeroed record. Options is preset so the case can show that
        // StoreQuestion leaves it alone.
        TestRecord r{};
        SetField(r.Options, "kept");
        // false selects the plain, unenciphered save.
        StoreQuestion(c.values, false, &r);
        EXPECT_EQ(r.Number, 7);
        // Kind is ten characters wide: "TYPED" gains five spaces, and "TRUE/FALSE" fills the field
        // exactly.
        EXPECT_EQ(FieldText(r.Kind), std::string(c.kind) + std::string(10 - std::strlen(c.kind), ' '));
        EXPECT_EQ(Stored(FieldText(r.Question)), "What is asked?");
        EXPECT_EQ(Stored(FieldText(r.Choice1)), c.values.choices[0]);
        EXPECT_EQ(Stored(FieldText(r.Choice2)), c.values.choices[1]);
        EXPECT_EQ(Stored(FieldText(r.Choice3)), c.values.choices[2]);
        EXPECT_EQ(Stored(FieldText(r.Choice4)), c.values.choices[3]);
        EXPECT_EQ(Stored(FieldText(r.Choice5)), c.values.choices[4]);
        EXPECT_EQ(Stored(FieldText(r.Answer)), c.answer);
        EXPECT_EQ(Stored(FieldText(r.Explanation)), "Because.");
        // Fields questions do not use keep what the record held.
        EXPECT_EQ(Stored(FieldText(r.Options)), "kept");
        // The plain save leaves VersionMark at zero.
        EXPECT_EQ(r.VersionMark[0], '\0');
    }
}

// Over-long texts are cut to the field width on save, and a newline inside a field is kept through
// the round trip.
TEST_F(QuestionRecords, LongTextsKeepTheFieldWidthAndLineBreaksStay) {
    QuestionValues v = Question(QuestionKind::MultipleChoice, {std::string(250, 'c'), "", "", "", ""}, 0);
    v.question = "First line\nsecond line";
    v.explanation = std::string(600, 'e');
    TestRecord r{};
    StoreQuestion(v, false, &r);
    // Choice1 holds 200 characters, so 250 'c's are cut to 200. Explanation holds 500, so 600 'e's
    // are cut to 500.
    EXPECT_EQ(FieldText(r.Choice1), std::string(200, 'c'));
    EXPECT_EQ(FieldText(r.Explanation), std::string(500, 'e'));

    QuestionValues back;
    // The load returns the already-cut text; nothing is restored beyond the field width.
    LoadQuestionValues(r, false, &back);
    EXPECT_EQ(back.question, "First line\nsecond line");
    EXPECT_EQ(back.choices[0], std::string(200, 'c'));
}

TEST_F(QuestionRecords, RecognizesKindsByPrefixAfterUpperCasing) {
    struct Case {
        std::string field;
        std::optional<QuestionKind> kind;
    };
    const Case cases[] = {
        {"TRUE/FALSE", QuestionKind::TrueFalse},
        {"true/false", QuestionKind::TrueFalse},
        {"TRUE/FA   ", QuestionKind::TrueFalse},
        {"TYPED     ", QuestionKind::Typed},
        {"Typed", QuestionKind::Typed},
        {"MULTIPLE  ", QuestionKind::MultipleChoice},
        {"MULTIPL", QuestionKind::MultipleChoice},
        {"TRUE      ", std::nullopt},
        {"MULTI     ", std::nullopt},
        {"TYPE      ", std::nullopt},
        {" TYPED    ", std::nullopt},  // leading spaces are not removed
        {"          ", std::nullopt},
        {std::string(10, '\0'), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The table itself fixes which texts count. For instance, "TRUE/FA" and "MULTIPL" pass
        // while "TRUE", "MULTI" and "TYPE" do not, and trailing spaces or lower case do not block
        // a match.
        EXPECT_EQ(RecognizeKind(c.field), c.kind);
    }
}

// Every reader of a stored kind, side by side: they agree on the words the builder
// writes, whole or cut, and part ways on others.
TEST_F(QuestionRecords, TheReadingsOfAStoredKindAgreeOnTheWrittenWords) {
    using K = QuestionKind;
    // The empty optional marks a reader that names no kind for the text.
    const std::optional<K> none;
    // recognized is the expected result of RecognizeKind, displayed of DisplayedKind, and
    // judgedTyped and printedTyped of JudgedAsTyped and PrintedAsTyped.
    struct Case {
        const char* text;
        std::optional<K> recognized, displayed;
        bool judgedTyped, printedTyped;
    };
    // The first six rows are the builder's words, whole or cut, and on these all four readers
    // agree. The rows after them show where the readers differ.
    const Case cases[] = {
        {"TRUE/FALSE", K::TrueFalse, K::TrueFalse, false, false},
        {"TRUE/FA", K::TrueFalse, K::TrueFalse, false, false},
        {"TYPED", K::Typed, K::Typed, true, true},
        {"TYPED     ", K::Typed, K::Typed, true, true},
        {"MULTIPLE", K::MultipleChoice, K::MultipleChoice, false, false},
        {"MULTIPL", K::MultipleChoice, K::MultipleChoice, false, false},
        // Words the builder never writes.
        {"typed", K::Typed, none, true, true},
        {"TRUE", none, K::TrueFalse, false, false},
        {"multiple", K::MultipleChoice, none, false, false},  // the display keeps letter case
        {" TYPED", none, none, false, false},     // leading spaces stay
        {"MULTI", none, K::MultipleChoice, false, false},
        {"TYPE", none, none, false, true},
        {"TYPEDX", K::Typed, K::Typed, false, true},
        {"", none, none, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RecognizeKind(c.text), c.recognized);
        EXPECT_EQ(DisplayedKind(c.text), c.displayed);
        EXPECT_EQ(JudgedAsTyped(c.text), c.judgedTyped);
        // For example, "TYPE" is typed only to PrintedAsTyped, and "TYPEDX" is recognized as Typed
        // yet is not judged typed.
        EXPECT_EQ(PrintedAsTyped(c.text), c.printedTyped);
    }
}

TEST_F(QuestionRecords, EncipheredKindsComeBackCutAndStillRecognized) {
    drawShift(0.95);  // shift 9 for every field
    const struct {
        QuestionKind kind;
        const char* readBack;
    } cases[] = {{QuestionKind::TrueFalse, "TRUE/FA"},
                 {QuestionKind::Typed, "TYPED"},
                 {QuestionKind::MultipleChoice, "MULTIPL"}};
    for (const auto& c : cases) {
        TestRecord r{};
        // Every kind is saved with the same True/False choices and correct = 0, so only the kind
        // word changes between cases.
        StoreQuestion(Question(c.kind, {"TRUE", "FALSE", "", "", ""}, 0), true, &r);
        // The deciphered kind can come back shorter than it was written: "TRUE/FALSE" reads as
        // "TRUE/FA" and "MULTIPLE" as "MULTIPL", while "TYPED" comes back whole.
        EXPECT_EQ(DecryptField(FieldText(r.Kind), true), c.readBack);
        // At this fixed shift the first stored kind byte is 209 for all three kinds.
        EXPECT_EQ(static_cast<unsigned char>(r.Kind[0]), 209);
        // The cut words still map to their kind, because RecognizeKind accepts these prefixes.
        EXPECT_EQ(RecognizeKind(DecryptField(FieldText(r.Kind), true)), c.kind);
    }
}

TEST_F(QuestionRecords, EncipheredQuestionRoundTripsAndDiffersEachSave) {
    drawShiftsInTurn();
    const QuestionValues v =
        Question(QuestionKind::MultipleChoice, {"Mars", "Venus", "Jupiter", "", "Pluto"}, 2);
    TestRecord first{}, second{};
    StoreQuestion(v, true, &first);
    StoreQuestion(v, true, &second);
    // The source keeps counting from where the first save stopped, so the second save draws
    // different shifts and its bytes differ.
    EXPECT_NE(EncodeRecord(first), EncodeRecord(second));
    EXPECT_EQ(first.Number, 7);  // the number is never enciphered
    EXPECT_EQ(second.Choice4[0], ' ');  // an empty choice is stored as it is

    // Both records must load to the same values, whatever shifts each save drew.
    for (const TestRecord& r : {first, second}) {
        QuestionValues back;
        // The outcome reports separately whether the kind was recognized and whether the stored
        // answer matched a choice.
        const LoadOutcome got = LoadQuestionValues(r, true, &back);
        EXPECT_TRUE(got.kindRecognized);
        EXPECT_TRUE(got.correctFound);
        EXPECT_EQ(back.kind, QuestionKind::MultipleChoice);
        EXPECT_EQ(back.question, v.question);
        // The comparison covers all five choices, including the empty fourth one.
        EXPECT_EQ(back.choices, v.choices);
        EXPECT_EQ(back.correct, 2);
        EXPECT_EQ(back.explanation, v.explanation);
        EXPECT_EQ(back.number, 7);
    }
}

// How the stored answer settles the mark: the last exact match wins, a question
// whose answer matches nothing keeps the mark it had, a recognised True/False or
// typed kind first puts the mark on choice 1.
TEST_F(QuestionRecords, AnswerMatchSettlesTheMark) {
    // before is the mark already in the values when loading starts. found and after are the
    // expected correctFound and the expected final mark.
    struct Case {
        const char* name;
        const char* kind;
        std::array<const char*, 5> choices;
        const char* answer;
        int before;
        bool found;
        int after;
    };
    // Traces: in "later match wins", "same" sits at index 1 and index 4, and 4 wins. In "spaces at
    // both ends", " Paris" matches "  Paris " at index 1. In "true/false first marks 1", the mark
    // becomes 0 even though nothing matched.
    const Case cases[] = {
        {"exact", "MULTIPLE", {"a", "b", "c", "d", "e"}, "d", 0, true, 3},
        {"later match wins", "MULTIPLE", {"x", "same", "y", "", "same"}, "same", 0, true, 4},
        {"spaces at both ends", "MULTIPLE", {"a", "  Paris ", "c", "", ""}, " Paris", 0, true, 1},
        {"case counts", "MULTIPLE", {"paris", "PARIS", "", "", ""}, "Paris", 2, false, 2},
        {"no match keeps", "MULTIPLE", {"a", "b", "c", "d", "e"}, "z", 3, false, 3},
        {"unknown kind keeps", "ESSAY", {"a", "b", "c", "d", "e"}, "z", 4, false, 4},
        {"true/false first marks 1", "TRUE/FALSE", {"TRUE", "FALSE", "", "", ""}, "maybe", 1, false, 0},
        {"true/false false", "TRUE/FALSE", {"TRUE", "FALSE", "", "", ""}, "FALSE", 0, true, 1},
        {"typed", "TYPED", {"Au", "", "", "", ""}, "Au", 3, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRecord r{};
        // The record carries a number different from 7, so the test can show that the number comes
        // from the record.
        r.Number = 3;
        SetField(r.Kind, c.kind);
        SetField(r.Choice1, c.choices[0]);
        SetField(r.Choice2, c.choices[1]);
        SetField(r.Choice3, c.choices[2]);
        SetField(r.Choice4, c.choices[3]);
        SetField(r.Choice5, c.choices[4]);
        SetField(r.Answer, c.answer);
        QuestionValues v;
        // The kind is preset, so an unrecognized kind shows that the load leaves it unchanged.
        v.kind = QuestionKind::Typed;
        v.correct = c.before;
        const LoadOutcome got = LoadQuestionValues(r, false, &v);
        EXPECT_EQ(got.correctFound, c.found);
        EXPECT_EQ(v.correct, c.after);
        // The number is taken from the record even when the kind is unknown or no answer matched.
        EXPECT_EQ(v.number, 3);
    }
}

TEST_F(QuestionRecords, UnknownKindKeepsTheKindShown) {
    TestRecord r{};
    SetField(r.Kind, "ESSAY");
    QuestionValues v;
    v.kind = QuestionKind::MultipleChoice;
    // "ESSAY" is not recognized, so the outcome says so and the earlier kind stays in v.
    EXPECT_FALSE(LoadQuestionValues(r, false, &v).kindRecognized);
    EXPECT_EQ(v.kind, QuestionKind::MultipleChoice);
}

TEST_F(QuestionRecords, AllZeroRecordLoadsEmpty) {
    QuestionValues v = Question(QuestionKind::MultipleChoice, {"a", "b", "c", "d", "e"}, 2);
    // The load runs over filled values: the zero bytes load as empty texts and number 0 rather
    // than leaving the old values in place.
    const LoadOutcome got = LoadQuestionValues(TestRecord{}, false, &v);
    EXPECT_FALSE(got.kindRecognized);
    EXPECT_EQ(v.question, "");
    EXPECT_EQ(v.explanation, "");
    for (const std::string& c : v.choices) EXPECT_EQ(c, "");
    EXPECT_EQ(v.number, 0);
}

}  // namespace
