// The instructions file without the editor: the block composed from a test's saved
// settings, the file's text as saved and as shown, and the safe file work.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "field_cipher.h"
#include "instructions.h"
#include "test_record.h"
#include "text_conversion.h"

using namespace quorvel;

namespace {

// Sixty asterisks frame the test's name and owner above and below in every composed heading, as
// kHeading shows and the unreadable-file case spells out in full.
const std::string kStars(60, '*');
// The heading every block starts with, for the test "Algebra 1" by "Ms Rivera".
const std::string kHeading = kStars + "\r\nAlgebra 1\r\nCreated by : Ms Rivera\r\n" + kStars +
                             "\r\n\r\nINSTRUCTIONS\r\n\r\n";

// A header as the properties view saves it.
TestRecord SavedHeader(const std::string& options, const std::string& questionsToAsk = "1") {
    // Value-initialized, so every field the helper does not set stays zero bytes; the never-saved
    // case relies on this for its empty option positions.
    TestRecord h{};
    SetField(header::Owner(h), "Ms Rivera");
    SetField(header::QuestionsToAsk(h), questionsToAsk);
    // Callers pass two adjacent literals, which concatenate into one string: eleven
    // single-character option positions, then the seconds per question, as in "00011111000" "30".
    SetField(h.Options, options);
    // EncryptedHeader clears this marker to show that, without it, option 10 is not read as
    // enciphering the owner.
    SetField(h.VersionMark, "version 2.0");
    return h;
}

// The file's bytes, read with the standard library ("<unreadable>" when it cannot be).
std::string Bytes(const QString& path) {
    // Binary mode keeps every carriage return, so the expectations can compare CRLF line ends byte
    // for byte.
    std::ifstream in(ui::ToPath(path), std::ios::binary);
    // The sentinel keeps an unopenable file apart from an existing empty one, which reads as "".
    if (!in) return "<unreadable>";
    // The istreambuf_iterator pair copies every byte, whitespace included, up to end of file.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncates and writes the exact bytes, so a file's earlier content never shows through; the
// ASSERT only leaves this helper, and the calling test goes on.
void WriteBytes(const QString& path, const std::string& bytes) {
    std::ofstream out(ui::ToPath(path), std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
}

// ---- The block ------------------------------------------------------------------

TEST(PropertiesFillBlockTest, ComposesTheLinesOfTheSavedSettings) {
    struct Case {
        const char* name;
        TestRecord header;
        // Holds everything the block should have after kHeading, with the exact line ends.
        std::string lines;  // after the heading
    };
    // Only the owner is set, so the options, the question count and the version marker stay zero
    // bytes.
    TestRecord neverSaved{};
    SetField(header::Owner(neverSaved), "Ms Rivera");
    // In the second case, the count "20" gives the total line, and "60" gives the time line with
    // no line end after it, so a block may end mid-line.
    const Case cases[] = {
        {"every option at its default",
         SavedHeader("00011111000" "30"),
         "> Questions are shuffled each time you take this test.\r\n"
         "> Printing is enabled.\r\n"
         "> A score graph will be shown with your accumulative score as you take the test.\r\n"
         "> Upon finishing, your score will be displayed.\r\n"},
        {"a fixed number, no exit, no score, a time limit",
         SavedHeader("01011000001" "60", "20"),
         "> This test is a total of 20 questions.\r\n"
         "> Questions are shuffled each time you take this test.\r\n"
         "> Printing is enabled.\r\n"
         "> You will be unable to exit this test before finishing.\r\n"
         "> There is a time limit on this test.\r\n"
         "    You have 60 seconds per question."},
        {"stored order, printing off, four-digit seconds",
         SavedHeader("10001100001" "9000"),
         "> Questions are presented in the same order.\r\n"
         "> Printing is disabled.\r\n"
         "> There is a time limit on this test.\r\n"
         "    You have 9000 seconds per question."},
        // Never saved: every position empty (zero bytes) - shuffled, printing off, and
        // neither the exit line (tested against "0") nor the score lines.
        {"a header the properties never saved", neverSaved,
         "> Questions are shuffled each time you take this test.\r\n"
         "> Printing is disabled.\r\n"},
        {"blank positions", SavedHeader("           "),
         "> Questions are shuffled each time you take this test.\r\n"
         "> Printing is disabled.\r\n"},
    };
    // Title and owner come from the arguments, so every case shares one heading, and only the
    // lines after it differ.
    for (const Case& c : cases)
        EXPECT_EQ(PropertiesFillBlock(c.header, "Algebra 1", "Ms Rivera"), kHeading + c.lines) << c.name;
}

TEST(PropertiesFillBlockTest, TheFileHoldsTheTextThenTheBlockAndALineEnd) {
    const std::string block = kHeading + "> Printing is enabled.\r\n";
    // An empty text adds nothing before the block, and one CRLF follows it.
    EXPECT_EQ(FilledInstructionsText("", block), block + "\r\n");  // ends with an empty line
    // The text's LF line ends become CRLF, and its last line gains a CRLF before the block: "Read
    // this.\nThen that." becomes "Read this.\r\nThen that.\r\n" + block + "\r\n".
    EXPECT_EQ(FilledInstructionsText("Read this.\nThen that.", block),
              "Read this.\r\nThen that.\r\n" + block + "\r\n");
    // The timed block ends without a line end, so the trailing CRLF closes its last line instead
    // of adding an empty one.
    const std::string timed = kHeading + "> There is a time limit on this test.\r\n    You have 60 seconds per question.";
    EXPECT_EQ(FilledInstructionsText("", timed), timed + "\r\n");
}

// ---- The owner and the cipher ---------------------------------------------------

class TestFileTest : public ::testing::Test {
protected:
    // Each test fails at once if the temporary folder could not be made, before any path under it
    // is used.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // The block takes the test's name from the file name without ".tst", so "Algebra 1" here
    // matches the kHeading title.
    std::string testPath() const { return ui::ToPath(dir.filePath("Algebra 1.tst")); }
    // Called twice in one test, so CreateTestFile must also succeed over an existing file.
    void makeTest(const TestRecord& header) { ASSERT_TRUE(CreateTestFile(testPath(), header).ok); }
    // A header whose Owner is enciphered; `marked` writes the version marker.
    static TestRecord EncryptedHeader(bool marked) {
        // Option position 10 is set to '1' here, the position that marks the owner as enciphered.
        TestRecord h = SavedHeader("00011111010" "30");
        if (!marked) SetField(h.VersionMark, "");
        // The callable always returns 0.4, and the tests rebuild the expected stored owner by
        // calling EncryptedHeader again, so they rely on equal calls producing equal enciphered
        // text.
        SetField(header::Owner(h), EncryptField("Ms Rivera", true, [] { return 0.4; }));
        return h;
    }
    QTemporaryDir dir;
};

TEST_F(TestFileTest, ReadTestOwnerDeciphersAsAsked) {
    makeTest(EncryptedHeader(true));
    // The owner field is read back as text and trimmed, which is the form ReadTestOwner returns
    // when asked not to decipher.
    const std::string stored = Trim(FieldText(header::Owner(EncryptedHeader(true))));
    EXPECT_EQ(ReadTestOwner(testPath(), false), stored);
    EXPECT_EQ(ReadTestOwner(testPath(), true), "Ms Rivera");
    // A file that does not exist gives an empty owner, not a failure.
    EXPECT_EQ(ReadTestOwner(ui::ToPath(dir.filePath("missing.tst")), true), "");
}

TEST_F(TestFileTest, TheBlockDeciphersTheOwnerAsTheTestsHeaderSays) {
    // Encrypted and saved: the owner is deciphered.
    makeTest(EncryptedHeader(true));
    // Only the heading is compared, which holds the deciphered "Ms Rivera".
    EXPECT_EQ(PropertiesFillBlockFor(testPath()).substr(0, kHeading.size()), kHeading);
    // Option 10 without the marker loads as not encrypted: the owner as stored.
    makeTest(EncryptedHeader(false));
    const std::string stored = Trim(FieldText(header::Owner(EncryptedHeader(false))));
    // Unmarked, the stored enciphered text appears after "Created by : " unchanged.
    EXPECT_NE(PropertiesFillBlockFor(testPath()).find("Created by : " + stored + "\r\n"), std::string::npos);
}

TEST_F(TestFileTest, TheTestNameIsWrittenInTheFilesCodePage) {
    // The narrow literal holds the execution character set's encoding of u-umlaut, and ToPath
    // turns the QString into the std::string path the file functions take.
    const std::string path = ui::ToPath(dir.filePath("Pr\u00fcfung.tst"));
    ASSERT_TRUE(CreateTestFile(path, SavedHeader("00011111000" "30")).ok);
    const std::string block = PropertiesFillBlockFor(path);
    // The literal is split so that the hex escape ends at FC, since 'f' would otherwise be read as
    // a further hex digit. The single byte FC is the name as the file's code page writes it.
    EXPECT_NE(block.find(kStars + "\r\nPr\xFC" "fung\r\n"), std::string::npos);
}

TEST_F(TestFileTest, TheBlockForATestThatCannotBeReadIsThatOfAnEmptyHeader) {
    // The name still comes from the path, "Gone", while the owner is empty, and the lines match
    // those of the never-saved header: shuffled and printing disabled.
    EXPECT_EQ(PropertiesFillBlockFor(ui::ToPath(dir.filePath("Gone.tst"))),
              kStars + "\r\nGone\r\nCreated by : \r\n" + kStars + "\r\n\r\nINSTRUCTIONS\r\n\r\n" +
                  "> Questions are shuffled each time you take this test.\r\n> Printing is disabled.\r\n");
}

// ---- Text as saved and as shown -------------------------------------------------

TEST(InstructionsTextTest, LineEndsBecomeCrLfInTheFileAndComeBack) {
    // Even empty text is saved as one CRLF.
    EXPECT_EQ(SavedInstructionsText(""), "\r\n");
    // Each LF becomes CRLF, and a last line without a line end gains one.
    EXPECT_EQ(SavedInstructionsText("One\nTwo"), "One\r\nTwo\r\n");
    // Only CRLF pairs become LF, so the trailing line end stays as a lone LF.
    EXPECT_EQ(InstructionsBoxText("One\r\nTwo\r\n"), "One\nTwo\n");
    // A lone CR is not a pair and passes through unchanged.
    EXPECT_EQ(InstructionsBoxText("lone\rcarriage\n"), "lone\rcarriage\n");
    EXPECT_EQ(InstructionsBoxText("\xE9t\xE9\r\n"), "\xE9t\xE9\n");  // bytes pass untouched
}

// Saving always ends the text with a CRLF, and showing keeps the last LF, so each cycle adds an
// empty line: "Last line\r\n" shows as "Last line\n", then saves as "Last line\r\n\r\n".
TEST(InstructionsTextTest, TextEndingInALineBreakGainsAnEmptyLineEachCycle) {
    std::string file = "Last line\r\n";
    for (const char* expected : {"Last line\r\n\r\n", "Last line\r\n\r\n\r\n"}) {
        file = SavedInstructionsText(InstructionsBoxText(file));
        EXPECT_EQ(file, expected);
    }
}

// ---- The file -------------------------------------------------------------------

class InstructionsFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    // Gives the QString form for Qt and for Bytes/WriteBytes; p gives the same path as the
    // std::string the file functions take.
    QString path(const char* name = "Algebra 1.txt") const { return dir.filePath(name); }
    std::string p(const char* name = "Algebra 1.txt") const { return ui::ToPath(path(name)); }
    QStringList entries() const {
        // Hidden entries are listed too, so a leftover dot-named file from a write would be
        // caught.
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    QTemporaryDir dir;
};

TEST_F(InstructionsFileTest, EnsureCreatesAMissingFileEmptyAndKeepsAnExistingOne) {
    // A missing file is created with zero bytes, which Bytes reads as "" rather than
    // "<unreadable>".
    ASSERT_TRUE(EnsureInstructionsFile(p()).ok);
    EXPECT_EQ(Bytes(path()), "");
    // Then an existing file must come through EnsureInstructionsFile byte for byte.
    WriteBytes(path(), "kept\r\n");
    ASSERT_TRUE(EnsureInstructionsFile(p()).ok);
    EXPECT_EQ(Bytes(path()), "kept\r\n");
}

TEST_F(InstructionsFileTest, EnsureRefusesWhatIsNoRegularFileWithoutWaitingOrFollowing) {
    // A folder, a FIFO and a symbolic link to a missing file each stand at a name a plain file
    // would have.
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.txt"));
    // A FIFO with no writer, so opening it for reading in blocking mode would never return.
    ASSERT_EQ(::mkfifo(p("Pipe.txt").c_str(), 0644), 0);
    ASSERT_TRUE(QFile::link(path("Nowhere.txt"), path("Dangling.txt")));
    for (const char* name : {"Folder.txt", "Pipe.txt", "Dangling.txt"})
        EXPECT_FALSE(EnsureInstructionsFile(p(name)).ok) << name;
    // Had the link been followed, creating the file would have made Nowhere.txt.
    EXPECT_FALSE(QFile::exists(path("Nowhere.txt")));  // the link was not followed
    // A missing parent folder is a failure, not something made on the way.
    EXPECT_FALSE(EnsureInstructionsFile(ui::ToPath(dir.filePath("no folder/Algebra 1.txt"))).ok);
}

TEST_F(InstructionsFileTest, ReadingIsBoundedAndTakesOnlyRegularFiles) {
    // Sixteen bytes, exactly the limit given in the second read.
    WriteBytes(path(), "0123456789abcdef");
    std::string bytes;
    ASSERT_TRUE(ReadInstructionsFile(p(), &bytes).ok);
    EXPECT_EQ(bytes, "0123456789abcdef");
    // The limit is inclusive: a file of exactly 16 bytes passes with a limit of 16.
    ASSERT_TRUE(ReadInstructionsFile(p(), &bytes, 16).ok);
    EXPECT_EQ(bytes, "0123456789abcdef");
    // A longer file is refused whole: read in part, a save would write it back short.
    EXPECT_FALSE(ReadInstructionsFile(p(), &bytes, 15).ok);
    // On refusal the output is emptied, not left with the previous read's bytes.
    EXPECT_EQ(bytes, "");

    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.txt"));
    ASSERT_EQ(::mkfifo(p("Pipe.txt").c_str(), 0644), 0);  // no writer: a blocking open would hang
    // "stale" is put in first, so each refusal is seen to clear the output, even for a missing
    // file.
    for (const char* name : {"Folder.txt", "Pipe.txt", "Missing.txt"}) {
        bytes = "stale";
        EXPECT_FALSE(ReadInstructionsFile(p(name), &bytes).ok) << name;
        EXPECT_EQ(bytes, "") << name;
    }
}

// The file is replaced whole; the permissions set on it before the second write survive, and no
// other file is left in the folder.
TEST_F(InstructionsFileTest, WritingReplacesTheFileWholeAndKeepsItsPermissions) {
    ASSERT_TRUE(WriteInstructionsFile(p(), "First\r\nversion\r\n").ok);
    EXPECT_EQ(Bytes(path()), "First\r\nversion\r\n");
    // 0640 differs from the mode a newly created file usually gets, so keeping it shows the old
    // permissions were carried over.
    ASSERT_EQ(::chmod(p().c_str(), 0640), 0);
    ASSERT_TRUE(WriteInstructionsFile(p(), "Second\r\n").ok);
    EXPECT_EQ(Bytes(path()), "Second\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(p().c_str(), &st), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file-type bits of
    // st_mode.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(entries(), QStringList{"Algebra 1.txt"});  // no new file left behind
}

// The new bytes land in the link's target, and the name given stays a symbolic link.
TEST_F(InstructionsFileTest, WritingThroughALinkReplacesItsTarget) {
    WriteBytes(path("Real.txt"), "old\r\n");
    ASSERT_TRUE(QFile::link(path("Real.txt"), path()));
    ASSERT_TRUE(WriteInstructionsFile(p(), "new\r\n").ok);
    EXPECT_EQ(Bytes(path("Real.txt")), "new\r\n");
    EXPECT_TRUE(QFileInfo(path()).isSymLink());
}

TEST_F(InstructionsFileTest, AFailedWriteLeavesTheOldFileAsItWas) {
    WriteBytes(path("ReadOnly.txt"), "kept\r\n");
    // Read-only for everyone, so the write must fail and leave "kept\r\n" in place.
    ASSERT_EQ(::chmod(p("ReadOnly.txt").c_str(), 0444), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("Folder.txt"));
    struct Case {
        const char* name;
        std::string path;
    };
    // An empty path is one of the failures, and each failure must come with a non-empty message.
    const Case cases[] = {
        {"read-only", p("ReadOnly.txt")},
        {"a folder", p("Folder.txt")},
        {"a missing folder", ui::ToPath(dir.filePath("gone/Algebra 1.txt"))},
        {"no name", ""},
    };
    for (const Case& c : cases) {
        const IoStatus st = WriteInstructionsFile(c.path, "new\r\n");
        EXPECT_FALSE(st.ok) << c.name;
        EXPECT_FALSE(st.message.empty()) << c.name;
    }
    // After all four failures the read-only file, the folder and the folder's listing are
    // unchanged, so no new file is left behind.
    EXPECT_EQ(Bytes(path("ReadOnly.txt")), "kept\r\n");
    EXPECT_TRUE(QFileInfo(path("Folder.txt")).isDir());
    EXPECT_EQ(entries(), (QStringList{"Folder.txt", "ReadOnly.txt"}));
    ::chmod(p("ReadOnly.txt").c_str(), 0644);
}

}  // namespace
