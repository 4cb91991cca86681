// Score logs: the record layout, appending and reading.
#include "score_log.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "paths.h"
#include "temp_folder.h"
#include "test_record.h"

namespace quorvel {
namespace {

using testing::RawBytes;
using testing::TempFolder;
using testing::WriteRawBytes;

// Pads value with spaces on the right up to width. Callers pass values no longer than width.
std::string Padded(const std::string& value, std::size_t width) {
    return value + std::string(width - value.size(), ' ');
}

// Byte offsets in a record: 30 reserved zero bytes, then date (10), time (15), test name (50),
// score as text (6), and a two-byte question count at 111–112, giving 113 bytes in all.
TEST(ScoreLogRecordLayout, FieldsAreFilledPaddedAndCut) {
    // The arguments are, in order: test name, date, time, score and question count.
    const ScoreLogRecord r = MakeScoreLogRecord("Algebra 1", "12/11/98", "3:45:12 PM", 85, 20);
    const std::string b = EncodeScoreLogRecord(r);
    ASSERT_EQ(b.size(), kScoreLogRecordSize);
    EXPECT_EQ(b.substr(0, 30), std::string(30, '\0'));
    EXPECT_EQ(b.substr(30, 10), Padded("12/11/98", 10));
    EXPECT_EQ(b.substr(40, 15), Padded("3:45:12 PM", 15));
    EXPECT_EQ(b.substr(55, 50), Padded("Algebra 1", 50));
    EXPECT_EQ(b.substr(105, 6), Padded("85", 6));
    // A count of 20 fits in the low byte, so the high byte stays 0.
    EXPECT_EQ(static_cast<unsigned char>(b[111]), 20);
    EXPECT_EQ(static_cast<unsigned char>(b[112]), 0);

    // Each text is cut to its field width. The 20-character date keeps its first 10 characters,
    // "Wednesday ", and the time keeps its first 15.
    const ScoreLogRecord cut =
        MakeScoreLogRecord(std::string(60, 'n'), "Wednesday 12/11/1998", "15:45:12.123456789", 0, 0);
    EXPECT_EQ(FieldText(cut.LogTestName), std::string(50, 'n'));
    EXPECT_EQ(FieldText(cut.LogDate), "Wednesday ");
    EXPECT_EQ(FieldText(cut.LogTime), "15:45:12.123456");
    // The score is written as decimal digits, left-aligned and padded to 6 characters.
    EXPECT_EQ(FieldText(cut.LogScore), "0     ");
    EXPECT_EQ(cut.LogQuestions, 0);

    ScoreLogRecord big = MakeScoreLogRecord("t", "d", "t", 100, 500);
    const std::string bb = EncodeScoreLogRecord(big);
    EXPECT_EQ(static_cast<unsigned char>(bb[111]), 0xF4);  // 500 = 0x01F4, little-endian
    EXPECT_EQ(static_cast<unsigned char>(bb[112]), 0x01);
    // -2 comes back as -2 after encoding and decoding, so the count is read as a signed 16-bit
    // value.
    big.LogQuestions = -2;
    const std::string neg = EncodeScoreLogRecord(big);
    EXPECT_EQ(DecodeScoreLogRecord(reinterpret_cast<const unsigned char*>(neg.data())).LogQuestions, -2);
}

TEST(ScoreLogRecordLayout, DecodeReadsWhatEncodeWrote) {
    const ScoreLogRecord r = MakeScoreLogRecord("Geo", "1/2/03", "10:00:00", 67, 3);
    const std::string b = EncodeScoreLogRecord(r);
    // Decode reads one record's 113 bytes from a raw pointer.
    const ScoreLogRecord d = DecodeScoreLogRecord(reinterpret_cast<const unsigned char*>(b.data()));
    EXPECT_EQ(FieldText(d.LogReserved), std::string(30, '\0'));
    EXPECT_EQ(FieldText(d.LogDate), FieldText(r.LogDate));
    EXPECT_EQ(FieldText(d.LogTime), FieldText(r.LogTime));
    EXPECT_EQ(FieldText(d.LogTestName), FieldText(r.LogTestName));
    EXPECT_EQ(FieldText(d.LogScore), FieldText(r.LogScore));
    EXPECT_EQ(d.LogQuestions, 3);
}

// The count is length / 113 rounded to the nearest whole number. 56 gives 0 and 57 gives 1; 169 =
// 113 + 56 gives 1 and 170 gives 2. A negative length gives 0.
TEST(ScoreLogCount, RoundsToNearest) {
    const struct {
        long long length;
        long count;
    } cases[] = {{0, 0}, {56, 0}, {57, 1}, {113, 1}, {169, 1}, {170, 2}, {226, 2}, {-1, 0}};
    for (const auto& c : cases) EXPECT_EQ(ScoreLogCountForLength(c.length), c.count) << c.length;
}

TEST(ScoreLogFile, AppendCreatesTheFileThenAddsRecords) {
    TempFolder dir;
    const std::string path = dir / "Ann.log";
    // The file does not exist yet, and the first append creates it.
    ASSERT_TRUE(AppendScoreLog(path, MakeScoreLogRecord("Algebra", "12/11/98", "3:45:12 PM", 85, 20)));
    std::string raw = RawBytes(path);
    ASSERT_EQ(raw.size(), 113u);
    EXPECT_EQ(raw.substr(0, 30), std::string(30, '\0'));
    EXPECT_EQ(raw.substr(30, 10), Padded("12/11/98", 10));
    EXPECT_EQ(raw.substr(40, 15), Padded("3:45:12 PM", 15));
    EXPECT_EQ(raw.substr(55, 50), Padded("Algebra", 50));
    EXPECT_EQ(raw.substr(105, 6), Padded("85", 6));
    // The count is 20 = 0x14, stored low byte first.
    EXPECT_EQ(raw.substr(111, 2), std::string("\x14\0", 2));
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The created file grants its owner both read and write.
    EXPECT_EQ(st.st_mode & 0600, 0600u);

    // The second record goes straight after the first, at offset 113.
    ASSERT_TRUE(AppendScoreLog(path, MakeScoreLogRecord("Biology", "12/12/98", "9:00:01 AM", 0, 0)));
    raw = RawBytes(path);
    ASSERT_EQ(raw.size(), 226u);
    EXPECT_EQ(raw.substr(113 + 55, 50), Padded("Biology", 50));
    EXPECT_EQ(raw.substr(113 + 105, 6), Padded("0", 6));
    EXPECT_EQ(raw.substr(113 + 111, 2), std::string("\0\0", 2));

    std::vector<ScoreLogRecord> records;
    ASSERT_TRUE(ReadScoreLog(path, &records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Trim(FieldText(records[0].LogTestName)), "Algebra");
    EXPECT_EQ(records[0].LogQuestions, 20);
    EXPECT_EQ(Trim(FieldText(records[1].LogTestName)), "Biology");
    EXPECT_EQ(Trim(FieldText(records[1].LogScore)), "0");
}

TEST(ScoreLogFile, ATrailingPartOfMoreThanHalfARecordCountsAsOne) {
    TempFolder dir;
    const std::string first = EncodeScoreLogRecord(MakeScoreLogRecord("One", "d", "t", 50, 2));

    const std::string longTail = dir / "long.log";
    // The file holds 113 + 60 = 173 bytes. By the rounding rule that makes two records.
    WriteRawBytes(longTail, first + std::string(60, 'x'));  // 60 > 56.5
    std::vector<ScoreLogRecord> records;
    ASSERT_TRUE(ReadScoreLog(longTail, &records));
    ASSERT_EQ(records.size(), 2u);
    // The second record is built from the 60 tail bytes and zero-filled for the remaining 113 − 60
    // = 53.
    const std::string second = EncodeScoreLogRecord(records[1]);
    EXPECT_EQ(second.substr(0, 60), std::string(60, 'x'));
    EXPECT_EQ(second.substr(60), std::string(53, '\0'));
    // The append lands after the rounded count, at 2 × 113 = 226, so the file ends at 339. The
    // partial record remains the second entry.
    ASSERT_TRUE(AppendScoreLog(longTail, MakeScoreLogRecord("Three", "d", "t", 1, 1)));
    EXPECT_EQ(RawBytes(longTail).size(), 3 * 113u);
    ASSERT_TRUE(ReadScoreLog(longTail, &records));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(Trim(FieldText(records[2].LogTestName)), "Three");

    const std::string shortTail = dir / "short.log";
    // 113 + 56 bytes rounds down to one record.
    WriteRawBytes(shortTail, first + std::string(56, 'x'));
    ASSERT_TRUE(ReadScoreLog(shortTail, &records));
    EXPECT_EQ(records.size(), 1u);
    // The append writes at offset 113, over the 56 leftover bytes.
    ASSERT_TRUE(AppendScoreLog(shortTail, MakeScoreLogRecord("Two", "d", "t", 1, 1)));
    EXPECT_EQ(RawBytes(shortTail).size(), 2 * 113u);  // written over the short part
    ASSERT_TRUE(ReadScoreLog(shortTail, &records));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(Trim(FieldText(records[1].LogTestName)), "Two");
}

TEST(ScoreLogFile, AppendsFromSeveralProcessesAreAllKept) {
    TempFolder dir;
    const std::string path = dir / "Shared.log";
    constexpr int kProcesses = 4, kEach = 200;
    // Four processes append 200 records each to one file at the same time. No record may be lost
    // or torn, and each process's records must stay in order.
    int gate[2];  // the children start together when the parent closes the gate
    ASSERT_EQ(::pipe(gate), 0);
    std::vector<pid_t> children;
    // The children are forked before the gate opens, so their appends overlap.
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child closes its copy of the write end. read then returns end-of-file once the
        // parent and every other child have closed theirs.
        if (pid == 0) {
            ::close(gate[1]);
            char c;
            while (::read(gate[0], &c, 1) > 0) {
            }
            bool ok = true;
            // Each record names its process as "T" + p and stores the loop index as score and
            // count, so the order can be checked after the run.
            for (int i = 0; i < kEach; ++i) {
                // The append is called before the previous ok is tested, so one failure does not
                // skip the remaining appends.
                ok = AppendScoreLog(path, MakeScoreLogRecord("T" + std::to_string(p), "d", "t", i, i)).ok && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(gate[0]);
    ::close(gate[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::vector<ScoreLogRecord> records;
    ASSERT_TRUE(ReadScoreLog(path, &records));
    // Reading the file must yield all 800 whole records.
    ASSERT_EQ(records.size(), static_cast<std::size_t>(kProcesses * kEach));
    std::vector<int> next(kProcesses, 0);  // each process's records keep their order
    for (const auto& r : records) {
        // The digit after "T" is p; this works because there are fewer than ten processes.
        const int p = Trim(FieldText(r.LogTestName))[1] - '0';
        ASSERT_TRUE(p >= 0 && p < kProcesses);
        // Each process's counts must appear as 0, 1, 2, … in file order.
        EXPECT_EQ(r.LogQuestions, next[p]++);
    }
}

TEST(ScoreLogFile, FailuresNameThePath) {
    TempFolder dir;
    const std::string missing = dir / "nobody.log";
    // The vector is prefilled, so the test can show that a failed read clears it.
    std::vector<ScoreLogRecord> records(3);
    const IoStatus read = ReadScoreLog(missing, &records);
    EXPECT_FALSE(read);
    EXPECT_NE(read.message.find(missing), std::string::npos) << read.message;
    EXPECT_TRUE(records.empty());
    // A failed read does not create the file.
    EXPECT_FALSE(FileExists(missing));

    // Append does not create missing folders. Its message carries both the path and the system's
    // text for ENOENT.
    const std::string inMissingFolder = dir / "gone/Ann.log";
    const IoStatus append = AppendScoreLog(inMissingFolder, MakeScoreLogRecord("t", "d", "t", 1, 1));
    EXPECT_FALSE(append);
    EXPECT_NE(append.message.find(inMissingFolder), std::string::npos) << append.message;
    EXPECT_NE(append.message.find(std::strerror(ENOENT)), std::string::npos) << append.message;

    const std::string folder = dir / "folder.log";
    // A folder named like a log fails both append and read.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    EXPECT_FALSE(AppendScoreLog(folder, MakeScoreLogRecord("t", "d", "t", 1, 1)));
    EXPECT_FALSE(ReadScoreLog(folder, &records));

}

TEST(ScoreLogFile, AnEmptyLogReadsAsNoRecords) {
    TempFolder dir;
    const std::string path = dir / "empty.log";
    WriteRawBytes(path, "");
    // The vector is prefilled to show that reading an empty file succeeds and leaves no records.
    std::vector<ScoreLogRecord> records(2);
    ASSERT_TRUE(ReadScoreLog(path, &records));
    EXPECT_TRUE(records.empty());
}

}  // namespace
}  // namespace quorvel
