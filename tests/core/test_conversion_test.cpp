// Turning a test's encryption on and off: which fields change, in which order, and a
// test that stays as it was whenever the pass cannot finish.
#include "test_conversion.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "paths.h"
#include "temp_folder.h"
#include "test_record.h"

namespace quorvel {
namespace {

using testing::FileSizeLimit;
using testing::RawBytes;
using testing::TempFolder;
using testing::WriteRawBytes;

// The cipher worked out by hand: marker 200 + s, each byte lowered by s, the last two
// bytes again.
std::string Enciphered(const std::string& text, int s) {
    std::string out(1, static_cast<char>(200 + s));
    for (char c : text) out += static_cast<char>(static_cast<unsigned char>(c) - s);
    out += out.substr(out.size() - 2);
    return out;
}

// Shifts 1, 2, ..., 9, 1, 2, ... one per draw; the texts used here never need a
// second draw.
class ScriptedShifts {
public:
    UnitRandom source() {
        return [this] { return (static_cast<double>(draws_++ % 9) + 0.5) / 9.0; };
    }
    int next() { return static_cast<int>(draws_++ % 9) + 1; }

private:
    long draws_ = 0;
};

// The plain texts of question n; a field left out holds zero bytes, as in a record
// no writer has set, and an empty one is blank.
struct PlainQuestion {
    std::string question, choices[5], answer, explanation, kind;
};

PlainQuestion PlainTexts(int n) {
    const std::string id = std::to_string(n);
    static const char* kinds[] = {"MULTIPLE", "TYPED", "TRUE/FALSE"};
    return {"What is question " + id + " about",
            {"First " + id, "Second " + id, n % 2 ? "Third " + id : "", "Fourth", "Fifth " + id},
            "Second " + id,
            "Because of reason " + id,
            kinds[n % 3]};
}

TestRecord Header() {
    TestRecord h{};
    SetField(h.Question, "header question");
    SetField(header::QuestionsToAsk(h), "5");
    SetField(header::Owner(h), "Ann Author");
    SetField(header::Password(h), "opensesame");
    SetField(header::CorrectFeedback(h), "1000");
    SetField(header::IncorrectFeedback(h), "1110");
    SetField(header::PassingScore(h), " 75");
    SetField(h.Answer, "header answer");
    SetField(header::InstructionsFile(h), "/tests/quiz.txt");
    SetField(h.Options, "00011111010300");
    SetField(h.VersionMark, kVersionMark);
    SetField(h.Spare, "header spare");
    h.ShuffleAnswers = -1;
    return h;
}

// Question n with the given texts; the fields no conversion may touch hold values of
// their own. Choice4 of every third question is left as zero bytes.
TestRecord Question(int n, const PlainQuestion& p) {
    TestRecord q{};
    q.Number = static_cast<std::int16_t>(n);
    SetField(q.Question, p.question);
    SetField(q.Kind, p.kind);
    char (*choices[])[200] = {&q.Choice1, &q.Choice2, &q.Choice3, &q.Choice4, &q.Choice5};
    for (int i = 0; i < 5; ++i) {
        if (i == 3 && n % 3 == 0) continue;
        SetField(*choices[i], p.choices[i]);
    }
    SetField(q.Answer, p.answer);
    SetField(q.Explanation, p.explanation);
    SetField(q.Options, "options " + std::to_string(n));
    SetField(q.VersionMark, "mark " + std::to_string(n));
    SetField(q.Spare, "spare " + std::to_string(n));
    q.ShuffleAnswers = static_cast<std::int16_t>(-n);
    return q;
}

std::string Bytes(const TestRecord& r) {
    const auto b = EncodeRecord(r);
    return std::string(b.begin(), b.end());
}

// A test of a header and `questions` plain questions.
std::string PlainTest(int questions) {
    std::string bytes = Bytes(Header());
    for (int n = 1; n <= questions; ++n) bytes += Bytes(Question(n, PlainTexts(n)));
    return bytes;
}

// Enciphers one field by hand when it holds a value: blank and zero-byte fields keep
// their bytes and draw no shift.
template <std::size_t N>
void EncipherByHand(char (&field)[N], ScriptedShifts& shifts) {
    const std::string stored = TrimRight(FieldText(field));
    if (stored.empty() || stored[0] == '\0') return;
    SetField(field, Enciphered(stored, shifts.next()));
}

// The same test enciphered by hand: Owner and Password of the header, then of each
// question Question, Choice1 to Choice5, Answer, Explanation and Kind, in that order.
std::string EncipheredTestByHand(int questions) {
    ScriptedShifts shifts;
    TestRecord h = Header();
    EncipherByHand(header::Owner(h), shifts);
    EncipherByHand(header::Password(h), shifts);
    std::string bytes = Bytes(h);
    for (int n = 1; n <= questions; ++n) {
        TestRecord q = Question(n, PlainTexts(n));
        EncipherByHand(q.Question, shifts);
        for (auto* f : {&q.Choice1, &q.Choice2, &q.Choice3, &q.Choice4, &q.Choice5, &q.Answer})
            EncipherByHand(*f, shifts);
        EncipherByHand(q.Explanation, shifts);
        EncipherByHand(q.Kind, shifts);
        bytes += Bytes(q);
    }
    return bytes;
}

std::vector<std::string> FolderContents(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

class ConversionTest : public ::testing::Test {
protected:
    TempFolder dir;
    const std::string path = dir / "quiz.tst";
};

// 300 questions: more records than one read of the pass takes.
TEST_F(ConversionTest, EveryEncipheredFieldIsConvertedOnceInOrderAndNothingElse) {
    WriteRawBytes(path, PlainTest(300));
    ScriptedShifts shifts;
    const IoStatus st = ConvertTestFile(path, Conversion::Encipher, shifts.source());
    ASSERT_TRUE(st.ok) << st.message;
    // Byte for byte: Number, Options, VersionMark, Spare, ShuffleAnswers of every
    // record and every other header field are as they were.
    EXPECT_EQ(RawBytes(path), EncipheredTestByHand(300));
    EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"quiz.tst"});
}

TEST_F(ConversionTest, WithoutASourceTheCipherSourceIsUsed) {
    WriteRawBytes(path, PlainTest(3));
    ScriptedShifts shifts;
    SetCipherRandomSource(shifts.source());
    const IoStatus st = ConvertTestFile(path, Conversion::Encipher);
    SetCipherRandomSource({});
    ASSERT_TRUE(st.ok) << st.message;
    EXPECT_EQ(RawBytes(path), EncipheredTestByHand(3));
}

// Settings saved with the conversion reach the disk with the converted records, and
// a pass that fails writes neither.
TEST_F(ConversionTest, TheFinishedHeaderIsWrittenInTheSamePass) {
    const std::string bytes = PlainTest(300);
    WriteRawBytes(path, bytes);
    const auto finish = [](TestRecord& header) { SetField(header.VersionMark, "version 2.0"); };
    {
        FileSizeLimit limit(bytes.size() / 2);
        EXPECT_FALSE(ConvertTestFile(path, Conversion::Encipher, {}, finish).ok);
    }
    EXPECT_EQ(RawBytes(path), bytes);

    ScriptedShifts shifts;
    ASSERT_TRUE(ConvertTestFile(path, Conversion::Encipher, shifts.source(), finish).ok);
    std::string expected = EncipheredTestByHand(300);
    TestRecord header = DecodeRecord(reinterpret_cast<const unsigned char*>(expected.data()));
    finish(header);
    const auto headerBytes = EncodeRecord(header);
    expected.replace(0, kTestRecordSize, std::string(headerBytes.begin(), headerBytes.end()));
    EXPECT_EQ(RawBytes(path), expected);
}

TEST_F(ConversionTest, EncipherThenDecipherGivesThePlainTextsBack) {
    WriteRawBytes(path, PlainTest(300));
    ASSERT_TRUE(ConvertTestFile(path, Conversion::Encipher).ok);
    ASSERT_NE(RawBytes(path), PlainTest(300));
    const IoStatus st = ConvertTestFile(path, Conversion::Decipher);
    ASSERT_TRUE(st.ok) << st.message;

    TestRecord h{};
    ASSERT_TRUE(ReadTestRecord(path, 1, &h).ok);
    EXPECT_EQ(Bytes(h), Bytes(Header()));
    for (int n = 1; n <= 300; ++n) {
        TestRecord q{};
        ASSERT_TRUE(ReadTestRecord(path, n + 1, &q).ok);
        const PlainQuestion p = PlainTexts(n);
        // The kind words come back as the enciphered value's cut at 10 bytes leaves them.
        const std::string kind = p.kind == "TRUE/FALSE" ? "TRUE/FA" : p.kind == "MULTIPLE" ? "MULTIPL" : p.kind;
        PlainQuestion expected = p;
        expected.kind = kind;
        TestRecord want = Question(n, expected);
        // A zero-byte field deciphers as an empty value, which is stored blank.
        if (n % 3 == 0) SetField(want.Choice4, "");
        EXPECT_EQ(Bytes(q), Bytes(want)) << "question " << n;
    }
}

TEST_F(ConversionTest, TextsLongerThanTheFieldLessThreeComeBackCut) {
    TestRecord q = Question(1, PlainTexts(1));
    const std::string longText(500, 'L');
    SetField(q.Question, longText);
    SetField(q.Choice1, "  indented choice");
    WriteRawBytes(path, Bytes(Header()) + Bytes(q));
    ASSERT_TRUE(ConvertTestFile(path, Conversion::Encipher).ok);
    ASSERT_TRUE(ConvertTestFile(path, Conversion::Decipher).ok);
    TestRecord back{};
    ASSERT_TRUE(ReadTestRecord(path, 2, &back).ok);
    EXPECT_EQ(TrimRight(FieldText(back.Question)), longText.substr(0, 497));
    EXPECT_EQ(TrimRight(FieldText(back.Choice1)), "  indented choice");
}

TEST_F(ConversionTest, DecipheringStripsTheBlanksAroundTheQuestion) {
    TestRecord q = Question(1, PlainTexts(1));
    SetField(q.Question, "   " + Enciphered("Blank-led question", 4) + "  ");
    SetField(q.Kind, Enciphered("TYPED", 2));
    WriteRawBytes(path, Bytes(Header()) + Bytes(q));
    // The header's plain Owner and Password are deciphered too; only the question
    // record is looked at here.
    ASSERT_TRUE(ConvertTestFile(path, Conversion::Decipher).ok);
    TestRecord back{};
    ASSERT_TRUE(ReadTestRecord(path, 2, &back).ok);
    EXPECT_EQ(TrimRight(FieldText(back.Question)), "Blank-led question");
    EXPECT_EQ(TrimRight(FieldText(back.Kind)), "TYPED");
}

// The new file keeps the test's permissions and, for the administrator, its owner.
TEST_F(ConversionTest, UnchangedRewriteKeepsEveryByteThePermissionsAndTheOwner) {
    const std::string bytes = PlainTest(300);
    WriteRawBytes(path, bytes);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const bool administrator = ::geteuid() == 0;
    if (administrator) {
        ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    }
    const IoStatus st = RewriteTestFileUnchanged(path);
    ASSERT_TRUE(st.ok) << st.message;
    EXPECT_EQ(RawBytes(path), bytes);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    if (administrator) {
        EXPECT_EQ(info.st_uid, 4321u);
        EXPECT_EQ(info.st_gid, 4322u);
    }
    EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"quiz.tst"});
}

TEST_F(ConversionTest, ATrailingPartBecomesARecordOnlyWhenMoreThanHalf) {
    struct Case {
        std::size_t records, extra;  // whole records, then `extra` bytes of another
        std::size_t after;           // the length after the pass
    };
    const std::size_t R = kTestRecordSize;
    const Case cases[] = {
        {2, 100, 2 * R + 100},   // a short tail is kept as it is
        {2, R / 2, 2 * R + R / 2},  // 2.5 records round to 2: kept
        {1, R / 2, 2 * R},       // 1.5 records round to 2: padded to a whole record
        {2, 1300, 3 * R},        // more than half: padded
        {0, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string whole = PlainTest(3);
        const std::string bytes = whole.substr(0, c.records * R + c.extra);
        WriteRawBytes(path, bytes);
        const IoStatus st = RewriteTestFileUnchanged(path);
        ASSERT_TRUE(st.ok) << st.message;
        std::string expected = bytes;
        expected.resize(c.after, '\0');
        EXPECT_EQ(RawBytes(path), expected) << c.records << " records + " << c.extra;
    }
}

TEST_F(ConversionTest, AWholeTestIsWrittenOnlyOnAFreeNameUnlessReplacing) {
    const std::vector<TestRecord> records = {Header(), Question(1, PlainTexts(1)), Question(2, PlainTexts(2))};
    ASSERT_TRUE(WriteWholeTestFile(path, records, false));
    std::string expected;
    for (const TestRecord& r : records) {
        const auto bytes = EncodeRecord(r);
        expected.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    EXPECT_EQ(RawBytes(path), expected);

    // A taken name is kept as it is.
    const IoStatus taken = WriteWholeTestFile(path, {Header()}, false);
    EXPECT_FALSE(taken.ok);
    EXPECT_NE(taken.message.find("File exists"), std::string::npos) << taken.message;
    EXPECT_EQ(RawBytes(path), expected);

    // Replacing keeps the permissions; a disk that fills part way leaves the old test.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    {
        FileSizeLimit limit(kTestRecordSize + 10);
        EXPECT_FALSE(WriteWholeTestFile(path, records, true).ok);
    }
    EXPECT_EQ(RawBytes(path), expected);
    ASSERT_TRUE(WriteWholeTestFile(path, {Header()}, true));
    EXPECT_EQ(RawBytes(path).size(), kTestRecordSize);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(FolderContents(dir.path()).size(), 1u) << "no new file is left behind";

    EXPECT_FALSE(WriteWholeTestFile(dir / "None.tst", {}, false).ok);
    ASSERT_TRUE(WriteWholeFile(dir / "bank.gift", "a question {T}\n"));
    EXPECT_EQ(RawBytes(dir / "bank.gift"), "a question {T}\n");
}

TEST_F(ConversionTest, AMissingTestIsAFailureAndNotCreated) {
    const IoStatus st = ConvertTestFile(path, Conversion::Encipher);
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find(path), std::string::npos) << st.message;
    EXPECT_TRUE(FolderContents(dir.path()).empty());
}

// Every writer refuses a test marked read-only, also when the program runs as a user
// the system would let write it.
TEST_F(ConversionTest, AReadOnlyTestIsRefusedByEveryWriter) {
    const std::string bytes = PlainTest(3);
    WriteRawBytes(path, bytes);
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const TestRecord q = Question(9, PlainTexts(9));
    const std::vector<std::pair<const char*, std::function<IoStatus()>>> writers = {
        {"encipher", [&] { return ConvertTestFile(path, Conversion::Encipher); }},
        {"decipher", [&] { return ConvertTestFile(path, Conversion::Decipher); }},
        {"write record", [&] { return WriteTestRecord(path, 2, q); }},
        {"append record", [&] { return AppendTestRecord(path, q); }},
        {"create", [&] { return CreateTestFile(path, Header()); }},
        {"replace whole", [&] { return WriteWholeTestFile(path, {Header()}, true); }},
    };
    for (const auto& [name, write] : writers) {
        const IoStatus st = write();
        EXPECT_FALSE(st.ok) << name;
        EXPECT_NE(st.message.find("Permission denied"), std::string::npos) << name << ": " << st.message;
        EXPECT_EQ(RawBytes(path), bytes) << name;
    }
    EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"quiz.tst"});
}

TEST_F(ConversionTest, APassThatFailsPartWayLeavesTheTestAsItWas) {
    const std::string bytes = PlainTest(300);
    WriteRawBytes(path, bytes);
    for (Conversion direction : {Conversion::Encipher, Conversion::Decipher}) {
        IoStatus st;
        {
            FileSizeLimit limit(bytes.size() / 2);
            st = ConvertTestFile(path, direction);
        }
        EXPECT_FALSE(st.ok);
        EXPECT_NE(st.message.find("File too large"), std::string::npos) << st.message;
        EXPECT_EQ(RawBytes(path), bytes);
        EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"quiz.tst"});
    }
}

// Question n lives in record n + 1: deleting it moves the later records up one place
// and gives them their new numbers; nothing else changes.
TEST_F(ConversionTest, DeletingAQuestionRenumbersTheLaterOnesAndKeepsEveryOtherByte) {
    struct Case {
        int questions;
        std::size_t tail;  // bytes of a part record after the last one
        long deleted;
    };
    const Case cases[] = {{3, 0, 1}, {3, 0, 2}, {3, 0, 3}, {1, 0, 1}, {300, 100, 7}, {3, 1300, 2}};
    for (const Case& c : cases) {
        std::vector<TestRecord> records = {Header()};
        for (int n = 1; n <= c.questions; ++n) records.push_back(Question(n, PlainTexts(n)));
        std::string bytes;
        for (const TestRecord& r : records) bytes += Bytes(r);
        bytes += std::string(c.tail, 't');
        WriteRawBytes(path, bytes);

        const IoStatus st = DeleteTestQuestion(path, c.deleted);
        ASSERT_TRUE(st.ok) << st.message;
        // A tail of more than half a record is a record, padded, as the conversion reads it.
        std::string expected = bytes;
        if (c.tail > kTestRecordSize / 2) expected.resize(bytes.size() - c.tail + kTestRecordSize, '\0');
        expected.erase(static_cast<std::size_t>(c.deleted) * kTestRecordSize, kTestRecordSize);
        for (std::size_t at = static_cast<std::size_t>(c.deleted) * kTestRecordSize;
             at + kTestRecordSize <= expected.size(); at += kTestRecordSize) {
            const auto number = static_cast<std::uint16_t>(at / kTestRecordSize);
            expected[at] = static_cast<char>(number & 0xFF);
            expected[at + 1] = static_cast<char>(number >> 8);
        }
        EXPECT_EQ(RawBytes(path), expected) << c.questions << " questions, deleting " << c.deleted;
        EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"quiz.tst"});
    }
}

TEST_F(ConversionTest, DeletingAQuestionTheTestDoesNotHoldChangesNothing) {
    const std::string bytes = PlainTest(3);
    WriteRawBytes(path, bytes);
    for (long question : {0L, -1L, 4L, 32767L, 40000L}) {
        const IoStatus st = DeleteTestQuestion(path, question);
        EXPECT_FALSE(st.ok) << question;
        EXPECT_NE(st.message.find(path), std::string::npos) << st.message;
        EXPECT_EQ(RawBytes(path), bytes) << question;
    }
    EXPECT_FALSE(DeleteTestQuestion(dir / "none.tst", 1).ok);
    EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"quiz.tst"});
}

TEST_F(ConversionTest, ATestAndItsInfoFileAreWrittenTogether) {
    const std::string info = dir / "quiz.ini";
    const std::vector<TestRecord> records = {Header(), Question(1, PlainTexts(1))};
    std::string expected;
    for (const TestRecord& r : records) expected += Bytes(r);
    const std::string start(300, 'h');

    // New: the info file is its first records.
    ASSERT_TRUE(WriteTestWithInfoFile(path, records, info, start, false));
    EXPECT_EQ(RawBytes(path), expected);
    EXPECT_EQ(RawBytes(info), start);
    struct stat st {};
    ASSERT_EQ(::stat(info.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u & ~CurrentUmask());

    // Replacing: what the old info file holds after its first records stays.
    WriteRawBytes(info, std::string(300, 'o') + "$logo.bmp" + std::string(91, ' ') + "$end");
    const std::vector<TestRecord> one = {Header()};
    const IoStatus taken = WriteTestWithInfoFile(path, one, info, start, false);
    EXPECT_EQ(taken.error, EEXIST) << taken.message;
    EXPECT_EQ(RawBytes(path), expected);
    ASSERT_TRUE(WriteTestWithInfoFile(path, one, info, start, true));
    EXPECT_EQ(RawBytes(path), Bytes(Header()));
    EXPECT_EQ(RawBytes(info), start + "$logo.bmp" + std::string(91, ' ') + "$end");

    // An info file that cannot be replaced keeps the test from being written too.
    ASSERT_EQ(::chmod(info.c_str(), 0444), 0);
    const IoStatus readOnly = WriteTestWithInfoFile(path, records, info, start, true);
    EXPECT_EQ(CauseOf(readOnly), FailureCause::Denied) << readOnly.message;
    EXPECT_EQ(RawBytes(path), Bytes(Header()));
    ASSERT_EQ(::chmod(info.c_str(), 0644), 0);
    ASSERT_EQ(::unlink(info.c_str()), 0);
    ASSERT_EQ(::mkdir(info.c_str(), 0755), 0);
    EXPECT_EQ(CauseOf(WriteTestWithInfoFile(dir / "new.tst", records, info, start, false)), FailureCause::Denied);
    EXPECT_EQ(FolderContents(dir.path()).size(), 2u) << "quiz.tst and the folder quiz.ini alone";
}

// The whole-file write of a file edited by hand (instructions): through a link to its
// target, keeping its permissions, and never over a file marked read-only.
TEST_F(ConversionTest, ReplacingAFileFollowsALinkAndRefusesAReadOnlyFile) {
    const std::string real = dir / "real.txt", link = dir / "quiz.txt";
    WriteRawBytes(real, "old\r\n");
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(::symlink("real.txt", link.c_str()), 0);
    ASSERT_TRUE(ReplaceWholeFile(link, "new\r\n"));
    EXPECT_EQ(RawBytes(real), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
    const IoStatus readOnly = ReplaceWholeFile(link, "newer\r\n");
    EXPECT_EQ(readOnly.error, EACCES) << readOnly.message;
    EXPECT_EQ(RawBytes(real), "new\r\n");
    EXPECT_EQ(ReplaceWholeFile("", "x").error, ENOENT);
    EXPECT_EQ(FolderContents(dir.path()).size(), 2u);
}

// A folder in which no file can be made: immutable for the system's administrator,
// without write permission for anyone else. Undone when the test ends.
class LockedFolder {
public:
    explicit LockedFolder(const std::string& path) : path_(path) {
        if (::geteuid() == 0) {
            locked_ = SetImmutable(true);
        } else {
            locked_ = ::chmod(path_.c_str(), 0555) == 0;
        }
    }
    ~LockedFolder() {
        if (!locked_) return;
        if (::geteuid() == 0) {
            SetImmutable(false);
        } else {
            ::chmod(path_.c_str(), 0755);
        }
    }
    // True when creating a file in the folder really fails.
    bool locked() const {
        if (!locked_) return false;
        const std::string probe = path_ + "/probe";
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0) return true;
        ::close(fd);
        ::unlink(probe.c_str());
        return false;
    }

private:
    bool SetImmutable(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return done;
    }

    std::string path_;
    bool locked_ = false;
};

TEST_F(ConversionTest, AFolderThatTakesNoNewFileLeavesTheTestAsItWas) {
    const std::string bytes = PlainTest(3);
    WriteRawBytes(path, bytes);
    LockedFolder locked(dir.path());
    if (!locked.locked()) GTEST_SKIP() << "this file system lets every file be made";
    const IoStatus st = ConvertTestFile(path, Conversion::Encipher);
    EXPECT_FALSE(st.ok);
    EXPECT_NE(st.message.find(dir.path()), std::string::npos) << st.message;
    EXPECT_EQ(RawBytes(path), bytes);
    EXPECT_EQ(FolderContents(dir.path()), std::vector<std::string>{"quiz.tst"});
}

}  // namespace
}  // namespace quorvel
