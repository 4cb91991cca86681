// Saving on a disk that fails. For every save, each file call it makes fails in turn
// (with an error, or a write that takes part of its bytes before the disk is full),
// and the folder is checked after the failure (as it was, or, once the new file is
// renamed into place, the new one) and after one more save with no fault (a correct
// test, and nothing left behind).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fault_plan.h"
#include "field_cipher.h"
#include "info_file.h"
#include "new_file.h"
#include "question.h"
#include "temp_folder.h"
#include "test_contents.h"
#include "test_conversion.h"
#include "test_properties.h"
#include "test_record.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::Call;
using testing::Fault;
using testing::FaultPlan;
using testing::RawBytes;
using testing::TempFolder;
using testing::WriteRawBytes;

// ---- Tests, as the programs write them ----

// Cipher shifts drawn in a fixed order, started again for each save, so that a save
// writes the same bytes every time it runs.
long g_draws = 0;
// Whether the builder holding the test stores its questions enciphered: a save of the
// settings sets it, the questions written afterwards follow it.
bool g_encryptionActive = false;

class ScriptedCipher : public ::testing::Test {
protected:
    void SetUp() override {
        SetCipherRandomSource([] { return (static_cast<double>(g_draws++ % 9) + 0.5) / 9.0; });
        g_encryptionActive = false;
    }
    void TearDown() override { SetCipherRandomSource({}); }
};

std::vector<QuestionValues> Questions(int count) {
    std::vector<QuestionValues> questions;
    for (int n = 1; n <= count; ++n) {
        QuestionValues q;
        q.kind = QuestionKind::MultipleChoice;
        q.question = "Which planet is number " + std::to_string(n) + " from the Sun?";
        q.choices = {"Mercury", "Venus", "Earth", "Mars", "Jupiter"};
        q.correct = (n - 1) % 5;
        q.explanation = "Count outwards from the Sun.";
        questions.push_back(q);
    }
    return questions;
}

std::vector<TestRecord> TestRecords(int questions, bool encrypt, const std::string& path) {
    g_draws = 0;
    return NewTestRecords(Questions(questions), "Ms Rivera", "orbit", encrypt, path);
}

std::string Bytes(const TestRecord& r) {
    const auto b = EncodeRecord(r);
    return std::string(b.begin(), b.end());
}

std::string Bytes(const std::vector<TestRecord>& records) {
    std::string bytes;
    for (const TestRecord& r : records) bytes += Bytes(r);
    return bytes;
}

TestRecord HeaderOf(const std::string& path) {
    TestRecord header{};
    EXPECT_TRUE(ReadTestRecord(path, 1, &header).ok) << path;
    return header;
}

// The record the builder writes for a question, enciphered as g_encryptionActive says.
TestRecord QuestionRecord(int number, const std::string& text) {
    QuestionValues q = Questions(1)[0];
    q.question = text;
    q.number = static_cast<std::int16_t>(number);
    TestRecord r{};
    StoreQuestion(q, g_encryptionActive, &r);
    return r;
}

// The settings of a test made by TestRecords(3, `stored`, path), changed and with the
// Encrypt option as `encrypt`: worked out without reading the file.
PropertiesValues SettingsWith(const std::string& path, bool stored, bool encrypt) {
    const long draws = g_draws;
    PropertiesValues v = PropertiesFromHeader(TestRecords(3, stored, path)[0], path);
    g_draws = draws;
    v.passingScore = 90;
    v.setFlag(kEncrypt, encrypt);
    return v;
}

// ---- The folder ----

// Every entry of a folder: a file's bytes, a link's target.
using Snapshot = std::map<std::string, std::string>;

Snapshot Take(const std::string& folder) {
    Snapshot s;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        s[name] = entry.is_symlink() ? "-> " + fs::read_symlink(entry.path()).string() : RawBytes(entry.path().string());
    }
    return s;
}

// Without the hidden new files writers make beside the files they write.
Snapshot Visible(Snapshot s) {
    for (auto it = s.begin(); it != s.end();) it = it->first[0] == '.' ? s.erase(it) : std::next(it);
    return s;
}

// What differs between two snapshots, in a line; empty when they are the same.
std::string Differences(const Snapshot& now, const Snapshot& expected) {
    std::string out;
    for (const auto& [name, bytes] : now) {
        const auto it = expected.find(name);
        if (it == expected.end()) {
            out += " unexpected " + name + " (" + std::to_string(bytes.size()) + " bytes);";
        } else if (it->second != bytes) {
            std::size_t at = 0;
            while (at < bytes.size() && at < it->second.size() && bytes[at] == it->second[at]) ++at;
            out += " " + name + " differs at byte " + std::to_string(at) + " (" + std::to_string(bytes.size()) +
                   " bytes, not " + std::to_string(it->second.size()) + ");";
        }
    }
    for (const auto& [name, bytes] : expected)
        if (now.count(name) == 0) out += " missing " + name + ";";
    return out;
}

void Empty(const std::string& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
}

// ---- Every fault of a save ----

struct SaveCase {
    const char* name;
    std::function<void(const TempFolder&)> setUp;        // the files before the save
    std::function<IoStatus(const TempFolder&)> save;
    std::function<void(FaultPlan&)> alsoFail = nullptr;  // faults every run has
    bool followsTheHeader = false;  // g_encryptionActive follows the saved test's header
};

// The index (from 1) of the last call that puts a new file in place, 0 for none.
int LastPlacing(const std::vector<Call>& calls) {
    int last = 0;
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (calls[i] == Call::Rename || calls[i] == Call::Link) last = static_cast<int>(i) + 1;
    return last;
}

void CheckEveryFault(const SaveCase& c) {
    TempFolder dir;
    const std::string test = dir / "quiz.tst";
    const auto reset = [&] {
        Empty(dir.path());
        c.setUp(dir);
        g_encryptionActive = fs::exists(test) && LoadsEncrypted(HeaderOf(test));
    };
    const auto run = [&](FaultPlan* plan) {
        g_draws = 0;
        if (plan && c.alsoFail) c.alsoFail(*plan);
        return c.save(dir);
    };
    const auto checkActive = [&](const std::string& what) {
        if (c.followsTheHeader) {
            EXPECT_EQ(g_encryptionActive, LoadsEncrypted(HeaderOf(test))) << what;
        }
    };

    // Without faults: the files before, after one save and after a second.
    reset();
    const Snapshot before = Take(dir.path());
    std::vector<Call> calls;
    {
        FaultPlan plan;
        const IoStatus st = run(&plan);
        ASSERT_TRUE(st.ok) << c.name << ": " << st.message;
        ASSERT_FALSE(st.unflushed) << c.name;
        calls = plan.calls();
    }
    const Snapshot after = Take(dir.path());
    ASSERT_NE(Differences(after, before), "") << c.name;
    const bool secondSaves = run(nullptr).ok;
    const Snapshot twice = Take(dir.path());
    const int placing = LastPlacing(calls);

    for (const Fault& fault : testing::EveryFault(calls)) {
        reset();
        IoStatus st;
        {
            FaultPlan plan(fault);
            st = run(&plan);
            ASSERT_GE(plan.calls().size(), static_cast<std::size_t>(fault.call));
            ASSERT_EQ(plan.calls()[fault.call - 1], fault.kind) << c.name << ": the save's calls changed";
        }
        const std::string what = std::string(c.name) + ", " + fault.Describe() + ": " + st.message;
        const Snapshot now = Take(dir.path());
        // Only a failed removal may leave a hidden file behind.
        if (fault.kind == Call::Unlink) {
            EXPECT_EQ(Differences(Visible(now), Visible(st.ok ? after : before)), "") << what;
        } else {
            EXPECT_EQ(Differences(now, st.ok ? after : before), "") << what;
        }
        if (!st.ok) {
            EXPECT_EQ(st.error, fault.error) << what;
        }
        EXPECT_FALSE(st.restoreFailed) << what;
        // Once the new file is in place the save has succeeded; only a failure to flush
        // or close the folder then leaves it unflushed.
        const bool afterPlacing = placing > 0 && fault.call > placing;
        const bool folderFlush = afterPlacing && (fault.kind == Call::Fsync ||
                                                  (fault.kind == Call::Close && calls[fault.call - 2] == Call::Fsync));
        if (afterPlacing) {
            EXPECT_TRUE(st.ok) << what;
        }
        EXPECT_EQ(st.unflushed, folderFlush) << what;
        checkActive(what);

        // One more save, without a fault, ends as a save always does, and clears up
        // what the failed one left, unless it is refused (a test without --force).
        const IoStatus again = run(nullptr);
        EXPECT_EQ(again.ok, st.ok ? secondSaves : true) << what << "; again: " << again.message;
        const Snapshot expected = st.ok ? twice : after;
        EXPECT_EQ(again.ok ? Differences(Take(dir.path()), expected) : Differences(Visible(Take(dir.path())), Visible(expected)), "")
            << what << "; then saved again";
        checkActive(what + "; then saved again");
    }
}

class DiskFaults : public ScriptedCipher {};

void PlainTest(const TempFolder& dir) { WriteRawBytes(dir / "quiz.tst", Bytes(TestRecords(3, false, dir / "quiz.tst"))); }
void EncipheredTest(const TempFolder& dir) { WriteRawBytes(dir / "quiz.tst", Bytes(TestRecords(3, true, dir / "quiz.tst"))); }
// A test with a trailing part of a record, and an info file that lists more files.
void TestAndInfo(const TempFolder& dir) {
    WriteRawBytes(dir / "quiz.tst", Bytes(TestRecords(2, false, dir / "quiz.tst")) + std::string(40, 'x'));
    std::string info(500, ' ');
    info.replace(300, 9, "$logo.bmp");
    info.replace(400, 9, "$quiz.txt");
    WriteRawBytes(dir / "quiz.ini", info);
}

TEST_F(DiskFaults, InPlaceSavesLeaveTheTestAsItWasOrWhole) {
    const SaveCase cases[] = {
        {"write a question", PlainTest,
         [](const TempFolder& d) { return WriteTestRecord(d / "quiz.tst", 3, QuestionRecord(2, "Replaced")); }},
        {"append a question", PlainTest,
         [](const TempFolder& d) { return AppendTestRecord(d / "quiz.tst", QuestionRecord(4, "Added")); }},
        {"append to a test with a short tail",
         [](const TempFolder& d) { WriteRawBytes(d / "quiz.tst", Bytes(TestRecords(1, false, d / "quiz.tst")) + "tail"); },
         [](const TempFolder& d) { return AppendTestRecord(d / "quiz.tst", QuestionRecord(2, "Added")); }},
        {"save the settings", PlainTest,
         [](const TempFolder& d) { return SavePropertiesToTest(d / "quiz.tst", SettingsWith(d / "quiz.tst", false, false), &g_encryptionActive); },
         nullptr, true},
        {"save the settings of an enciphered test", EncipheredTest,
         [](const TempFolder& d) { return SavePropertiesToTest(d / "quiz.tst", SettingsWith(d / "quiz.tst", true, true), &g_encryptionActive); },
         nullptr, true},
    };
    for (const SaveCase& c : cases) CheckEveryFault(c);
}

TEST_F(DiskFaults, RewritesLeaveTheOldTestOrTheNewOneWhole) {
    const SaveCase cases[] = {
        {"encrypt with the settings", PlainTest,
         [](const TempFolder& d) { return SavePropertiesToTest(d / "quiz.tst", SettingsWith(d / "quiz.tst", false, true), &g_encryptionActive); },
         nullptr, true},
        {"decipher with the settings", EncipheredTest,
         [](const TempFolder& d) { return SavePropertiesToTest(d / "quiz.tst", SettingsWith(d / "quiz.tst", true, false), &g_encryptionActive); },
         nullptr, true},
        {"delete a question", TestAndInfo, [](const TempFolder& d) { return DeleteTestQuestion(d / "quiz.tst", 1); }},
        {"write a new test",
         [](const TempFolder&) {},
         [](const TempFolder& d) { return WriteWholeTestFile(d / "quiz.tst", TestRecords(2, false, d / "quiz.tst"), false); }},
        {"write a new test where there are no hard links",
         [](const TempFolder&) {},
         [](const TempFolder& d) { return WriteWholeTestFile(d / "quiz.tst", TestRecords(2, false, d / "quiz.tst"), false); },
         [](FaultPlan& plan) { plan.Fail(Call::Link, 1, EPERM); }},
        {"replace a test", PlainTest,
         [](const TempFolder& d) { return WriteWholeTestFile(d / "quiz.tst", TestRecords(1, true, d / "quiz.tst"), true); }},
        {"write instructions through a link",
         [](const TempFolder& d) {
             WriteRawBytes(d / "real.txt", "Old instructions\r\n");
             fs::create_symlink("real.txt", d / "quiz.txt");
         },
         [](const TempFolder& d) { return ReplaceWholeFile(d / "quiz.txt", "New instructions\r\n"); }},
        {"export a file", [](const TempFolder&) {}, [](const TempFolder& d) { return WriteWholeFile(d / "bank.gift", "Q {T}\n"); }},
    };
    for (const SaveCase& c : cases) CheckEveryFault(c);
}

TEST_F(DiskFaults, ATestAndItsInfoFileAreInPlaceTogetherOrNeitherChanges) {
    const auto unit = [](bool replace) {
        return [replace](const TempFolder& d) {
            return WriteTestWithInfoFile(d / "quiz.tst", TestRecords(3, true, d / "quiz.tst"), d / "quiz.ini",
                                         InfoHeaderBytes("quiz.tst", "01/02/24", "10:00:00"), replace);
        };
    };
    const auto staleInfo = [](const TempFolder& d) { WriteRawBytes(d / "quiz.ini", std::string(150, 'i')); };
    const SaveCase cases[] = {
        {"a new test", [](const TempFolder&) {}, unit(false)},
        {"a new test beside an old info file", staleInfo, unit(false)},
        {"a replaced test", TestAndInfo, unit(true)},
        // The old test is then kept as a copy while the new one takes its place.
        {"a replaced test where there are no hard links", TestAndInfo, unit(true),
         [](FaultPlan& plan) { plan.Fail(Call::Link, 1, EPERM); }},
    };
    for (const SaveCase& c : cases) CheckEveryFault(c);
}

// When putting the old bytes back fails too, the first failure is reported and marked.
TEST_F(DiskFaults, AFailedRestoreIsReportedWithTheFirstError) {
    struct Case {
        const char* name;
        std::function<void(FaultPlan&)> faults;
        std::function<IoStatus(const TempFolder&)> save;
        int error;
    };
    const auto write = [](const TempFolder& d) { return WriteTestRecord(d / "quiz.tst", 2, QuestionRecord(1, "New")); };
    const auto append = [](const TempFolder& d) { return AppendTestRecord(d / "quiz.tst", QuestionRecord(4, "New")); };
    const auto unit = [](const TempFolder& d) {
        return WriteTestWithInfoFile(d / "quiz.tst", TestRecords(1, false, d / "quiz.tst"), d / "quiz.ini",
                                     InfoHeaderBytes("quiz.tst", "d", "t"), true);
    };
    const Case cases[] = {
        {"write, then its undoing", [](FaultPlan& p) { p.Fail(Call::Pwrite, 1, ENOSPC).Fail(Call::Pwrite, 2, EIO); }, write, ENOSPC},
        {"flush, then the flush of the undoing",
         [](FaultPlan& p) { p.Fail(Call::Fdatasync, 1, EIO).Fail(Call::Fdatasync, 2, EIO); }, write, EIO},
        {"append, then cutting it off", [](FaultPlan& p) { p.ShortWrite(Call::Pwrite, 1).Fail(Call::Ftruncate, 1, EIO); }, append, ENOSPC},
        {"info file in place, then the old test put back",
         [](FaultPlan& p) { p.Fail(Call::Rename, 2, EACCES).Fail(Call::Rename, 3, EIO); }, unit, EACCES},
    };
    for (const Case& c : cases) {
        TempFolder dir;
        TestAndInfo(dir);
        IoStatus st;
        {
            FaultPlan plan;
            c.faults(plan);
            st = c.save(dir);
            EXPECT_TRUE(plan.fired()) << c.name;
        }
        EXPECT_FALSE(st.ok) << c.name;
        EXPECT_TRUE(st.restoreFailed) << c.name;
        EXPECT_EQ(st.error, c.error) << c.name << ": " << st.message;
    }
}

TEST(FailureCauses, EachErrorTellsWhatTheUserCanDo) {
    struct Case {
        int error;
        FailureCause cause;
    };
    const Case cases[] = {
        {EACCES, FailureCause::Denied},   {EPERM, FailureCause::Denied},
        {EROFS, FailureCause::Denied},    {ETXTBSY, FailureCause::Denied},
        {kNotRegularFileError, FailureCause::Denied},
        {ENOSPC, FailureCause::DiskFull}, {EDQUOT, FailureCause::DiskFull},
        {EFBIG, FailureCause::DiskFull},  {EIO, FailureCause::DiskError},
        {ENOENT, FailureCause::DiskError}, {0, FailureCause::DiskError},
    };
    for (const Case& c : cases) EXPECT_EQ(CauseOf(IoStatus::Failure("x", c.error)), c.cause) << c.error;

    // The errors come from the system's own answers.
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.tst").c_str(), 0644), 0);
    const IoStatus pipe = WriteTestRecord(dir / "pipe.tst", 1, TestRecord{});
    EXPECT_EQ(CauseOf(pipe), FailureCause::Denied) << pipe.message;
    const IoStatus missing = WriteTestRecord(dir / "none.tst", 1, TestRecord{});
    EXPECT_EQ(missing.error, ENOENT) << missing.message;
    WriteRawBytes(dir / "quiz.tst", Bytes(TestRecord{}));
    IoStatus full;
    {
        testing::FileSizeLimit limit(100);
        full = AppendTestRecord(dir / "quiz.tst", TestRecord{});
    }
    EXPECT_EQ(CauseOf(full), FailureCause::DiskFull) << full.message;
    EXPECT_EQ(RawBytes(dir / "quiz.tst"), Bytes(TestRecord{}));
}

// The folder flush failing after the converted test is in place once left
// the builder's encryption as before, and the next question was stored plain in an enciphered
// test (or enciphered in a plain one).
TEST_F(DiskFaults, AnUnflushedEncryptionChangeIsFollowedByQuestionsStoredTheNewWay) {
    for (bool encrypt : {true, false}) {
        TempFolder dir;
        const std::string test = dir / "quiz.tst";
        WriteRawBytes(test, Bytes(TestRecords(3, !encrypt, test)));
        g_encryptionActive = !encrypt;
        IoStatus st;
        {
            FaultPlan plan;
            plan.Fail(Call::Fsync, 2, EIO);  // the new file's flush, then the folder's
            st = SavePropertiesToTest(test, SettingsWith(test, !encrypt, encrypt), &g_encryptionActive);
            EXPECT_TRUE(plan.fired());
        }
        EXPECT_TRUE(st.ok) << st.message;
        EXPECT_TRUE(st.unflushed);
        EXPECT_EQ(CauseOf(st), FailureCause::DiskError);
        EXPECT_EQ(g_encryptionActive, encrypt);

        ASSERT_TRUE(AppendTestRecord(test, QuestionRecord(4, "Which planet has rings?")));
        IoStatus read;
        const std::vector<TestProblem> problems = CheckTest(test, &read);
        ASSERT_TRUE(read.ok) << read.message;
        for (const TestProblem& p : problems) ADD_FAILURE() << "record " << p.record << ": " << p.text;
        TestContents contents;
        ASSERT_TRUE(ReadTestContents(test, &contents));
        EXPECT_EQ(contents.encrypted, encrypt);
        ASSERT_EQ(contents.questions.size(), 4u);
        EXPECT_EQ(contents.questions.back().question, "Which planet has rings?");
    }
}

// ---- Passes killed half way ----

class Leftovers : public ScriptedCipher {
protected:
    TempFolder dir;
    const std::string test = dir / "quiz.tst";

    std::vector<std::string> Hidden() const {
        std::vector<std::string> names;
        for (const auto& [name, bytes] : Take(dir.path()))
            if (name[0] == '.') names.push_back(name);
        return names;
    }
};

// A pass ended inside any of its calls leaves the old test or the new one, whole; its
// new file, when it made one, stays behind, and the next pass removes it.
TEST_F(Leftovers, APassKilledInAnyCallLeavesAWholeTestAndTheNextPassClearsUp) {
    const auto encipher = [this] {
        g_draws = 0;
        return ConvertTestFile(test, Conversion::Encipher);
    };
    const std::string old = Bytes(TestRecords(3, false, test));
    WriteRawBytes(test, old);
    std::vector<Call> calls;
    {
        FaultPlan plan;
        ASSERT_TRUE(encipher());
        calls = plan.calls();
    }
    const std::string converted = RawBytes(test);
    ASSERT_NE(converted, old);

    bool leftOne = false;
    for (std::size_t n = 1; n <= calls.size(); ++n) {
        WriteRawBytes(test, old);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FaultPlan plan;
            plan.ExitInCall(static_cast<int>(n), 42);
            encipher();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string what = "killed in call " + std::to_string(n) + " (" + testing::NameOf(calls[n - 1]) + ")";
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << what;
        const std::string now = RawBytes(test);
        EXPECT_TRUE(now == old || now == converted) << what;
        const std::vector<std::string> hidden = Hidden();
        for (const std::string& name : hidden) EXPECT_TRUE(detail::IsNewFileNameFor(name, test)) << what << ": " << name;
        leftOne = leftOne || !hidden.empty();

        ASSERT_TRUE(RewriteTestFileUnchanged(test)) << what;
        EXPECT_EQ(RawBytes(test), now) << what;
        EXPECT_TRUE(Hidden().empty()) << what << ": the leftover is removed";
    }
    EXPECT_TRUE(leftOne) << "no call was made between creating the new file and renaming it";
}

// A pass at work in another process holds its new file locked: a pass of this one,
// made meanwhile, leaves it alone, and the held pass finishes.
TEST_F(Leftovers, ThePassOfAnotherProcessAtWorkIsSpared) {
    WriteRawBytes(test, Bytes(TestRecords(3, false, test)));
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FaultPlan plan;
        plan.RunAt(Call::Pwrite, 1, [&] {
            char c = 'r';
            if (::write(ready[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 1) ::_exit(3);
        });
        ::_exit(DeleteTestQuestion(test, 1).ok ? 0 : 1);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);  // the child's new file is made, and it writes
    const std::vector<std::string> held = Hidden();
    EXPECT_EQ(held.size(), 1u);
    EXPECT_TRUE(RewriteTestFileUnchanged(test));
    EXPECT_EQ(Hidden(), held);
    ASSERT_EQ(::write(go[1], &c, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(RawBytes(test).size(), 3 * kTestRecordSize) << "the held pass deleted its question";
    EXPECT_TRUE(Hidden().empty());
    for (int fd : {ready[0], ready[1], go[0], go[1]}) ::close(fd);
}

TEST_F(Leftovers, OnlyUnlockedLeftoversOfTheSameTestAreRemoved) {
    WriteRawBytes(test, Bytes(TestRecords(1, false, test)));
    const std::string other = dir / "other.tst";
    WriteRawBytes(other, Bytes(TestRecords(1, false, other)));
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {".quiz.tst.Ab12Cd", true},
        {".quiz.tst.zzzzzz", true},
        {".quiz.tst.Ab12C", false},    // five characters
        {".quiz.tst.Ab12Cde", false},  // seven
        {".quiz.tst.Ab-2Cd", false},   // not what mkostemp writes
        {".other.tst.Ab12Cd", false},  // another test's
        {"quiz.tst.Ab12Cd", false},    // not hidden
        {".quiz.tst.Held00", false},   // locked by a live writer
    };
    for (const Case& c : cases) WriteRawBytes(dir / c.name, "partial");
    fs::create_directory(dir / ".quiz.tst.Fold00");
    fs::create_symlink("other.tst", dir / ".quiz.tst.Link00");
    const int held = ::open((dir / ".quiz.tst.Held00").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    ASSERT_TRUE(RewriteTestFileUnchanged(test));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(dir / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(dir / ".quiz.tst.Fold00"));
    EXPECT_TRUE(fs::is_symlink(dir / ".quiz.tst.Link00"));
    EXPECT_EQ(RawBytes(other), Bytes(TestRecords(1, false, other)));

    // Once its writer is gone, the held one goes with the next pass.
    ::close(held);
    ASSERT_TRUE(DeleteTestQuestion(test, 1));
    EXPECT_FALSE(fs::exists(dir / ".quiz.tst.Held00"));
}

}  // namespace
}  // namespace quorvel
