// Files that are not what they seem. Test folders live on shared drives and USB sticks:
// a name may hold a pipe, a device or a socket, a file may be sparse and claim
// terabytes, the disk may fill part way through a write, and the file system may offer
// no locks. Every failure here must end in a clear status, leave the file as it was,
// and never wait: the pipes below are opened only by the code under test (or, to watch
// what reaches them, without blocking).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "answers_read.h"
#include "info_file.h"
#include "paths.h"
#include "score_log.h"
#include "temp_folder.h"
#include "test_conversion.h"
#include "test_record.h"

namespace quorvel {
namespace {

using testing::FileSizeLimit;
using testing::RawBytes;
using testing::TempFolder;
using testing::WriteRawBytes;

// Tells whether `part` occurs anywhere in `text`; the tests use it to require that a status
// message names both the path and the reason for a failure.
bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Encodes a record into its stored bytes, so two records can be compared byte for byte and raw
// file contents can be built from whole records.
std::string TestRecordBytes(const TestRecord& r) {
    const auto b = EncodeRecord(r);
    return std::string(b.begin(), b.end());
}

// A numbered TYPED question, used as the payload of writes and appends. The number is cast to
// int16_t, so `n` must fit in 16 bits.
TestRecord Question(int n) {
    TestRecord q{};
    q.Number = static_cast<std::int16_t>(n);
    SetField(q.Question, "Question " + std::to_string(n));
    SetField(q.Kind, "TYPED");
    return q;
}

// Name and the two numeric fields all carry `n`, so each record differs from the others.
// LogBytes(3) therefore equals LogBytes(2) followed by LogRecord(3), which the lock tests rely on.
ScoreLogRecord LogRecord(int n) { return MakeScoreLogRecord("Test " + std::to_string(n), "1/2/03", "10:00:00", n, n); }

std::string LogBytes(int records) {
    std::string bytes;
    for (int n = 1; n <= records; ++n) bytes += EncodeScoreLogRecord(LogRecord(n));
    return bytes;
}

// Pads `text` with spaces to exactly one info record; `text` must be no longer than
// kInfoRecordSize.
std::string InfoRecord(const std::string& text) { return text + std::string(kInfoRecordSize - text.size(), ' '); }

// Sets a file's length without writing: the file is sparse, a few blocks on the disk.
// False when the file system does not take a file that long.
bool MakeSparse(const std::string& path, long long length) {
    // O_CREAT without O_TRUNC keeps an existing file's bytes. Extending a test already holding its
    // header leaves the header in place, and calling this again on a longer file cuts it down to
    // `length`.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 0) return false;
    // Extended bytes are holes that read as zero. A file system whose size limit is lower refuses,
    // giving false, and the callers then skip.
    const bool ok = ::ftruncate(fd, static_cast<off_t>(length)) == 0;
    ::close(fd);
    return ok;
}

// -1 when stat fails, as for a missing path; the full-disk tests use this to tell "no file" from
// "an empty file". stat follows links.
long long LengthOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

// ---- What may stand where a file is expected -------------------------------------------

enum class Stand { PipeAlone, PipeWithReader, LinkToZero, LinkToNull, LinkToFull, Socket, Folder };

struct StandCase {
    const char* name;
    Stand stand;
};

// Each entry is put, in turn, where every operation expects a regular file.
constexpr StandCase kStands[] = {
    {"a pipe nobody reads or writes", Stand::PipeAlone},
    {"a pipe a reader holds open", Stand::PipeWithReader},
    {"a link to /dev/zero", Stand::LinkToZero},
    {"a link to /dev/null", Stand::LinkToNull},
    {"a link to /dev/full", Stand::LinkToFull},
    {"a socket", Stand::Socket},
    {"a folder", Stand::Folder},
};

const char* DeviceOf(Stand stand) {
    switch (stand) {
    case Stand::LinkToZero: return "/dev/zero";
    case Stand::LinkToNull: return "/dev/null";
    case Stand::LinkToFull: return "/dev/full";
    default: return nullptr;
    }
}

// Puts one of the stand-ins at `path` and tells afterwards whether it is still there,
// untouched, and whether any byte reached the reader of the pipe.
class StandIn {
public:
    // made_ stays false when the entry cannot be created here, and the tests then skip instead of
    // failing.
    StandIn(const std::string& path, Stand stand) : path_(path), stand_(stand) {
        switch (stand) {
        case Stand::PipeAlone:
        case Stand::PipeWithReader:
            made_ = ::mkfifo(path.c_str(), 0644) == 0;
            // Opening the reading end without waiting for a writer.
            if (stand == Stand::PipeWithReader) reader_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
            made_ = made_ && (stand == Stand::PipeAlone || reader_ >= 0);
            break;
        case Stand::LinkToZero:
        case Stand::LinkToNull:
        case Stand::LinkToFull:
            // The device is checked first so that a link is never made to a device this system
            // lacks, which would leave a dangling link.
            made_ = ::access(DeviceOf(stand), F_OK) == 0 && ::symlink(DeviceOf(stand), path.c_str()) == 0;
            break;
        case Stand::Socket: made_ = BindSocket(); break;
        case Stand::Folder: made_ = ::mkdir(path.c_str(), 0755) == 0; break;
        }
    }
    // Only the descriptors are closed; the pipe, socket file, link or folder stays in the
    // temporary folder.
    ~StandIn() {
        if (reader_ >= 0) ::close(reader_);
        if (socket_ >= 0) ::close(socket_);
    }
    // Copies are refused because two owners would close the same descriptors.
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    bool made() const { return made_; }

    // The reason a failure names: a folder is one, the rest are no regular files.
    std::string reason() const {
        // The text a failure message must contain: strerror(EISDIR) for a folder, "Not a regular
        // file" for every other kind.
        return stand_ == Stand::Folder ? std::strerror(EISDIR) : "Not a regular file";
    }

    // Still the same kind of entry (a link still leading to its device), and nothing
    // written into the pipe.
    bool untouched() const {
        // lstat examines a link itself rather than its device. If the code under test replaced the
        // entry with a regular file, the type check below fails.
        struct stat st {};
        if (::lstat(path_.c_str(), &st) != 0) return false;
        switch (stand_) {
        case Stand::PipeAlone: return S_ISFIFO(st.st_mode);
        case Stand::PipeWithReader: return S_ISFIFO(st.st_mode) && NothingArrived();
        case Stand::Socket: return S_ISSOCK(st.st_mode);
        case Stand::Folder: return S_ISDIR(st.st_mode);
        default: break;
        }
        // readlink writes no terminator. The zeroed buffer and the size minus one keep the result
        // terminated, and every device path here fits.
        char target[64] = {};
        return S_ISLNK(st.st_mode) && ::readlink(path_.c_str(), target, sizeof target - 1) > 0 &&
               std::string(target) == DeviceOf(stand_);
    }

private:
    // sun_path has a fixed size, so a path that cannot fit with its terminator gives false and the
    // test skips. bind creates the socket entry at the path.
    bool BindSocket() {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (path_.size() >= sizeof address.sun_path) return false;
        std::memcpy(address.sun_path, path_.c_str(), path_.size() + 1);
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        return socket_ >= 0 && ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }

    // On the non-blocking reader, 0 means no writer holds the pipe and nothing is buffered. -1
    // with EAGAIN means a writer is open but has sent nothing. Any byte read means something was
    // written.
    bool NothingArrived() const {
        char byte = 0;
        const ssize_t n = ::read(reader_, &byte, 1);  // the reader does not wait
        return n == 0 || (n < 0 && errno == EAGAIN);
    }

    std::string path_;
    Stand stand_;
    bool made_ = false;
    int reader_ = -1;
    int socket_ = -1;
};

// Every operation of the core that opens a file by name.
struct Operation {
    const char* name;
    // Takes the path to open and returns the status the core reported; results of the operation
    // itself are discarded.
    std::function<IoStatus(const std::string& path)> run;
};

// One entry per core function that opens a file by name, each called with throwaway outputs. The
// list is rebuilt on every call.
std::vector<Operation> EveryOpening() {
    // CreateTestFileIfEmpty returns a NewFileOutcome, so its IoStatus is taken from the out
    // parameter instead.
    auto outcomeOf = [](const std::string& path) {
        IoStatus st;
        CreateTestFileIfEmpty(path, TestRecord{}, &st);
        return st;
    };
    return {
        {"count records", [](const std::string& p) { long n = 0; return CountTestRecords(p, &n); }},
        {"count usable records", [](const std::string& p) { long n = 0; return CountUsableTestRecords(p, &n); }},
        {"read a record", [](const std::string& p) { TestRecord r; return ReadTestRecord(p, 1, &r); }},
        {"write a record", [](const std::string& p) { return WriteTestRecord(p, 1, Question(1)); }},
        {"append a record", [](const std::string& p) { return AppendTestRecord(p, Question(1)); }},
        {"create a test", [](const std::string& p) { return CreateTestFile(p, TestRecord{}); }},
        {"create a test if empty", outcomeOf},
        {"convert a test", [](const std::string& p) { return ConvertTestFile(p, Conversion::Encipher); }},
        {"read a whole file", [](const std::string& p) { std::string b; return ReadWholeFile(p, &b); }},
        {"append to a score log", [](const std::string& p) { return AppendScoreLog(p, LogRecord(1)); }},
        {"read a score log", [](const std::string& p) { std::vector<ScoreLogRecord> r; return ReadScoreLog(p, &r); }},
        {"visit a score log", [](const std::string& p) { return ForEachScoreLogRecord(p, 10, [](const ScoreLogRecord&) {}); }},
        {"read an info file", [](const std::string& p) { std::vector<std::string> r; return ReadInfoRecords(p, &r); }},
        {"write an info header", [](const std::string& p) { return WriteInfoHeader(p, "a.tst", "d", "t"); }},
        {"append an info entry", [](const std::string& p) { return AppendInfoEntry(p, "a.bmp"); }},
        {"remove info entries", [](const std::string& p) { return RemoveInfoEntries(p, "a.bmp"); }},
        {"read an answers file", [](const std::string& p) { AnswersRead r; return ReadAnswersFile(p, &r); }},
    };
}

TEST(HostileNames, NoOperationWaitsOnReadsOrWritesWhatIsNoRegularFile) {
    for (const StandCase& stand : kStands) {
        for (const Operation& op : EveryOpening()) {
            SCOPED_TRACE(std::string(op.name) + " on " + stand.name);
            TempFolder dir;
            const std::string path = dir / "Impostor";
            StandIn standIn(path, stand.stand);
            if (!standIn.made()) GTEST_SKIP() << "cannot make " << stand.name;
            const IoStatus st = op.run(path);
            EXPECT_FALSE(st.ok);
            EXPECT_TRUE(Holds(st.message, path)) << st.message;
            EXPECT_TRUE(Holds(st.message, standIn.reason())) << st.message;
            EXPECT_TRUE(standIn.untouched());
        }
    }
}

// A folder cannot be opened for the new test, while the pipes, devices and socket open but cannot
// take the header. Both pipe cases, with and without a reader, must report CannotWrite.
TEST(HostileNames, ANewTestInThePlaceOfAPipeOrDeviceCannotBeWrittenAndAFolderCannotBeOpened) {
    for (const StandCase& stand : kStands) {
        SCOPED_TRACE(stand.name);
        TempFolder dir;
        const std::string path = dir / "Algebra.tst";
        StandIn standIn(path, stand.stand);
        if (!standIn.made()) GTEST_SKIP() << "cannot make " << stand.name;
        const NewFileOutcome outcome = CreateTestFileIfEmpty(path, TestRecord{});
        EXPECT_EQ(outcome, stand.stand == Stand::Folder ? NewFileOutcome::CannotOpen
                                                         : NewFileOutcome::CannotWrite);
        EXPECT_TRUE(standIn.untouched());
    }
}

// A link to a regular file is followed both for reading and for appending; the link itself stays
// in place.
TEST(HostileNames, ALinkToARegularFileIsFollowed) {
    TempFolder dir;
    WriteRawBytes(dir / "real.txt", "instructions");
    ASSERT_EQ(::symlink((dir / "real.txt").c_str(), (dir / "link.txt").c_str()), 0);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "link.txt", &bytes));
    EXPECT_EQ(bytes, "instructions");
    ASSERT_TRUE(AppendScoreLog(dir / "link.txt", LogRecord(1)));
    // The 12 bytes of "instructions" are less than half a record, so the append writes over them
    // and the real file ends up holding exactly one record.
    EXPECT_EQ(RawBytes(dir / "real.txt").size(), kScoreLogRecordSize);  // "instructions" is less than half a record
}

// ---- Reading whole files: never more than the bound ------------------------------------

TEST(WholeFiles, AtMostTheBoundIsReadAndTheRestIgnored) {
    TempFolder dir;
    // Byte i holds i % 251, so a read that starts or ends at the wrong offset gives different
    // bytes.
    auto pattern = [](std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
        return bytes;
    };
    // `read` is the smaller of `size` and `limit`; for example, 10 bytes with a limit of 4 read 4,
    // and a limit of 0 reads nothing.
    const struct {
        std::size_t size, limit, read;
    } cases[] = {
        {0, 4, 0},          {10, 0, 0},         {10, 4, 4},
        {10, 10, 10},       {10, 11, 10},       {200000, 150000, 150000},
        {200000, 200000, 200000}, {200000, 300000, 200000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " bytes, limit " + std::to_string(c.limit));
        const std::string path = dir / "file";
        const std::string content = pattern(c.size);
        WriteRawBytes(path, content);
        // The output starts as "old", so each case also checks that it is replaced rather than
        // appended to.
        std::string bytes = "old";
        ASSERT_TRUE(ReadWholeFile(path, &bytes, c.limit));
        EXPECT_EQ(bytes, content.substr(0, c.read));
    }
}

// Holes read as zeros, so a sparse file past the default bound must yield exactly
// kMaxWholeFileBytes zero bytes.
TEST(WholeFiles, ASparseFileGivesTheDefaultBoundWhateverItsLength) {
    TempFolder dir;
    const std::string path = dir / "huge.txt";
    // The smaller file first: a reader without a bound fails there instead of reading
    // the terabyte.
    for (const long long length : {static_cast<long long>(kMaxWholeFileBytes) + 1000000, 1LL << 40}) {
        SCOPED_TRACE(length);
        if (!MakeSparse(path, length)) GTEST_SKIP() << "no sparse file of " << length << " bytes here";
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, &bytes));
        ASSERT_EQ(bytes.size(), kMaxWholeFileBytes);
        EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos);
    }
}

TEST(WholeFiles, AFileThatTellsNoLengthIsReadAllTheSame) {
    // Files under /proc report a size of 0 although they have content, so ReadWholeFile must read
    // until end of file rather than trust st_size.
    const std::string status = "/proc/self/status";  // regular, with a length of 0
    if (LengthOf(status) != 0) GTEST_SKIP() << "no " << status << " of length 0";
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(status, &bytes));
    EXPECT_EQ(bytes.compare(0, 5, "Name:"), 0) << bytes.substr(0, 40);
}

// ---- The format's limits ----------------------------------------------------------------

TEST(RecordLimits, CountsNeverOverflowAndTheUsableCountStopsAtTheLastNumberedRecord) {
    // The longest length there is: 3668803515057587 records of 2514 bytes and 2089 bytes
    // (more than half a record: one more), or 81622761388095361 of 113 and 14 bytes.
    EXPECT_EQ(RecordCountForLength(LLONG_MAX), 3668803515057588L);
    // The tail rule in numbers: 2089 left over from 2514-byte records adds one record, while 14
    // left over from 113-byte records is at most half a record and adds none.
    EXPECT_EQ(ScoreLogCountForLength(LLONG_MAX), 81622761388095361L);

    // UsableRecordCount clamps a count to the range 0..32768, so negatives give 0 and anything
    // larger gives 32768.
    const struct {
        long count, usable;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {32767, 32767}, {32768, 32768},
                 {32769, 32768}, {1L << 31, 32768}, {LONG_MAX, 32768}};
    for (const auto& c : cases) EXPECT_EQ(UsableRecordCount(c.count), c.usable) << c.count;
}

// The header is written first and then extended to a sparse file. Record 1 must still read back as
// the header, and the last usable record reads as zeros from the hole.
TEST(RecordLimits, ASparseTestOfMoreThanTwoToTheThirtyOneRecordsIsUsedOnlyUpToTheLastNumberedRecord) {
    TempFolder dir;
    const std::string path = dir / "huge.tst";
    TestRecord header{};
    SetField(header::Owner(header), "Ann");
    ASSERT_TRUE(CreateTestFile(path, header));
    // That is 2147483649 records of 2514 bytes each, 5398773893586 bytes, so the test skips where
    // the file system cannot hold a file that long.
    const long long length = ((1LL << 31) + 1) * static_cast<long long>(kTestRecordSize);
    if (!MakeSparse(path, length)) GTEST_SKIP() << "no sparse file of " << length << " bytes here";

    long count = 0;
    ASSERT_TRUE(CountTestRecords(path, &count));
    // The true count exceeds the int range, so it must be kept in a long.
    EXPECT_EQ(count, (1L << 31) + 1);  // the true count, in a long
    ASSERT_TRUE(CountUsableTestRecords(path, &count));
    EXPECT_EQ(count, kMaxTestRecords);

    TestRecord r{};
    ASSERT_TRUE(ReadTestRecord(path, 1, &r));
    EXPECT_EQ(TestRecordBytes(r), TestRecordBytes(header));
    ASSERT_TRUE(ReadTestRecord(path, kMaxTestRecords, &r));
    EXPECT_EQ(TestRecordBytes(r), TestRecordBytes(TestRecord{}));

    // Nothing reaches past the last numbered record, and nothing is copied.
    const std::vector<Operation> refused = {
        {"read past the last", [](const std::string& p) { TestRecord q; return ReadTestRecord(p, kMaxTestRecords + 1, &q); }},
        {"read far past the last", [](const std::string& p) { TestRecord q; return ReadTestRecord(p, LONG_MAX, &q); }},
        {"write past the last", [](const std::string& p) { return WriteTestRecord(p, kMaxTestRecords + 1, Question(1)); }},
        {"write far past the last", [](const std::string& p) { return WriteTestRecord(p, LONG_MAX, Question(1)); }},
        {"append", [](const std::string& p) { return AppendTestRecord(p, Question(1)); }},
    };
    for (const Operation& op : refused) {
        const IoStatus st = op.run(path);
        EXPECT_FALSE(st.ok) << op.name;
        EXPECT_TRUE(Holds(st.message, path)) << st.message;
    }
    // The length and the header show that none of the refused calls wrote anything.
    EXPECT_EQ(LengthOf(path), length);
    ASSERT_TRUE(ReadTestRecord(path, 1, &r));
    EXPECT_EQ(TestRecordBytes(r), TestRecordBytes(header));
}

TEST(RecordLimits, NothingIsAppendedOrConvertedPastTheLastNumberedRecord) {
    TempFolder dir;
    const std::string path = dir / "full.tst";
    const struct {
        long records;
        bool appends;
    } cases[] = {{kMaxTestRecords - 1, true}, {kMaxTestRecords, false}, {kMaxTestRecords + 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.records);
        const long long length = c.records * static_cast<long long>(kTestRecordSize);
        // Unlinking after each case means every case starts from a new sparse file. At about 82 MB
        // these files are expected to work, so failure is asserted rather than skipped.
        ASSERT_TRUE(MakeSparse(path, length));
        EXPECT_EQ(AppendTestRecord(path, Question(1)).ok, c.appends);
        EXPECT_EQ(LengthOf(path), c.appends ? length + static_cast<long long>(kTestRecordSize) : length);
        ::unlink(path.c_str());
    }
    // A test that long is refused before a byte is copied.
    ASSERT_TRUE(MakeSparse(path, (kMaxTestRecords + 1) * static_cast<long long>(kTestRecordSize)));
    // Conversion of a file one record over the limit must fail and name the path.
    const IoStatus converted = ConvertTestFile(path, Conversion::Encipher);
    EXPECT_FALSE(converted.ok);
    EXPECT_TRUE(Holds(converted.message, path)) << converted.message;
    // MakeSparse cuts the same file down to two records. The conversion then succeeds, showing
    // that the earlier refusal came from the length alone.
    ASSERT_TRUE(MakeSparse(path, 2 * static_cast<long long>(kTestRecordSize)));
    EXPECT_TRUE(ConvertTestFile(path, Conversion::Encipher).ok);
}

// ---- Score logs: bounded reading, huge logs -----------------------------------------------

TEST(ScoreLogLimits, ReadingTakesInAtMostTheBoundAndRefusesMoreBeforeReading) {
    TempFolder dir;
    const std::string path = dir / "Ann.log";
    // Exactly the bound, in whole records. Adding 57 bytes is more than half a 113-byte record, so
    // it counts as one record over the bound.
    const long long atBound = kMaxReadScoreLogRecords * static_cast<long long>(kScoreLogRecordSize);
    const struct {
        long long length;
        bool read;
    } cases[] = {{atBound, true}, {atBound + 57, false}, {1LL << 40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        if (!MakeSparse(path, c.length)) GTEST_SKIP() << "no sparse file of " << c.length << " bytes here";
        // The vector starts with one element, so a failure must leave it empty and a success must
        // replace its contents.
        std::vector<ScoreLogRecord> records(1);
        const IoStatus st = ReadScoreLog(path, &records);
        ASSERT_EQ(st.ok, c.read) << st.message;  // an unbounded reader stops here, not at the terabyte
        EXPECT_EQ(records.size(), c.read ? static_cast<std::size_t>(kMaxReadScoreLogRecords) : 0u);
        ::unlink(path.c_str());
    }
}

TEST(ScoreLogLimits, ASparseLogOfATerabyteIsVisitedUpToTheBoundAndAppendedAfterItsLastRecord) {
    TempFolder dir;
    const std::string path = dir / "Ann.log";
    const long long length = 1LL << 40;
    if (!MakeSparse(path, length)) GTEST_SKIP() << "no sparse file of a terabyte here";
    long visited = 0;
    // With a limit of 3, ForEachScoreLogRecord visits three records and reports false, because the
    // log holds more than that.
    EXPECT_FALSE(ForEachScoreLogRecord(path, 3, [&visited](const ScoreLogRecord&) { ++visited; }));
    EXPECT_EQ(visited, 3);

    ASSERT_TRUE(AppendScoreLog(path, LogRecord(7)));
    // 2^40 bytes hold 9730191396 whole 113-byte records with 28 bytes left over, at most half a
    // record. The append writes over those 28 bytes, so the file ends 85 bytes past 2^40.
    const long long end = ScoreLogCountForLength(length) * static_cast<long long>(kScoreLogRecordSize);
    EXPECT_EQ(LengthOf(path), end + static_cast<long long>(kScoreLogRecordSize));
}

TEST(InfoFileLimits, RemovingEntriesFromASparseInfoFileOfATerabyteLooksOnlyAtTheListedRecords) {
    TempFolder dir;
    const std::string path = dir / "Algebra.ini";
    if (!MakeSparse(path, 1LL << 40)) GTEST_SKIP() << "no sparse file of a terabyte here";
    // The header is written over the start of the terabyte file and names Algebra.tst, giving
    // exactly one entry to remove. Afterwards the file keeps its full length.
    ASSERT_TRUE(WriteInfoHeader(path, "Algebra.tst", "d", "t"));
    int removed = 0;
    ASSERT_TRUE(RemoveInfoEntries(path, "Algebra.tst", &removed));
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(LengthOf(path), 1LL << 40);
}

// ---- Answers files: whatever they hold, a bounded read and warnings ---------------------

std::string AnswersAttempt(const std::string& id) {
    AnswerLine line;
    line.attempt = id;
    line.finished = "2026-12-13T09:41:07";
    line.taker = "Ann";
    line.test = "Capitals.tst";
    line.question = 1;
    line.kind = QuestionKind::TrueFalse;
    line.choice = 1;
    line.answer = "TRUE";
    line.correct = true;
    AnswerLine second = line;
    second.question = 2;
    return AnswerLinesText({line, second}, false);
}

// Bytes no generator would pick: every value, quotes and line ends among them.
std::string Noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    return bytes;
}

TEST(AnswersFileLimits, AnythingInAFileEndsInWarningsAndTheAttemptsAroundIt) {
    const std::string a = AnswersAttempt("00000000000000a1"), b = AnswersAttempt("00000000000000b2");
    // After a quote that is never closed, more than a line's limit of attempts.
    std::string many;
    std::vector<std::string> manyIds = {"00000000000000a1"};
    // Each id is formatted as 16 hex digits; 17 bytes leave room for the terminator. The kept list
    // expects a1 and all 600 ids, so reading resumes after the unclosed quote and only c3 is lost.
    for (int i = 1; i <= 600; ++i) {
        char id[17];
        std::snprintf(id, sizeof id, "%016x", 0x1000 + i);
        manyIds.push_back(id);
        many += AnswersAttempt(id);
    }
    // Each line names an attempt of its own and cannot be read.
    std::string damaged;
    // Each line is 16 hex digits plus ",x\r\n", 20 characters, which fits the 32-byte buffer. The
    // 100001st damaged line is where reading stops, so attempt `a` after it is never reached.
    for (int i = 1; i <= 100001; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "%016x,x\r\n", 0x100000 + i);
        damaged += line;
    }
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> kept;
        const char* warning;
    } cases[] = {
        {"binary data", Noise(2 * 1024 * 1024), {}, ":1: "},
        {"one endless line", std::string(3 * 1024 * 1024, 'x'), {}, ":1: longer than 65536 bytes"},
        {"a 10 MB line between two attempts",
         a + "00000000000000c3," + std::string(10 * 1024 * 1024, 'x') + "\r\n" + b,
         {"00000000000000a1", "00000000000000b2"},
         ":3: longer than 65536 bytes"},
        {"a quote that is never closed", a + "00000000000000c3,\"x\r\n" + many, manyIds,
         ":3: a quoted cell is not closed"},
        {"more damaged attempts than the reading takes", damaged + a, {},
         ":100001: more than 100000 attempts with lines that cannot be read: the rest of this file is left out"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "x.answers.csv";
        WriteRawBytes(path, c.bytes);
        AnswersRead read;
        ASSERT_TRUE(ReadAnswersFile(path, &read));
        std::vector<std::string> kept;
        for (const Attempt& attempt : read.attempts) kept.push_back(attempt.IdText());
        EXPECT_EQ(kept, c.kept);
        std::string warnings;
        // Warnings are joined as "file:line: text". They are checked by substring against path
        // plus the expected suffix, so both the line number and the start of the text must match.
        for (const AnswersWarning& w : read.warnings) warnings += w.file + ":" + std::to_string(w.line) + ": " + w.text + "\n";
        EXPECT_TRUE(Holds(warnings, path + c.warning)) << warnings.substr(0, 2000);
        // The number of warnings stays bounded, whatever the file holds.
        EXPECT_LE(read.warnings.size(), kMaxAnswersWarningsPerFile + 4);
    }
}

TEST(AnswersFileLimits, ASparseAnswersFileOfATerabyteIsReadUpToTheBound) {
    TempFolder dir;
    const std::string path = dir / "huge.answers.csv";
    if (!MakeSparse(path, 1LL << 40)) GTEST_SKIP() << "no sparse file of a terabyte here";
    AnswersRead read;
    // A terabyte of zeros holds no line end, so it is one line: it is skipped for its length, and
    // reading stops at 1024 MB.
    ASSERT_TRUE(ReadAnswersFile(path, &read));  // an unbounded reader never comes back
    EXPECT_TRUE(read.attempts.empty());
    ASSERT_EQ(read.warnings.size(), 2u);
    EXPECT_EQ(read.warnings[0].text, "longer than 65536 bytes: skipped");
    EXPECT_EQ(read.warnings[1].text, "longer than 1024 MB: read up to there, and the rest is left out");
}

// ---- A disk that fills part way ------------------------------------------------------------

struct PartialWrite {
    const char* name;
    // "missing" marks a case that starts with no file.
    std::string before;  // the file's bytes; "missing" for none
    // The limit set below is on total file size: the existing bytes plus this room.
    long long room;      // bytes the file may grow by before the disk is "full"
    std::function<IoStatus(const std::string& path)> write;
};

std::vector<PartialWrite> PartialWrites() {
    // Tail arithmetic, with kTestRecordSize 2514: a 1000-byte tail is under half a record, so it
    // is written over and needs 1514 more bytes, beyond the room of 500. Record 5 after two
    // records needs 3 × 2514 = 7542 bytes, beyond 6028.
    const std::string twoRecords = TestRecordBytes(TestRecord{}) + TestRecordBytes(Question(1));
    const std::string shortTail(30, 'x');  // less than half a log record: written over
    const std::string info = InfoRecord("!Quorvel Version: 2.0");
    auto appendLog = [](const std::string& p) { return AppendScoreLog(p, LogRecord(9)); };
    auto appendQuestion = [](const std::string& p) { return AppendTestRecord(p, Question(2)); };
    return {
        {"a log record", LogBytes(2), 50, appendLog},
        {"a log record over a short tail", LogBytes(2) + shortTail, 10, appendLog},
        {"a log record within a short tail", LogBytes(2) + shortTail, 0, appendLog},
        {"a log record on a full disk", LogBytes(2), 0, appendLog},
        {"the first record of a new log", "missing", 50, appendLog},
        {"an appended question", twoRecords, 1000, appendQuestion},
        {"an appended question over a short tail", twoRecords + std::string(1000, 'x'), 500, appendQuestion},
        {"a question written as the next record", twoRecords, 2000,
         [](const std::string& p) { return WriteTestRecord(p, 3, Question(2)); }},
        {"a question written past a gap", twoRecords, 2 * kTestRecordSize + 1000,
         [](const std::string& p) { return WriteTestRecord(p, 5, Question(4)); }},
        {"an info header over one record", info, 150,
         [](const std::string& p) { return WriteInfoHeader(p, "a.tst", "1/2/03", "10:00"); }},
        {"an info entry", info, 60, [](const std::string& p) { return AppendInfoEntry(p, "a.bmp"); }},
    };
}

// Each write runs under a size limit too small for it. It must fail with EFBIG and the path in its
// message, and leave the bytes and the length exactly as before.
TEST(FullDisk, AWriteThatFailsPartWayLeavesTheFileByteForByteAsItWas) {
    for (const PartialWrite& c : PartialWrites()) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "file";
        const bool existed = c.before != "missing";
        if (existed) WriteRawBytes(path, c.before);
        const std::string expected = existed ? c.before : "";
        IoStatus st;
        {
            FileSizeLimit limit(static_cast<rlim_t>(expected.size() + c.room));
            st = c.write(path);
        }
        EXPECT_FALSE(st.ok);
        EXPECT_TRUE(Holds(st.message, path)) << st.message;
        EXPECT_TRUE(Holds(st.message, std::strerror(EFBIG))) << st.message;
        EXPECT_EQ(RawBytes(path), expected);
        // For the new-log case the expected length is 0, not -1: the created file stays, but
        // empty.
        EXPECT_EQ(LengthOf(path), static_cast<long long>(expected.size()));  // a new log stays, empty
        // With room again the same write succeeds: the file was left fit to take it.
        EXPECT_TRUE(c.write(path).ok);
    }
}

// CreateTestFile empties the old file, and a header that cannot be written whole is not left half
// written.
TEST(FullDisk, ANewTestFileWhoseHeaderCannotBeWrittenIsLeftEmpty) {
    TempFolder dir;
    const std::string path = dir / "Algebra.tst";
    WriteRawBytes(path, "old contents");
    IoStatus st;
    {
        // Half a record is too little room for the header.
        FileSizeLimit limit(kTestRecordSize / 2);
        st = CreateTestFile(path, Question(0));
    }
    EXPECT_FALSE(st.ok);
    EXPECT_EQ(LengthOf(path), 0);  // emptied, as creating does, but no half header
}

// With a 1000-byte limit, below one record, the header cannot be written. No file is left where
// none was, and an existing empty file stays empty.
TEST(FullDisk, ANewTestWhoseHeaderCannotBeWrittenLeavesNoFileOrAnEmptyOne) {
    for (const bool existed : {false, true}) {
        SCOPED_TRACE(existed ? "an empty file was there" : "nothing was there");
        TempFolder dir;
        const std::string path = dir / "Algebra.tst";
        if (existed) WriteRawBytes(path, "");
        IoStatus st;
        NewFileOutcome outcome;
        {
            FileSizeLimit limit(1000);
            outcome = CreateTestFileIfEmpty(path, Question(0), &st);
        }
        EXPECT_EQ(outcome, NewFileOutcome::CannotWrite);
        EXPECT_TRUE(Holds(st.message, std::strerror(EFBIG))) << st.message;
        EXPECT_EQ(LengthOf(path), existed ? 0 : -1);
    }
}

// ---- A file system without locks -------------------------------------------------------------

// Runs `step` in a child process in which every flock fails with `error`, as it does on
// a file system that offers no locks. The child's exit status: 0 when `step` holds,
// 1 when not, 2 when the child could not be set up.
int WithoutLocks(int error, const std::function<bool()>& step) {
    // The child installs a seccomp filter under which every flock fails with `error`, then runs
    // `step`. It ends with _exit, so no handlers of the parent or the test framework run in the
    // child.
    const pid_t pid = ::fork();
    if (pid < 0) return 2;
    if (pid == 0) {
        sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_flock, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (static_cast<unsigned>(error) & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
        // PR_SET_NO_NEW_PRIVS must be set before an unprivileged process may install a filter; if
        // either step fails, the child exits with 2.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(2);
        ::_exit(step() ? 0 : 1);
    }
    int status = 0;
    // A child that did not exit normally also gives 2.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return 2;
    return WEXITSTATUS(status);
}

// ENOLCK, EOPNOTSUPP and EINVAL count as "no locks here", and the record is then written without
// one. ENOMEM makes the append fail. In all four cases the read that follows must succeed.
TEST(NoLocks, TheRecordIsWrittenUnlockedWhereTheFileSystemOffersNoLocks) {
    const struct {
        const char* name;
        int error;
        bool written;
    } cases[] = {
        {"no locks available", ENOLCK, true},
        {"locks not supported", EOPNOTSUPP, true},
        {"locks invalid here", EINVAL, true},
        {"out of memory for the lock", ENOMEM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        const std::string path = dir / "Ann.log";
        WriteRawBytes(path, LogBytes(2));
        const int status = WithoutLocks(c.error, [&] {
            std::vector<ScoreLogRecord> records;
            return AppendScoreLog(path, LogRecord(3)).ok == c.written && ReadScoreLog(path, &records).ok;
        });
        // 2 means the child could not be set up, so seccomp is taken to be unavailable and the
        // test skips.
        if (status == 2) GTEST_SKIP() << "cannot refuse locks in a child process here";
        EXPECT_EQ(status, 0);
        // The parent checks the file after the child has exited: three records when the append
        // went through, the original two otherwise.
        EXPECT_EQ(RawBytes(path), LogBytes(c.written ? 3 : 2));
    }
}

}  // namespace
}  // namespace quorvel
