// A test read whole, described in words, and checked for damage.
#include <gtest/gtest.h>

#include <functional>

#include "field_cipher.h"
#include "question.h"
#include "temp_folder.h"
#include "test_conversion.h"
#include "test_contents.h"
#include "test_properties.h"
#include "test_record.h"

using namespace quorvel;
using quorvel::testing::RawBytes;
using quorvel::testing::TempFolder;
using quorvel::testing::WriteRawBytes;

namespace {

// Builds three questions: a true/false whose kind is left at the default, a multiple choice whose
// correct index 1 is Jupiter (described below as "B)"), and a typed question whose only choice,
// Earth, is what the description shows as its answer.
std::vector<QuestionValues> ThreeQuestions() {
    QuestionValues tf;
    tf.question = "The Sun is a star.";
    tf.choices = {"TRUE", "FALSE", "", "", ""};
    tf.explanation = "It is the nearest star.";
    QuestionValues mc;
    mc.kind = QuestionKind::MultipleChoice;
    mc.question = "Which planet is the largest?";
    mc.choices = {"Mars", "Jupiter", "Venus", "", ""};
    mc.correct = 1;
    QuestionValues typed;
    typed.kind = QuestionKind::Typed;
    typed.question = "Which planet do we live on?";
    typed.choices = {"Earth", "", "", "", ""};
    return {tf, mc, typed};
}

// The bool parameter is the encryption switch handed to NewTestRecords, so every test in the
// fixture runs once on a plain file and once on an enciphered one.
class TestContentsFile : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The folder is new for each test, so the name is free and writing without replacing
        // succeeds.
        ASSERT_TRUE(WriteWholeTestFile(path, NewTestRecords(ThreeQuestions(), "Ms Rivera", "orbit", GetParam(), path),
                                       false));
    }
    // Declared before path because path is built from it and members are set up in declaration
    // order.
    TempFolder folder;
    std::string path = folder / "Solar System.tst";
};

// Turns each problem into "record: text", where record 0 stands for the file as a whole and record
// 1 for the header. A failed check status is reported as a non-fatal failure, and whatever texts
// were found are still returned.
std::vector<std::string> ProblemTexts(const std::string& path) {
    IoStatus status;
    std::vector<std::string> texts;
    for (const TestProblem& p : CheckTest(path, &status)) texts.push_back(std::to_string(p.record) + ": " + p.text);
    EXPECT_TRUE(status) << status.message;
    return texts;
}

}  // namespace

TEST_P(TestContentsFile, ANewTestReadsBackDecipheredAndChecksClean) {
    TestContents test;
    ASSERT_TRUE(ReadTestContents(path, &test));
    EXPECT_EQ(test.encrypted, GetParam());
    ASSERT_EQ(test.questions.size(), 3u);
    const auto expected = ThreeQuestions();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(test.questions[i].number, static_cast<int>(i + 1));
        EXPECT_EQ(test.questions[i].question, expected[i].question);
        EXPECT_EQ(test.questions[i].kind, expected[i].kind);
        EXPECT_EQ(test.questions[i].correct, expected[i].correct);
        // Each question also carries an outcome; a kind this code wrote must be recognized on
        // reading.
        EXPECT_TRUE(test.outcomes[i].kindRecognized);
    }
    EXPECT_TRUE(ProblemTexts(path).empty());

    // The default passing score shows as 75%, the correct choice is starred, the other choices are
    // indented without a star, and the password is replaced by "(not shown)".
    const std::string shown = DescribeTest(test, "Solar System");
    for (const char* line : {"Test: Solar System\n", "Owner: Ms Rivera\n", "Password: (not shown)\n",
                             "Passing score: 75%\n", "Question 2 (multiple choice)\n", "  * B) Jupiter\n",
                             "    A) Mars\n", "  Answer: Earth\n", "  Explanation: It is the nearest star.\n"})
        EXPECT_NE(shown.find(line), std::string::npos) << line;
    EXPECT_EQ(shown.find("orbit"), std::string::npos) << "the password is never shown";
}

INSTANTIATE_TEST_SUITE_P(PlainAndEncrypted, TestContentsFile, ::testing::Bool());

// Each damage is found and named with its record.
TEST(TestCheck, EachDamageIsOneProblemOnItsRecord) {
    struct Case {
        const char* what;
        std::function<void(std::vector<TestRecord>&)> damage;
        std::string problem;
    };
    // Each case changes one field of a valid plain test. Records count from 1, so r[2] is question
    // 2 in record 3. In "000111110014" the first 11 characters are flags and the rest, "4", is the
    // seconds. In "1120" the third character, '2', is what is reported.
    const Case cases[] = {
        {"questions asked", [](auto& r) { SetField(header::QuestionsToAsk(r[0]), "501"); },
         "1: the number of questions asked 501 is outside 0 to 500"},
        {"passing score", [](auto& r) { SetField(header::PassingScore(r[0]), " 30"); },
         "1: the passing score 30 is outside 50 to 100"},
        {"options", [](auto& r) { r[0].Options[4] = 'x'; }, "1: Options position 5 is not \"0\" or \"1\""},
        {"seconds", [](auto& r) { SetField(r[0].Options, "000111110014"); },
         "1: the seconds per question 4 is outside 5 to 9000"},
        {"feedback", [](auto& r) { SetField(header::IncorrectFeedback(r[0]), "1120"); },
         "1: the feedback after a wrong answer position 3 is not \"0\" or \"1\""},
        {"shuffle", [](auto& r) { r[0].ShuffleAnswers = 256; }, "1: ShuffleAnswers is 256, not 0 or 1"},
        {"kind", [](auto& r) { SetField(r[2].Kind, "ESSAY"); }, "3: question 2: the kind \"ESSAY\" is not known"},
        {"answer", [](auto& r) { SetField(r[2].Answer, "Pluto"); },
         "3: question 2: the answer \"Pluto\" is none of its choices"},
    };
    // A fresh folder for each case, so the file written by one case never meets the next.
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string path = folder / "Damaged.tst";
        // Left unencrypted so that the plain values set by the damage are valid text.
        std::vector<TestRecord> records = NewTestRecords(ThreeQuestions(), "Ms Rivera", "orbit", false, path);
        c.damage(records);
        ASSERT_TRUE(WriteWholeTestFile(path, records, false));
        EXPECT_EQ(ProblemTexts(path), std::vector<std::string>{c.problem}) << c.what;
    }
}

TEST(TestCheck, DamagedCipherAndLengthAreFound) {
    TempFolder folder;
    const std::string path = folder / "Damaged.tst";
    std::vector<TestRecord> records = NewTestRecords(ThreeQuestions(), "Ms Rivera", "orbit", true, path);
    // records[3] is question 3, so the problem is reported on record 4.
    SetField(records[3].Explanation, "plain words");  // plain text in an encrypted test
    ASSERT_TRUE(WriteWholeTestFile(path, records, false));
    // The question's last check character no longer repeats the one it copies.
    std::string bytes = RawBytes(path);
    // Record 2 (question 1) starts one record in; question + 499 is the last byte of its 500-byte
    // field, and the backward search for a non-blank character finds the enciphered text's final
    // check character.
    const std::size_t question = kTestRecordSize + offsets::Question;
    const std::size_t end = bytes.find_last_not_of(' ', question + 499);
    bytes[end] ^= 0x01;
    // Four records of 2514 bytes plus 100 zero bytes give 10056 + 100 = 10156, which is not a
    // whole number of records.
    WriteRawBytes(path, bytes + std::string(100, '\0'));

    const std::vector<std::string> problems = ProblemTexts(path);
    // The problems come in record order, so the whole-file length problem on record 0 is first.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "0: the length, 10156 bytes, is not a whole number of 2514-byte records");
    EXPECT_EQ(problems[1], "2: question 1: the question does not decipher to text");
    EXPECT_EQ(problems[2], "4: question 3: the explanation does not decipher to text");
}

TEST(TestCheck, AnEmptyOrMissingTest) {
    TempFolder folder;
    WriteRawBytes(folder / "Empty.tst", "");
    EXPECT_EQ(ProblemTexts(folder / "Empty.tst"),
              std::vector<std::string>{"0: the file is empty: a test holds at least its header record"});
    IoStatus status;
    // CheckTest is called directly here because ProblemTexts would expect the status to succeed,
    // and a missing file returns no problems but a failed status.
    EXPECT_TRUE(CheckTest(folder / "Missing.tst", &status).empty());
    EXPECT_FALSE(status);
}
