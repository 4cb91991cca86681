// The text of a score log: the five captioned lines of each record, whole and short
// logs, logs that cannot be read, and the record reader under it.
#include <sys/stat.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "score_log.h"
#include "score_log_text.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// The block of one record as the viewer shows it, with CR LF line ends.
std::string Block(const std::string& name, const std::string& time, const std::string& date,
                  const std::string& questions, const std::string& score) {
    return " TEST TAKEN   : " + name + "\r\n" + " TIME TAKEN   : " + time + "\r\n" +
           " DATE TAKEN   : " + date + "\r\n" + " # QUESTIONS  : " + questions + "\r\n" +
           " TEST SCORE   : " + score + "%\r\n\r\n";
}

ScoreLogRecord Record(int n) {
    return MakeScoreLogRecord("Test " + std::to_string(n), "12/1" + std::to_string(n) + "/98",
                          std::to_string(n) + ":45:12 PM", 10 * n, n);
}

std::string BlockOf(int n) {
    return Block("Test " + std::to_string(n), std::to_string(n) + ":45:12 PM",
                 "12/1" + std::to_string(n) + "/98", std::to_string(n), std::to_string(10 * n));
}

class ScoreLogTextTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    // A log of records 1 .. count, cut (or not) to `length` bytes.
    std::string writeLog(const char* name, int count, long long length = -1) const {
        std::string bytes;
        for (int n = 1; n <= count; ++n) bytes += EncodeScoreLogRecord(Record(n));
        if (length >= 0) bytes.resize(static_cast<std::size_t>(length));
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }

    QTemporaryDir dir;
};

TEST_F(ScoreLogTextTest, ABlockHasFiveCaptionedLinesAndAnEmptyLine) {
    struct Case {
        ScoreLogRecord record;
        std::string expected;
    };
    ScoreLogRecord zeroPadded{};  // fields never written: zero bytes, shown as nothing
    const std::vector<Case> cases = {
        {MakeScoreLogRecord("Algebra 1", "12/11/98", "3:45:12 PM", 80, 10),
         Block("Algebra 1", "3:45:12 PM", "12/11/98", "10", "80")},
        {MakeScoreLogRecord("Caf\xE9  ", "1/2/03", "9:05 AM", 0, 0),
         Block("Caf\xE9", "9:05 AM", "1/2/03", "0", "0")},  // Windows-1252 bytes kept
        {MakeScoreLogRecord("  Lead", "x", "y", 100, -32768), Block("  Lead", "y", "x", "-32768", "100")},
        {MakeScoreLogRecord(std::string(60, 'N'), "31/12/2023xx", "11:59:59 PM+01:00", 5, 32767),
         Block(std::string(50, 'N'), "11:59:59 PM+01:", "31/12/2023", "32767", "5")},
        {zeroPadded, Block("", "", "", "0", "")},
    };
    for (const Case& c : cases) {
        std::string text;
        AppendScoreLogBlock(c.record, &text);
        EXPECT_EQ(text, c.expected);
    }
}

TEST_F(ScoreLogTextTest, ShowsEveryRecordOldestFirstAndRoundsAShortRest) {
    constexpr long long kSize = kScoreLogRecordSize;
    struct Case {
        const char* name;
        int records;
        long long length;
        std::string expected;
    };
    const std::string three = BlockOf(1) + BlockOf(2) + BlockOf(3);
    const std::vector<Case> cases = {
        {"empty.log", 0, 0, ""},
        {"one.log", 1, kSize, BlockOf(1)},
        {"three.log", 3, 3 * kSize, three},
        {"half.log", 3, 2 * kSize + 56, BlockOf(1) + BlockOf(2)},  // less than half: left out
        {"tiny.log", 1, 56, ""},
        // More than half: one more block from the bytes that are there, the missing
        // end (the question count) read as zero bytes.
        {"rest.log", 3, 2 * kSize + 111, BlockOf(1) + BlockOf(2) + Block("Test 3", "3:45:12 PM", "12/13/98", "0", "30")},
        // A rest just over half a record ends inside the test's name: no score, no count.
        {"name.log", 3, 2 * kSize + 57, BlockOf(1) + BlockOf(2) + Block("Te", "3:45:12 PM", "12/13/98", "0", "")},
    };
    for (const Case& c : cases) {
        const ScoreLogText log = ReadScoreLogText(writeLog(c.name, c.records, c.length));
        EXPECT_TRUE(log.complete) << c.name;
        EXPECT_EQ(log.text, c.expected) << c.name;
        EXPECT_EQ(log.records, ScoreLogCountForLength(c.length)) << c.name;
    }
}

TEST_F(ScoreLogTextTest, WhatCannotBeReadIsAFailureWithoutText) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.log"));
    ASSERT_EQ(::mkfifo(path("pipe.log").c_str(), 0600), 0);  // no writer: must not wait
    for (const char* name : {"folder.log", "pipe.log", "missing.log"}) {
        const ScoreLogText log = ReadScoreLogText(path(name));
        EXPECT_FALSE(log.complete) << name;
        EXPECT_EQ(log.records, 0) << name;
        EXPECT_EQ(log.text, "") << name;
    }
    EXPECT_FALSE(QDir(dir.path()).exists("missing.log"));  // reading never creates a log
}

TEST_F(ScoreLogTextTest, AFailureMidWayKeepsTheBlocksBeforeIt) {
    const auto failsAfterTwo = [](const std::string&, long,
                                  const std::function<void(const ScoreLogRecord&)>& visit) {
        visit(Record(1));
        visit(Record(2));
        return IoStatus::Failure("Cannot read");
    };
    const ScoreLogText log = ReadScoreLogText("any.log", failsAfterTwo);
    EXPECT_FALSE(log.complete);
    EXPECT_EQ(log.records, 2);
    EXPECT_EQ(log.text, BlockOf(1) + BlockOf(2));
}

TEST_F(ScoreLogTextTest, TheTextComesInPiecesOfWholeBlocks) {
    // Seven records read, then a failure: pieces of three blocks, the last one short.
    const auto failsAfterSeven = [](const std::string&, long,
                                    const std::function<void(const ScoreLogRecord&)>& visit) {
        for (int n = 1; n <= 7; ++n) visit(Record(n));
        return IoStatus::Failure("Cannot read");
    };
    std::vector<std::string> pieces;
    const ScoreLogOutcome outcome = ForEachScoreLogTextPiece(
        "any.log", 3, [&](const std::string& piece) { pieces.push_back(piece); }, failsAfterSeven);
    EXPECT_FALSE(outcome.complete);
    EXPECT_EQ(outcome.records, 7);
    EXPECT_EQ(pieces, (std::vector<std::string>{BlockOf(1) + BlockOf(2) + BlockOf(3),
                                                BlockOf(4) + BlockOf(5) + BlockOf(6), BlockOf(7)}));

    pieces.clear();
    const ScoreLogOutcome empty = ForEachScoreLogTextPiece(
        writeLog("empty.log", 0), 3, [&](const std::string& piece) { pieces.push_back(piece); });
    EXPECT_TRUE(empty.complete);
    EXPECT_TRUE(pieces.empty());
}

TEST_F(ScoreLogTextTest, TheViewerAsksForABoundedNumberOfRecords) {
    long asked = 0;
    ReadScoreLogText("any.log", [&](const std::string&, long maxRecords, const auto&) {
        asked = maxRecords;
        return IoStatus::Success();
    });
    EXPECT_EQ(asked, kMaxShownLogRecords);
}

TEST_F(ScoreLogTextTest, TheReaderVisitsAtMostTheRecordsAskedFor) {
    // Across several blocks of reading, with a short rest at the end.
    const int count = 1200;
    const std::string log = writeLog("long.log", count, count * static_cast<long long>(kScoreLogRecordSize) - 50);
    struct Case {
        long maxRecords;
        long visited;
        bool ok;
    };
    for (const Case& c : {Case{5000, count, true}, Case{count, count, true}, Case{513, 513, false},
                          Case{0, 0, false}}) {
        std::vector<std::int16_t> seen;
        const IoStatus st = ForEachScoreLogRecord(
            log, c.maxRecords, [&](const ScoreLogRecord& r) { seen.push_back(r.LogQuestions); });
        EXPECT_EQ(st.ok, c.ok) << c.maxRecords;
        ASSERT_EQ(static_cast<long>(seen.size()), c.visited) << c.maxRecords;
        for (long i = 0; i < c.visited; ++i) {
            // The short last record lost its count with the missing bytes.
            const int expected = i + 1 == count ? 0 : static_cast<std::int16_t>(i + 1);
            ASSERT_EQ(seen[i], expected) << i;
        }
    }
}

}  // namespace
