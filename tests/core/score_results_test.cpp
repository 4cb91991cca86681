// A folder's score logs as rows, as CSV and as a summary per test.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "score_log.h"
#include "score_results.h"
#include "temp_folder.h"
#include "test_properties.h"
#include "test_record.h"

using namespace quorvel;
using quorvel::testing::RawBytes;
using quorvel::testing::TempFolder;
using quorvel::testing::WriteRawBytes;

namespace {

// Concatenates encoded records into the raw bytes of one log.
std::string Records(const std::vector<ScoreLogRecord>& records) {
    std::string bytes;
    for (const ScoreLogRecord& r : records) bytes += EncodeScoreLogRecord(r);
    return bytes;
}

// Every record shares one date and time; the question count defaults to 10.
ScoreLogRecord Finished(const std::string& test, int score, int questions = 10) {
    return MakeScoreLogRecord(test, "12/13/26", "9:05:12 AM", score, questions);
}

// Writes a test file whose passing-score field holds the given text verbatim.
void WriteTestWithPassingScore(const std::string& path, const std::string& passing) {
    TestRecord header = NewTestHeader("Ms Rivera", "orbit");
    SetField(header::PassingScore(header), passing);
    ASSERT_TRUE(CreateTestFile(path, header));
}

// Three takers of two tests; Chris's log was cut short while a record was written.
class ClassResults : public ::testing::Test {
protected:
    void SetUp() override {
        WriteRawBytes(folder / "Ana.log", Records({Finished("Solar System", 80), Finished("Fractions", 40, 5)}));
        WriteRawBytes(folder / "Ben.log", Records({Finished("Solar System", 60)}));
        // Chris's log has two whole records followed by the first 80 of the 113 bytes of a third.
        WriteRawBytes(folder / "Chris.log",
                      Records({Finished("Solar System", 100), Finished("Solar System", 70)}) +
                          EncodeScoreLogRecord(Finished("Fractions", 90)).substr(0, 80));
        WriteRawBytes(folder / "notes.txt", "not a log");
        ::mkdir((folder / "old.log").c_str(), 0755);  // a folder named like a log
        // The file name is lower case while the logs write "Solar System". The field holds " 70",
        // with a leading space, yet the summary reads it as 70.
        WriteTestWithPassingScore(folder / "solar system.tst", " 70");
        ASSERT_TRUE(ReadFolderResults(folder.path(), &results));
    }

    TempFolder folder;
    FolderResults results;
};

}  // namespace

// Rows come from 2 + 1 + 2 whole records. Takers appear in name order, and each log keeps its file
// order.
TEST_F(ClassResults, EveryWholeRecordOfEveryLogInNameOrder) {
    ASSERT_EQ(results.rows.size(), 5u);
    const ResultRow& first = results.rows[0];
    EXPECT_EQ(first.taker, "Ana");
    EXPECT_EQ(first.test, "Solar System");
    EXPECT_EQ(first.date, "12/13/26");
    EXPECT_EQ(first.time, "9:05:12 AM");
    EXPECT_EQ(first.score, 80);
    EXPECT_EQ(first.questions, 10);
    EXPECT_EQ(results.rows[1].test, "Fractions");
    // The last row is Chris's second record, because the cut third one is dropped.
    EXPECT_EQ(results.rows[4].taker, "Chris");
    EXPECT_EQ(results.rows[4].score, 70);

    // The cut record is left out, and said so; only that log warns.
    ASSERT_EQ(results.warnings.size(), 1u);
    EXPECT_EQ(results.warnings[0].file, folder / "Chris.log");
    EXPECT_NE(results.warnings[0].text.find("cut short"), std::string::npos);
}

TEST_F(ClassResults, SummaryTakesThePassingScoreFromTheTestOr75) {
    // Summaries are ordered by test name, so Fractions comes before Solar System.
    const std::vector<TestSummary> summaries = SummarizeResults(results.rows, folder.path());
    ASSERT_EQ(summaries.size(), 2u);

    const TestSummary& fractions = summaries[0];  // no test in the folder
    EXPECT_EQ(fractions.test, "Fractions");
    EXPECT_EQ(fractions.attempts, 1);
    EXPECT_EQ(fractions.passingScore, 75);
    EXPECT_FALSE(fractions.passingFromTest);
    EXPECT_EQ(fractions.passes, 0);

    const TestSummary& solar = summaries[1];  // found ignoring case, passing score 70
    // Chris took the test twice, so there are 3 takers and 4 attempts.
    EXPECT_EQ(solar.takers, 3);
    EXPECT_EQ(solar.attempts, 4);
    // (80 + 60 + 100 + 70) / 4 = 77.5.
    EXPECT_DOUBLE_EQ(solar.mean, 77.5);
    EXPECT_DOUBLE_EQ(solar.median, 75.0);  // the middle two of 60 70 80 100
    EXPECT_EQ(solar.lowest, 60);
    EXPECT_EQ(solar.highest, 100);
    EXPECT_EQ(solar.passingScore, 70);
    EXPECT_TRUE(solar.passingFromTest);
    EXPECT_EQ(solar.passes, 3);  // 70 passes: the score equals the passing score

    // Lines end in CRLF, averages carry one decimal place, and the pass rate is 3 / 4 = 75.0
    // percent.
    EXPECT_EQ(SummaryCsv(summaries),
              "test,takers,attempts,mean,median,lowest,highest,passing_score,passing_score_from_test,pass_rate\r\n"
              "Fractions,1,1,40.0,40.0,40,40,75,no,0.0\r\n"
              "Solar System,3,4,77.5,75.0,60,100,70,yes,75.0\r\n");
    const std::string table = SummaryTable(summaries);
    EXPECT_NE(table.find("Solar System"), std::string::npos);
    // When no test file was found, the table marks the default passing score.
    EXPECT_NE(table.find("75 (test not found)"), std::string::npos);
}

TEST(ResultsCsv, QuotesAsRfc4180AndKeepsNonAsciiNames) {
    struct Case {
        std::string field, written;
    };
    const Case cases[] = {{"plain", "plain"},
                          {"Smith, Ann", "\"Smith, Ann\""},
                          {"the \"best\" test", "\"the \"\"best\"\" test\""},
                          {"two\nlines", "\"two\nlines\""},
                          {"", ""}};
    // A field is quoted when it holds a comma, a quote or a newline, and inner quotes are doubled.
    // An empty field stays empty and unquoted.
    for (const Case& c : cases) EXPECT_EQ(CsvField(c.field), c.written) << c.field;

    TempFolder folder;
    // A name written by this system (UTF-8) and one copied from another (Windows-1252),
    // and a test name stored in Windows-1252: all come out as UTF-8.
    WriteRawBytes(folder / "Zo\xC3\xAB.log", Records({Finished("Caf\xE9, lesson 1", 90)}));
    WriteRawBytes(folder / "Ren\xE9.log", Records({Finished("Quiz", 50)}));
    FolderResults results;
    ASSERT_TRUE(ReadFolderResults(folder.path(), &results));
    // Rows follow the taker's name order, so René comes before Zoë.
    EXPECT_EQ(ResultsCsv(results.rows),
              "taker,test,date,time,score,questions\r\n"
              "Ren\xC3\xA9,Quiz,12/13/26,9:05:12 AM,50,10\r\n"
              "Zo\xC3\xAB,\"Caf\xC3\xA9, lesson 1\",12/13/26,9:05:12 AM,90,10\r\n");
}

TEST(FolderResultsErrors, AMissingFolderIsAnErrorAndAnEmptyOneHasNoRows) {
    TempFolder folder;
    FolderResults results;
    // A missing folder is an error.
    EXPECT_FALSE(ReadFolderResults(folder / "missing", &results));
    ASSERT_TRUE(ReadFolderResults(folder.path(), &results));
    EXPECT_TRUE(results.rows.empty());
    // No rows give no summaries and a CSV holding only its header line.
    EXPECT_TRUE(SummarizeResults(results.rows, folder.path()).empty());
    EXPECT_EQ(ResultsCsv(results.rows), "taker,test,date,time,score,questions\r\n");
}

namespace quorvel {
namespace {

TEST(SummaryFromLogs, NamesFromLogsStayInTheFolderAndCannotSteerTheTerminal) {
    TempFolder folder;
    std::vector<ResultRow> rows(2);
    rows[0].test = "../Elsewhere";  // a test outside the folder is never looked up
    rows[0].score = 80;
    // The name carries a carriage return and an escape sequence.
    rows[1].test = "Bad\r\x1B[2JName";
    rows[1].score = 50;
    const std::vector<TestSummary> summaries = SummarizeResults(rows, folder.path());
    ASSERT_EQ(summaries.size(), 2u);
    // "../Elsewhere" gets the default passing score of 75.
    EXPECT_EQ(summaries[0].passingScore, 75);
    EXPECT_FALSE(summaries[0].passingFromTest);
    const std::string table = SummaryTable(summaries);
    EXPECT_EQ(table.find('\r'), std::string::npos);
    EXPECT_EQ(table.find('\x1B'), std::string::npos);
    // In the table the CR and the ESC each become '?', and the rest of the name stays as it was.
    EXPECT_NE(table.find("Bad??[2JName"), std::string::npos) << table;
    EXPECT_NE(SummaryCsv(summaries).find("\"Bad\r\x1B[2JName\""), std::string::npos) << "the CSV keeps the name";
}

}  // namespace
}  // namespace quorvel
