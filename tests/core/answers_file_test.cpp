// The answers file as the presenter appends to it: the lines of an attempt byte for
// byte, sealed cells of an encrypted test, and one append that a failing disk leaves
// undone.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "answers_file.h"
#include "fault_plan.h"
#include "temp_folder.h"

namespace quorvel {
namespace {

using testing::FaultPlan;
using testing::RawBytes;
using testing::TempFolder;
using testing::WriteRawBytes;

const std::string kHeader = std::string(kAnswersHeader) + "\r\n";

std::vector<AnswerLine> Attempt() {
    AnswerLine a;
    a.attempt = "0123456789abcdef";
    a.finished = "2026-12-13T09:41:07";
    a.taker = "Zo\xC3\xAB \"Z\" Park";  // a quote and a letter beyond ASCII
    a.test = "World Capitals.tst";
    a.question = 7;
    a.kind = QuestionKind::MultipleChoice;
    a.choice = 3;
    a.answer = "Paris, France";
    a.correct = true;
    a.seconds = 12;
    AnswerLine b = a;
    b.question = 2;
    b.kind = QuestionKind::Typed;
    b.choice = 0;
    b.answer = "~tilde";
    b.correct = false;
    AnswerLine c = a;  // left unanswered by the time limit, in an attempt not timed
    c.question = 1;
    c.kind = QuestionKind::TrueFalse;
    c.choice = 0;
    c.answer.clear();
    c.correct = false;
    c.seconds.reset();
    return {a, b, c};
}

TEST(AnswersFile, AnAttemptsLinesAreQuotedCsvWithCrLf) {
    EXPECT_EQ(AnswerLinesText(Attempt(), false),
              "0123456789abcdef,2026-12-13T09:41:07,\"Zo\xC3\xAB \"\"Z\"\" Park\",World Capitals.tst,7,MULTIPLE,"
              "3,\"Paris, France\",1,12\r\n"
              "0123456789abcdef,2026-12-13T09:41:07,\"Zo\xC3\xAB \"\"Z\"\" Park\",World Capitals.tst,2,TYPED,,"
              "~~tilde,0,12\r\n"
              "0123456789abcdef,2026-12-13T09:41:07,\"Zo\xC3\xAB \"\"Z\"\" Park\",World Capitals.tst,1,TRUE/FALSE,"
              ",,0,\r\n");
}

TEST(AnswersFile, SealedCellsHideTheValueAndOpenToIt) {
    const auto shift3 = [] { return 2.5 / 9; };
    // "3" is byte 0x33; shift 3 gives marker 203, 0x30, then the last two bytes again.
    EXPECT_EQ(SealedCell("3", true, shift3), "~cb30cb30");
    for (const std::string value : {"3", "Paris, France", "Z\xC3\xBCrich", "~tilde", "a"}) {
        SCOPED_TRACE(value);
        const std::string sealed = SealedCell(value, true);
        ASSERT_EQ(sealed.front(), '~');
        EXPECT_EQ(sealed.find(value), std::string::npos);
        EXPECT_EQ(OpenedCell(sealed), value);
        EXPECT_EQ(OpenedCell(SealedCell(value, false)), value);  // plain: "~" doubled and undone
    }
    EXPECT_EQ(SealedCell("", true), "");  // nothing to hide
    EXPECT_EQ(SealedCell("~", false), "~~");
    for (const char* bad : {"~0", "~zz", "~4142"})  // odd, not hex, not enciphered
        EXPECT_EQ(OpenedCell(bad), std::nullopt) << bad;
    // Sealed, the right answer of an encrypted test cannot be read in the file.
    const std::string text = AnswerLinesText(Attempt(), true);
    EXPECT_EQ(text.find("Paris"), std::string::npos);
    EXPECT_NE(text.find(",MULTIPLE,~"), std::string::npos);
}

TEST(AnswersFile, AppendsStartANewFileWithTheHeaderAndKeepLinesWhole) {
    TempFolder dir;
    const std::string path = dir / "Zoe.answers.csv";
    const std::vector<AnswerLine> attempt = Attempt();
    ASSERT_TRUE(AppendAttempt(path, attempt, false));
    const std::string lines = AnswerLinesText(attempt, false);
    EXPECT_EQ(RawBytes(path), kHeader + lines);
    ASSERT_TRUE(AppendAttempt(path, attempt, false));
    EXPECT_EQ(RawBytes(path), kHeader + lines + lines);

    // A last line cut off before its end stays a line of its own.
    WriteRawBytes(path, kHeader + "0123,torn");
    ASSERT_TRUE(AppendAttempt(path, attempt, false));
    EXPECT_EQ(RawBytes(path), kHeader + "0123,torn\r\n" + lines);
}

TEST(AnswersFile, AFailingDiskLeavesTheFileAsItWasAtEveryCall) {
    TempFolder dir;
    const std::string path = dir / "Zoe.answers.csv";
    const std::vector<AnswerLine> attempt = Attempt();
    const std::string before = kHeader + AnswerLinesText(attempt, false);
    const auto reset = [&] { WriteRawBytes(path, before); };
    reset();
    const auto calls = testing::RecordCalls([&] { ASSERT_TRUE(AppendAttempt(path, attempt, false)); });
    ASSERT_FALSE(calls.empty());
    for (const testing::Fault& fault : testing::EveryFault(calls)) {
        reset();
        IoStatus st;
        {
            FaultPlan plan(fault);
            st = AppendAttempt(path, attempt, false);
        }
        const std::string what = fault.Describe() + ": " + st.message;
        if (st.ok) {
            EXPECT_EQ(RawBytes(path), before + AnswerLinesText(attempt, false)) << what;
        } else {
            EXPECT_EQ(RawBytes(path), before) << what;
            EXPECT_FALSE(st.restoreFailed) << what;
        }
    }
}

TEST(AnswersFile, OnlyARegularFileIsWritten) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.answers.csv").c_str(), 0644), 0);
    const IoStatus st = AppendAttempt(dir / "pipe.answers.csv", Attempt(), false);
    EXPECT_FALSE(st.ok);
    EXPECT_FALSE(AppendAttempt(dir.path(), Attempt(), false).ok);  // a folder
}

}  // namespace
}  // namespace quorvel
