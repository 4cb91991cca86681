// The info file: its records byte for byte, entry matching, and a list that only grows.
#include "info_file.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "temp_folder.h"

namespace quorvel {
namespace {

using testing::RawBytes;
using testing::TempFolder;
using testing::WriteRawBytes;

// `text` as one stored record: blank-padded to 100 bytes.
std::string Rec(const std::string& text) {
    // Cuts the text to one record before padding, so every result is exactly kInfoRecordSize bytes
    // long; a 120-byte name, for example, keeps only its first 100 bytes.
    std::string r = text.substr(0, kInfoRecordSize);
    r.resize(kInfoRecordSize, ' ');
    return r;
}

// Collects every record of the file through ReadInfoRecords. A failed read is recorded as a test
// failure that carries the status message, and the vector is still returned as ReadInfoRecords
// left it.
std::vector<std::string> Records(const std::string& path) {
    std::vector<std::string> records;
    const IoStatus st = ReadInfoRecords(path, &records);
    EXPECT_TRUE(st.ok) << st.message;
    return records;
}

TEST(InfoFileTest, HeaderIsThreeRecordsAndLaterRecordsStay) {
    TempFolder dir;
    const std::string path = dir / "quiz.ini";
    // The expected header has three records: the version, a "Last Modified" record that joins the
    // date and time with " / ", and a "$" entry naming the test file. Each is padded to a full
    // record with no line end between them.
    const std::string header = Rec("!Quorvel Version: 2.0") +
                               Rec("!Last Modified: 03/14/2024 / 09:26:53") + Rec("$quiz.tst");

    // A missing file is created with exactly the three records.
    ASSERT_TRUE(WriteInfoHeader(path, "quiz.tst", "03/14/2024", "09:26:53").ok);
    EXPECT_EQ(RawBytes(path), header);

    // Written again over a longer file, records 4 and 5 are kept as they were.
    const std::string later = Rec("$logo.bmp") + Rec("~");
    // Three placeholder records stand where the header goes, and two later records follow them.
    // The rewrite may replace only the first three records' bytes.
    WriteRawBytes(path, Rec("old 1") + Rec("old 2") + Rec("old 3") + later);
    ASSERT_TRUE(WriteInfoHeader(path, "quiz.tst", "03/14/2024", "09:26:53").ok);
    // The file stays five records long. WriteInfoHeader overwrites the first three records and
    // leaves records 4 and 5 byte for byte.
    EXPECT_EQ(RawBytes(path), header + later);
}

TEST(InfoFileTest, TextsLongerThanARecordAreCut) {
    TempFolder dir;
    const std::string path = dir / "quiz.ini";
    // The name is 120 bytes, longer than a record, so both the header's file entry and the
    // appended entry must be cut.
    const std::string longName(120, 'n');
    ASSERT_TRUE(WriteInfoHeader(path, longName, "d", "t").ok);
    ASSERT_TRUE(AppendInfoEntry(path, longName).ok);
    const std::string bytes = RawBytes(path);
    // The three header records plus one appended entry make four records, and nothing spills into
    // a fifth.
    ASSERT_EQ(bytes.size(), 4 * kInfoRecordSize);
    // Records 3 and 4 are the header's "$" entry and the appended entry. Each holds "$" plus the
    // first 99 bytes of the name.
    EXPECT_EQ(bytes.substr(2 * kInfoRecordSize), ("$" + longName).substr(0, 100) + ("$" + longName).substr(0, 100));
    // A cut entry no longer names the file.
    EXPECT_FALSE(InfoRecordNames(bytes.substr(3 * kInfoRecordSize), longName));
}

// Reading a path that does not exist yields no records but leaves a zero-length file behind, which
// the stat call below confirms.
TEST(InfoFileTest, MissingFileIsCreatedEmptyByReading) {
    TempFolder dir;
    const std::string path = dir / "copied.ini";
    EXPECT_TRUE(Records(path).empty());
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 0);
}

TEST(InfoFileTest, RecordCountRoundsOddLengthsAndPadsTheLastPartWithZeros) {
    struct Case {
        std::size_t length;
        std::size_t records;
    };
    // The record count is the file length divided by the record size, with halves going to the
    // even count. So 50 gives 0, 150 gives 2, 250 gives 2, while 51 gives 1 and 251 gives 3.
    const Case cases[] = {{0, 0}, {49, 0}, {50, 0}, {51, 1}, {100, 1}, {150, 2}, {250, 2}, {251, 3}};
    TempFolder dir;
    const std::string path = dir / "odd.ini";
    for (const Case& c : cases) {
        std::string bytes;
        // Each byte is the letter for its record index: record 0 is all 'a' and record 1 all 'b'.
        // A shifted or misplaced record would therefore show in the comparison.
        for (std::size_t i = 0; i < c.length; ++i) bytes += static_cast<char>('a' + i / kInfoRecordSize);
        WriteRawBytes(path, bytes);
        const std::vector<std::string> records = Records(path);
        ASSERT_EQ(records.size(), c.records) << "length " << c.length;
        // The expected data is the file's bytes up to the rounded count, with missing bytes filled
        // with '\0'. For example, length 150 gives two records, and the second is 50 'b' bytes
        // then 50 zero bytes.
        std::string expected = bytes.substr(0, c.records * kInfoRecordSize);
        expected.resize(c.records * kInfoRecordSize, '\0');
        std::string read;
        for (const std::string& r : records) read += r;
        EXPECT_EQ(read, expected) << "length " << c.length;
    }
}

// A record names a file when, with spaces trimmed from both ends, it is exactly "$" followed by
// the name, compared with letter case. Records shorter than kInfoRecordSize are accepted as they
// are.
TEST(InfoFileTest, EntryMatching) {
    struct Case {
        std::string record;
        std::string name;
        bool names;
    };
    const Case cases[] = {
        {Rec("$quiz.txt"), "quiz.txt", true},
        {"   $quiz.txt   ", "quiz.txt", true},    // blanks around the entry do not count
        {Rec("$Quiz.txt"), "quiz.txt", false},    // letter case does
        {Rec("$quiz.txt"), "quiz.tx", false},
        {Rec("$ quiz.txt"), "quiz.txt", false},   // a blank inside does
        {Rec("quiz.txt"), "quiz.txt", false},
        {Rec("~"), "", false},
        {Rec("$"), "", true},
        {"$quiz.txt\t", "quiz.txt", false},       // only spaces are padding
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoRecordNames(c.record, c.name), c.names) << "[" << c.record << "] " << c.name;
}

// Only records whose very first byte is "$" are listed, so " $indented.txt" is not. The rest of
// such a record is kept with its leading blank (" spaced.txt"), and the "!" header records and "~"
// records are passed over.
TEST(InfoFileTest, ListedNamesAreTheDollarEntriesInRecordOrder) {
    const std::vector<std::string> records = {
        Rec("!Quorvel Version: 2.0"), Rec("!Last Modified: x / y"), Rec("$quiz.tst"),
        Rec("~"), Rec(" $indented.txt"), Rec("$logo.bmp"), Rec("$ spaced.txt")};
    EXPECT_EQ(ListedNames(records),
              (std::vector<std::string>{"quiz.tst", "logo.bmp", " spaced.txt"}));
}

// Removal overwrites a matching record with "~" in place and never shortens the file. A later
// append adds a new record at the end instead of reusing the "~" slot.
TEST(InfoFileTest, RemovedEntriesStayAsTildeAndReAddingGrowsTheFile) {
    TempFolder dir;
    const std::string path = dir / "quiz.ini";
    ASSERT_TRUE(WriteInfoHeader(path, "quiz.tst", "d", "t").ok);
    const std::string header = RawBytes(path);

    ASSERT_TRUE(AppendInfoEntry(path, "quiz.txt").ok);
    // The count starts at -1, so the check below shows that RemoveInfoEntries really set it.
    int removed = -1;
    ASSERT_TRUE(RemoveInfoEntries(path, "quiz.txt", &removed).ok);
    EXPECT_EQ(removed, 1);
    ASSERT_TRUE(AppendInfoEntry(path, "quiz.txt").ok);

    EXPECT_EQ(RawBytes(path), header + Rec("~") + Rec("$quiz.txt"));
    EXPECT_EQ(ListedNames(Records(path)), (std::vector<std::string>{"quiz.tst", "quiz.txt"}));

    // Removing a name that is not listed changes nothing.
    ASSERT_TRUE(RemoveInfoEntries(path, "other.txt", &removed).ok);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(RawBytes(path), header + Rec("~") + Rec("$quiz.txt"));
}

// Every record that InfoRecordNames accepts is marked, including the one with leading blanks.
// "$A.txt" differs in letter case and stays, giving 3 removals out of 5 records.
TEST(InfoFileTest, OneRemovalMarksEveryEntryOfTheName) {
    TempFolder dir;
    const std::string path = dir / "quiz.ini";
    WriteRawBytes(path, Rec("$a.txt") + Rec("$A.txt") + Rec("  $a.txt") + Rec("$b.txt") + Rec("$a.txt"));
    int removed = 0;
    ASSERT_TRUE(RemoveInfoEntries(path, "a.txt", &removed).ok);
    EXPECT_EQ(removed, 3);
    EXPECT_EQ(RawBytes(path), Rec("~") + Rec("$A.txt") + Rec("~") + Rec("$b.txt") + Rec("~"));
}

TEST(InfoFileTest, EntriesBeyondOneReadChunkAreFoundAndAppendedAfterTheLast) {
    TempFolder dir;
    const std::string path = dir / "long.ini";
    std::string bytes;
    // 3000 records make 300,000 bytes. The last record must still be found for removal, and the
    // append must land at record index 3000.
    for (int i = 0; i < 3000; ++i) bytes += Rec("$file" + std::to_string(i));
    WriteRawBytes(path, bytes);
    int removed = 0;
    ASSERT_TRUE(RemoveInfoEntries(path, "file2999", &removed).ok);
    EXPECT_EQ(removed, 1);
    ASSERT_TRUE(AppendInfoEntry(path, "new.txt").ok);
    const std::vector<std::string> records = Records(path);
    ASSERT_EQ(records.size(), 3001u);
    EXPECT_EQ(records[2999], Rec("~"));
    EXPECT_EQ(records[3000], Rec("$new.txt"));
}

TEST(InfoFileTest, AppendingToAnOddLengthFileWritesAfterTheRoundedCount) {
    TempFolder dir;
    const std::string path = dir / "odd.ini";
    // 150 bytes count as two records, so the new entry is record 3.
    WriteRawBytes(path, Rec("$a") + std::string(50, 'x'));
    ASSERT_TRUE(AppendInfoEntry(path, "b").ok);
    EXPECT_EQ(RawBytes(path), Rec("$a") + std::string(50, 'x') + std::string(50, '\0') + Rec("$b"));
}

TEST(InfoFileTest, ReadOnlyFileIsReadButNotChanged) {
    TempFolder dir;
    const std::string path = dir / "quiz.ini";
    ASSERT_TRUE(WriteInfoHeader(path, "quiz.tst", "d", "t").ok);
    const std::string before = RawBytes(path);
    // With mode 0444 the file can still be read. Each change must fail, with a message naming the
    // path and the system's error text, and the bytes must stay unchanged.
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);

    EXPECT_EQ(ListedNames(Records(path)), std::vector<std::string>{"quiz.tst"});
    // All three calls run while the initializer list is built, before any of the checks in the
    // loop body.
    for (const IoStatus& st : {AppendInfoEntry(path, "x.txt"), RemoveInfoEntries(path, "quiz.tst"),
                               WriteInfoHeader(path, "other.tst", "d", "t")}) {
        EXPECT_FALSE(st.ok);
        EXPECT_NE(st.message.find(path), std::string::npos) << st.message;
        EXPECT_NE(st.message.find("Permission denied"), std::string::npos) << st.message;
    }
    EXPECT_EQ(RawBytes(path), before);
}

TEST(InfoFileTest, AFolderInPlaceOfTheFileIsAFailureNamingIt) {
    TempFolder dir;
    // The vector holds a value before the call, so the check below shows that a failed read clears
    // what was there.
    std::vector<std::string> records{"stale"};
    // The folder itself is passed as the file path, which must fail with a message naming it.
    const IoStatus st = ReadInfoRecords(dir.path(), &records);
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find(dir.path()), std::string::npos) << st.message;
    EXPECT_TRUE(records.empty());
}

}  // namespace
}  // namespace quorvel
