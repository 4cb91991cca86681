// qvtool run as a real program: every command on real files, its output, its messages
// and its exit codes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../core/temp_folder.h"
#include "answers_file.h"
#include "interchange.h"
#include "paths.h"
#include "score_log.h"
#include "test_contents.h"
#include "test_record.h"

// The parent's environment is handed on unchanged to the spawned program.
extern char** environ;

using namespace quorvel;
using quorvel::testing::RawBytes;
using quorvel::testing::TempFolder;
using quorvel::testing::WriteRawBytes;

namespace {

// exitCode stays -1 when the program could not be started or did not end with a normal exit.
struct Outcome {
    int exitCode = -1;
    std::string out, err;
};

// Runs qvtool with `args`, `input` on its standard input, no terminal to ask on.
Outcome Qvtool(const std::vector<std::string>& args, const std::string& input = {}) {
    // Every pipe end is close-on-exec so the parent's copies never reach the child; the copies
    // dup2 makes on descriptors 0 to 2 do not carry that flag and stay open in the child.
    int in[2], out[2], err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A new session has no controlling terminal, so qvtool cannot prompt for a password; the usage
    // case with no password relies on this to get exit code 2 rather than hang.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);  // no terminal of its own
    // The program path also serves as argv[0]; all holds the strings argv points into and must
    // live until the spawn returns.
    std::vector<std::string> all = {QVTOOL_PATH};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, QVTOOL_PATH, &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    Outcome outcome;
    if (spawned != 0) return outcome;
    // Feed the input and read both outputs together, so that no pipe fills up.
    std::size_t written = 0;
    // With nothing to send, standard input is closed at once and the write slot gets descriptor
    // -1, which poll ignores.
    if (input.empty()) ::close(in[1]);
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {input.empty() ? -1 : in[1], POLLOUT, 0}};
    // Only standard output and standard error are counted, so the loop ends when both reach end of
    // file whether or not all input was taken.
    int open = 2;
    while (open > 0) {
        ::poll(fds, 3, -1);
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buffer[4096];
            // A read of 0 or an error closes that stream and drops it from the poll set.
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                (i == 0 ? outcome.out : outcome.err).append(buffer, static_cast<std::size_t>(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
        if (fds[2].fd >= 0 && fds[2].revents != 0) {
            // A failed write counts the whole input as sent, so the loop stops offering input
            // instead of retrying forever.
            const ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
            written += n > 0 ? static_cast<std::size_t>(n) : input.size();
            if (written >= input.size()) {
                ::close(in[1]);
                fds[2].fd = -1;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal reports -1, like one that never started.
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

// FIXTURES_DIR, SAMPLE_DIR and QVTOOL_PATH come from the build.
const std::string kBank = std::string(FIXTURES_DIR) + "/banks/solar_system.gift";
const std::string kAiken = std::string(FIXTURES_DIR) + "/banks/solar_system.txt";
const std::string kSamples = std::string(SAMPLE_DIR) + "/tests";

// "gift" becomes a .gift file name and any other name a .txt one, and BankFormatForPath then picks
// the format by that extension.
std::optional<BankFormat> FormatFor(const std::string& name) {
    return BankFormatForPath("bank." + std::string(name == "gift" ? "gift" : "txt"));
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The questions of a test, unnumbered as a bank's are.
std::vector<QuestionValues> QuestionsOf(const std::string& test) {
    // A test that cannot be read is recorded as a non-fatal failure and yields whatever the
    // contents object holds.
    TestContents contents;
    EXPECT_TRUE(ReadTestContents(test, &contents)) << test;
    for (QuestionValues& q : contents.questions) q.number = 0;
    return contents.questions;
}

}  // namespace

TEST(QvtoolImport, AGiftBankBecomesATestWithItsInfoFileThatChecksClean) {
    TempFolder folder;
    const std::string test = folder / "Solar System.tst";
    // The owner and password given here are required so the import runs without prompting.
    const Outcome made = Qvtool({"import", kBank, "-o", test, "--owner", "Ms Rivera", "--password", "orbit"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_TRUE(Contains(made.err, ": warning: ")) << "the skipped questions are named: " << made.err;
    EXPECT_TRUE(Contains(made.err, kBank + ":")) << made.err;

    std::string bank;
    ASSERT_TRUE(ReadWholeFile(kBank, &bank));
    const ImportResult expected = ImportGift(bank);
    const std::vector<QuestionValues> questions = QuestionsOf(test);
    ASSERT_EQ(questions.size(), expected.questions.size());
    for (std::size_t i = 0; i < questions.size(); ++i)
        EXPECT_TRUE(SameQuestion(questions[i], expected.questions[i])) << "question " << i + 1;
    // The info file is 300 bytes and holds at offset 200 a "$" followed by the test's file name.
    const std::string info = RawBytes(folder / "Solar System.ini");
    ASSERT_EQ(info.size(), 300u);
    EXPECT_EQ(info.substr(200, 17), "$Solar System.tst");

    const Outcome checked = Qvtool({"check", test});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
    EXPECT_TRUE(Contains(checked.out, "no problems found"));

    // A taken name is refused and kept; --force replaces it.
    const std::string before = RawBytes(test);
    // Importing onto an existing test without --force exits 1, names the option and leaves the old
    // bytes untouched; with --force the five-question Aiken bank replaces it.
    const Outcome again = Qvtool({"import", kAiken, "-o", test, "--password", "orbit"});
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(Contains(again.err, "--force")) << again.err;
    EXPECT_EQ(RawBytes(test), before);
    EXPECT_EQ(Qvtool({"import", kAiken, "-o", test, "--password", "orbit", "--force"}).exitCode, 0);
    EXPECT_EQ(QuestionsOf(test).size(), 5u);
}

TEST(QvtoolImport, EncryptedThenExportedGivesTheSameQuestionsBack) {
    TempFolder folder;
    const std::string test = folder / "Secret.tst";
    ASSERT_EQ(Qvtool({"import", kBank, "-o", test, "--password", "kq7xPw", "--encrypt"}).exitCode, 0);
    TestContents contents;
    ASSERT_TRUE(ReadTestContents(test, &contents));
    EXPECT_TRUE(contents.encrypted);
    const std::vector<QuestionValues> stored = QuestionsOf(test);
    // With --encrypt no question text appears in plain form in the file, yet show below prints it
    // deciphered and never prints the password.
    EXPECT_FALSE(Contains(RawBytes(test), "Jupiter")) << "the texts are stored enciphered";

    const Outcome shown = Qvtool({"show", test});
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_TRUE(Contains(shown.out, "Encrypted: yes"));
    EXPECT_TRUE(Contains(shown.out, "Jupiter")) << "show deciphers";
    EXPECT_FALSE(Contains(shown.out, "kq7xPw")) << "the password is not shown";

    // Both exports must import back without errors; only the GIFT one is compared question by
    // question with the stored test.
    for (const char* format : {"gift", "aiken"}) {
        const Outcome exported = Qvtool({"export", test, "--format", format});
        EXPECT_EQ(exported.exitCode, 0) << exported.err;
        const ImportResult back = ImportBank(*FormatFor(format), exported.out);
        EXPECT_TRUE(back.errors.empty()) << format;
        if (std::string(format) == "gift") {
            ASSERT_EQ(back.questions.size(), stored.size());
            for (std::size_t i = 0; i < back.questions.size(); ++i)
                EXPECT_TRUE(SameQuestion(back.questions[i], stored[i])) << i + 1;
        }
    }
    // Standard input in, a folder and --name out.
    const Outcome piped = Qvtool({"import", "-", "--format", "gift", "-o", folder.path(), "--name", "Piped",
                               "--password", "x"},
                              "Pluto is a planet. {F}\n");
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    EXPECT_EQ(QuestionsOf(folder / "Piped.tst").size(), 1u);
}

TEST(QvtoolImport, AMoodleXmlBankBecomesATest) {
    TempFolder folder;
    const std::string bank = std::string(FIXTURES_DIR) + "/banks/solar_system.xml";
    const std::string test = folder / "Planets.tst";
    const Outcome made = Qvtool({"import", bank, "-o", test, "--password", "orbit"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    // The essay question in the XML bank is skipped and named, yet the import still exits 0.
    EXPECT_TRUE(Contains(made.err, bank + ":")) << "the skipped questions are named: " << made.err;
    EXPECT_TRUE(Contains(made.err, "essay")) << made.err;

    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(bank, &bytes));
    const ImportResult expected = ImportMoodleXml(bytes);
    const std::vector<QuestionValues> stored = QuestionsOf(test);
    ASSERT_EQ(stored.size(), expected.questions.size());
    for (std::size_t i = 0; i < stored.size(); ++i)
        EXPECT_TRUE(SameQuestion(stored[i], expected.questions[i])) << "question " << i + 1;
}

TEST(QvtoolImport, ProblemsInTheBankAndWrongCommandLines) {
    TempFolder folder;
    // The first question's answer F is not among its choices A and B, so it is rejected; the
    // second is sound, so a test of one question is still written while the exit code is 1.
    WriteRawBytes(folder / "broken.txt", "What is 2 + 2?\nA) 3\nB) 4\nANSWER: F\n\nWhich is red?\nA) Mars\nB) Venus\nANSWER: A\n");
    const Outcome broken = Qvtool({"import", folder / "broken.txt", "-o", folder / "Broken.tst", "--password", "x"});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(Contains(broken.err, folder / "broken.txt:")) << broken.err;
    EXPECT_EQ(QuestionsOf(folder / "Broken.tst").size(), 1u) << "the sound question is kept";

    struct Case {
        std::vector<std::string> args;
        int exitCode;
    };
    // Exit code 2 marks a wrong command line, 1 a file or data problem and 0 success.
    const Case cases[] = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"import", kBank}, 2},                                             // no -o
        {{"import", kBank, "-o", folder / "a.tst", "--format", "xml"}, 2},  // no such format
        {{"import", kBank, "-o", folder / "a.tst"}, 2},                     // no password, no terminal
        {{"import", kBank, "-o", folder / "a.tst", "--password", std::string(198, 'p')}, 2},  // too long
        {{"import", folder / "bank.doc", "-o", folder / "a.tst", "--password", "x"}, 2},
        {{"import", folder / "missing.gift", "-o", folder / "a.tst", "--password", "x"}, 1},
        {{"export", kSamples + "/World Capitals.tst"}, 2},  // no format
        {{"export", kSamples + "/World Capitals.tst", "-o", folder / "w.zip"}, 2},  // a package needs its format
        {{"export", kSamples + "/World Capitals.tst", "--format", "qti"}, 2},       // no such format
        {{"import", folder / "w.zip", "-o", folder / "a.tst", "--format", "qti21", "--password", "x"}, 2},
        {{"show", folder / "missing.tst"}, 1},
        {{"results", folder / "missing"}, 1},
        {{"answers"}, 2},                                // no files
        {{"stats", "--csv"}, 2},
        {{"stats", folder.path(), "--tests", "x"}, 2},  // no such option
        {{"answers", folder / "missing.answers.csv"}, 1},
        {{"--version"}, 0},
    };
    for (const Case& c : cases) {
        const Outcome o = Qvtool(c.args);
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(o.exitCode, c.exitCode) << line << "\n" << o.err;
        // Any failing exit must be explained on standard error.
        if (c.exitCode != 0) {
            EXPECT_FALSE(o.err.empty()) << line;
        }
    }
    EXPECT_TRUE(Contains(Qvtool({"--version"}).out, "qvtool 2.01"));
    const Outcome help = Qvtool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    // The overall help lists each command on its own line, indented two spaces and followed by a
    // space.
    for (const char* command : {"import", "export", "show", "check", "results", "summary", "answers", "stats"})
        EXPECT_TRUE(Contains(help.out, std::string("\n  ") + command + " ")) << help.out;
    for (const char* command : {"import", "export", "show", "check", "results", "summary", "answers", "stats"}) {
        const Outcome help = Qvtool({command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        EXPECT_TRUE(Contains(help.out, "Usage")) << command;
    }
}

TEST(QvtoolImport, MessagesComeInLineOrderAndTheCountIsWorded) {
    TempFolder folder;
    const std::string bank = folder / "mixed.txt";
    WriteRawBytes(bank, "Which is red?\nA) Mars\nB) V\xE2\x86\x92nus\nANSWER: A\n\n"
                        "Broken?\nA) a\nANSWER: Z\n\n"
                        "Arrow \xE2\x86\x92?\nA) a\nANSWER: A\n");
    const Outcome made = Qvtool({"import", bank, "-o", folder / "Mixed.tst", "--password", "x"});
    EXPECT_EQ(made.exitCode, 1);
    EXPECT_EQ(made.err, bank + ":3: warning: a character a test cannot hold became \"?\"\n" +
                            bank + ":8: the answer Z is not among the choices\n" +
                            bank + ":10: the question has one choice, a test needs at least two\n" +
                            bank + ":10: warning: a character a test cannot hold became \"?\"\n" +
                            folder / "Mixed.tst" + ": 1 question\n");
}

TEST(QvtoolTests, TheSampleTestsAreShownCheckedAndExported) {
    for (const char* name : {"World Capitals", "Science Basics"}) {
        const std::string test = kSamples + "/" + name + ".tst";
        const Outcome shown = Qvtool({"show", test});
        EXPECT_EQ(shown.exitCode, 0) << shown.err;
        EXPECT_TRUE(Contains(shown.out, std::string("Test: ") + name + "\n"));
        EXPECT_TRUE(Contains(shown.out, "Question 1 ("));
        EXPECT_EQ(Qvtool({"check", test}).exitCode, 0) << name;
        const Outcome exported = Qvtool({"export", test, "--format", "gift", "-o", "-"});
        EXPECT_EQ(exported.exitCode, 0) << exported.err;
        EXPECT_FALSE(ImportGift(exported.out).questions.empty());
    }
}

// Each pair is a format and the output name the export writes.
TEST(QvtoolTests, ATestGoesOutInEveryFormatAndComesBackFromMoodleXml) {
    TempFolder folder;
    const std::string test = kSamples + "/World Capitals.tst";
    const std::vector<QuestionValues> sample = QuestionsOf(test);
    ASSERT_FALSE(sample.empty());
    const std::pair<const char*, const char*> formats[] = {
        {"gift", "w.gift"}, {"aiken", "w.txt"}, {"moodle", "w.xml"}, {"qti12", "w12.zip"}, {"qti21", "w21.zip"}};
    for (const auto& [format, name] : formats) {
        const std::string out = folder / name;
        const Outcome exported = Qvtool({"export", test, "--format", format, "-o", out});
        EXPECT_EQ(exported.exitCode, 0) << format << exported.err;
        const std::string bytes = RawBytes(out);
        // Package formats write a ZIP file, whose first four bytes are the local file header
        // signature.
        if (Contains(name, ".zip")) {
            EXPECT_EQ(bytes.substr(0, 4), "PK\x03\x04") << format;
        } else {
            // name + 1 skips the leading "w", so "w.gift" adds ".gift" after ".again"; the second
            // export has no --format and must pick the same format from that extension.
            EXPECT_EQ(Qvtool({"export", test, "-o", out + ".again" + (name + 1)}).exitCode, 0)
                << format << ": the name tells the format";
            EXPECT_EQ(RawBytes(out + ".again" + (name + 1)), bytes) << format;
        }
    }
    const Outcome imported = Qvtool({"import", folder / "w.xml", "-o", folder / "Back.tst", "--password", "x"});
    EXPECT_EQ(imported.exitCode, 0) << imported.err;
    // A clean import writes only the worded count line to standard error.
    EXPECT_EQ(imported.err, folder / "Back.tst" + ": " + QuestionCount(sample.size()) + "\n");
    // As the GIFT bank brings it back: each bank holds the choices in order, without gaps.
    const std::vector<QuestionValues> viaGift = ImportGift(RawBytes(folder / "w.gift")).questions;
    const std::vector<QuestionValues> back = QuestionsOf(folder / "Back.tst");
    ASSERT_EQ(back.size(), viaGift.size());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_TRUE(SameQuestion(back[i], viaGift[i])) << i;
}

TEST(QvtoolTests, ADamagedTestIsFoundByCheck) {
    TempFolder folder;
    const std::string test = folder / "Damaged.tst";
    ASSERT_EQ(Qvtool({"import", kBank, "-o", test, "--password", "orbit"}).exitCode, 0);
    TestRecord record{};
    // Record 3 holds question 2, since the header fills record 1; the unknown kind and the four
    // appended bytes damage the test in two separate ways.
    ASSERT_TRUE(ReadTestRecord(test, 3, &record));
    SetField(record.Kind, "ESSAY");
    ASSERT_TRUE(WriteTestRecord(test, 3, record));
    WriteRawBytes(test, RawBytes(test) + "tail");

    // One clean and one damaged test give exit code 1, with the clean one still reported on
    // standard output.
    const Outcome checked = Qvtool({"check", kSamples + "/World Capitals.tst", test});
    EXPECT_EQ(checked.exitCode, 1);
    EXPECT_TRUE(Contains(checked.out, "World Capitals.tst: no problems found"));
    EXPECT_TRUE(Contains(checked.err, test + ": the length,")) << checked.err;
    EXPECT_TRUE(Contains(checked.err, test + ":3: question 2: the kind \"ESSAY\" is not known")) << checked.err;
    // The export leaves out the question of unknown kind and exits 1 for it.
    EXPECT_EQ(Qvtool({"export", test, "--format", "gift"}).exitCode, 1) << "the unknown question is left out";
}

TEST(QvtoolResults, ThreeTakersAsCsvAndSummaryWithALogCutShort) {
    TempFolder folder;
    // Writes each score as one encoded log record, then drops the last cut bytes; cutting 50 bytes
    // from two records leaves the second incomplete.
    const auto log = [&](const std::string& taker, const std::vector<int>& scores, std::size_t cut = 0) {
        std::string bytes;
        for (int score : scores)
            bytes += EncodeScoreLogRecord(MakeScoreLogRecord("Solar System", "12/13/26", "9:05:12 AM", score, 20));
        WriteRawBytes(folder / (taker + ".log"), bytes.substr(0, bytes.size() - cut));
    };
    log("Ana", {90, 65});
    log("Ben", {75});
    log("Chris, Jr", {40, 100}, 50);  // the second record was cut short
    // The test is imported into the same folder so summary can take the passing score from its
    // header.
    ASSERT_EQ(Qvtool({"import", kBank, "-o", folder / "Solar System.tst", "--password", "orbit"}).exitCode, 0);

    const Outcome csv = Qvtool({"results", folder.path()});
    EXPECT_EQ(csv.exitCode, 1) << "a log cut short is a problem";
    EXPECT_TRUE(Contains(csv.err, "Chris, Jr.log: warning: cut short")) << csv.err;
    // Rows end in CRLF and a taker name holding a comma is quoted; the incomplete record is
    // skipped with a warning, which is why the exit code is 1.
    EXPECT_EQ(csv.out,
              "taker,test,date,time,score,questions\r\n"
              "Ana,Solar System,12/13/26,9:05:12 AM,90,20\r\n"
              "Ana,Solar System,12/13/26,9:05:12 AM,65,20\r\n"
              "Ben,Solar System,12/13/26,9:05:12 AM,75,20\r\n"
              "\"Chris, Jr\",Solar System,12/13/26,9:05:12 AM,40,20\r\n");
    ASSERT_EQ(Qvtool({"results", folder.path(), "-o", folder / "results.csv"}).exitCode, 1);
    EXPECT_EQ(RawBytes(folder / "results.csv"), csv.out);

    const Outcome summary = Qvtool({"summary", folder.path(), "--csv"});
    // The four scores 90, 65, 75 and 40 give a mean of 67.5, a median of (65 + 75) / 2 = 70.0 and
    // a pass rate of 2 in 4, 50.0, at the test's passing score of 75.
    EXPECT_EQ(summary.out,
              "test,takers,attempts,mean,median,lowest,highest,passing_score,passing_score_from_test,pass_rate\r\n"
              "Solar System,3,4,67.5,70.0,40,90,75,yes,50.0\r\n");
    const Outcome table = Qvtool({"summary", folder.path()});
    EXPECT_TRUE(Contains(table.out, "Pass rate")) << table.out;
    EXPECT_TRUE(Contains(table.out, "50.0%")) << table.out;
}

// The test and its info file go in together: an info file that cannot be written keeps
// a new test out, and a replaced one as it was.
TEST(QvtoolImport, NoTestIsWrittenWithoutItsInfoFile) {
    TempFolder folder;
    // A folder in the info file's place makes the info file unwritable, so the new test must not
    // appear either.
    std::filesystem::create_directory(folder / "Planets.ini");
    const Outcome refused = Qvtool({"import", kBank, "-o", folder / "Planets.tst", "--password", "orbit"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(Contains(refused.err, "no test written")) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(folder / "Planets.tst"));

    const std::string test = folder / "Moons.tst";
    ASSERT_EQ(Qvtool({"import", kAiken, "-o", test, "--password", "orbit"}).exitCode, 0);
    const std::string oldTest = RawBytes(test), oldInfo = RawBytes(folder / "Moons.ini");
    // A read-only info file makes the forced replacement fail; since --force was already given,
    // the error must not suggest it.
    ASSERT_EQ(::chmod((folder / "Moons.ini").c_str(), 0444), 0);
    const Outcome kept = Qvtool({"import", kBank, "-o", test, "--password", "orbit", "--force"});
    EXPECT_EQ(kept.exitCode, 1);
    EXPECT_FALSE(Contains(kept.err, "--force replaces")) << kept.err;
    EXPECT_EQ(RawBytes(test), oldTest);
    EXPECT_EQ(RawBytes(folder / "Moons.ini"), oldInfo);
    // Only the three names created on purpose may remain, so no temporary file survives the failed
    // writes.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Moons.ini", "Moons.tst", "Planets.ini"})) << "nothing left behind";
}

TEST(QvtoolImport, NewFilesFollowTheUmaskAndTheNameGetsItsExtension) {
    TempFolder folder;
    // The spawned program inherits this mask; the parent's own is restored right after the run.
    const mode_t saved = ::umask(077);
    const Outcome made = Qvtool({"import", kBank, "-o", folder / "quiz", "--password", "orbit"});
    ::umask(saved);
    EXPECT_EQ(made.exitCode, 0) << made.err;
    struct stat st {};
    ASSERT_EQ(::stat((folder / "quiz.tst").c_str(), &st), 0) << "the name gets .tst";
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "a test holds its password: it is the user's alone under umask 077";
    EXPECT_TRUE(std::filesystem::exists(folder / "quiz.ini"));
    EXPECT_TRUE(Contains(Qvtool({"show", folder / "quiz.tst"}).out, "Test: quiz\n"));

    // Owner or password characters a test cannot store are refused, not turned into "?".
    EXPECT_EQ(Qvtool({"import", kBank, "-o", folder / "b.tst", "--password", "\xD0\xBF\xD0\xB0"}).exitCode, 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "b.tst"));

    // A file too short to hold a header is no test: nothing is shown or written.
    WriteRawBytes(folder / "empty.tst", "");
    WriteRawBytes(folder / "bank.gift", "kept");
    EXPECT_EQ(Qvtool({"show", folder / "empty.tst"}).exitCode, 1);
    EXPECT_EQ(Qvtool({"export", folder / "empty.tst", "-o", folder / "bank.gift"}).exitCode, 1);
    EXPECT_EQ(RawBytes(folder / "bank.gift"), "kept");
}

namespace {

// One question as asked: its number, kind, the choice picked (0 none) and whether the
// answer was right.
struct Asked {
    long question;
    QuestionKind kind;
    int choice;
    bool correct;
};

// Each asked question becomes one answer line sharing the attempt's fields; a typed answer reads
// "Paris" when right and "Lyon" when wrong, a choice reads "Choice" and its number, an unpicked
// choice leaves the answer empty, and every line takes 9 seconds.
std::vector<AnswerLine> AttemptLines(const std::string& id, const std::string& taker, const std::string& test,
                                const std::string& finished, const std::vector<Asked>& asked) {
    std::vector<AnswerLine> lines;
    for (const Asked& a : asked) {
        AnswerLine line;
        line.attempt = id;
        line.finished = finished;
        line.taker = taker;
        line.test = test;
        line.question = a.question;
        line.kind = a.kind;
        line.choice = a.choice;
        line.answer = a.kind == QuestionKind::Typed ? (a.correct ? "Paris" : "Lyon") : "Choice " + std::to_string(a.choice);
        if (a.choice == 0 && a.kind != QuestionKind::Typed) line.answer.clear();
        line.correct = a.correct;
        line.seconds = 9;
        lines.push_back(line);
    }
    return lines;
}

constexpr QuestionKind kTF = QuestionKind::TrueFalse, kMC = QuestionKind::MultipleChoice, kTyped = QuestionKind::Typed;

// A class of three takers: "Capitals.tst" is stored encrypted (its lines sealed), Cy drew
// two of its three questions; Ben also took "Quiz.tst".
//              q1 q2 q3   T   score
//   Ann 1       1  1  1   3   100
//   Ben         1  1  0   2    66
//   Cy          0  0  -   0     0
//   Ann 2       1  0  0   1    33
// q1: x = 1 1 0 1, r = 2 1 0 0: n.cov = 4 x 3 - 3 x 3 = 3, n.var x = 3, n.var r = 4 x 5 - 9
//     = 11: D = 3 / sqrt(33) = 52.22; sorted, the ones take the top three r (0 1 2):
//     most = 4 x 3 - 9 = 3, E = 100. F = 75.
// q2: x = 1 1 0 0, r = 2 1 0 1: n.cov = 4 x 3 - 2 x 4 = 4, n.var x = 8 - 4 = 4,
//     n.var r = 4 x 6 - 16 = 8: D = 4 / sqrt(32) = 70.71; the top two r (1 2) = 3:
//     most = 12 - 8 = 4, E = 100. F = 50.
// q3 (n = 3): x = 1 0 0, r = 2 2 1: n.cov = 3 x 2 - 1 x 5 = 1, n.var x = 2, n.var r = 27 - 25 = 2:
//     D = 50, E = 100 (the top r is 2). F = 33.33.
// Scores 100 66.67 0 33.33: mean 50, median 50, sd sqrt((2500 + 277.78 x 2 + 2500) / 3) = 43.03.
void WriteClass(const TempFolder& folder) {
    // The attempts are appended in an order other than their finish times and ask questions out of
    // number order, so the expected output shows rows sorted by finish time with answers placed by
    // question number.
    const std::string caps = "Capitals.tst";
    ASSERT_TRUE(AppendAttempt(folder / "Ann.answers.csv",
                              AttemptLines("aaaa000000000001", "Ann", caps, "2026-12-13T09:00:00",
                                      {{2, kMC, 4, true}, {1, kTF, 1, true}, {3, kTyped, 0, true}}),
                              true));
    ASSERT_TRUE(AppendAttempt(folder / "Ann.answers.csv",
                              AttemptLines("aaaa000000000002", "Ann", caps, "2026-12-14T10:00:00",
                                      {{1, kTF, 1, true}, {2, kMC, 2, false}, {3, kTyped, 0, false}}),
                              true));
    ASSERT_TRUE(AppendAttempt(folder / "Ben.answers.csv",
                              AttemptLines("bbbb000000000001", "Ben", caps, "2026-12-13T09:05:00",
                                      {{3, kTyped, 0, false}, {2, kMC, 4, true}, {1, kTF, 1, true}}),
                              true));
    ASSERT_TRUE(AppendAttempt(folder / "Ben.answers.csv",
                              AttemptLines("bbbb000000000002", "Ben", "Quiz.tst", "2026-12-14T09:00:00",
                                      {{1, kMC, 5, true}}),
                              false));
    ASSERT_TRUE(AppendAttempt(folder / "Cy, Jr.answers.csv",
                              AttemptLines("cccc000000000001", "Cy, Jr", caps, "2026-12-13T09:10:00",
                                      {{1, kTF, 2, false}, {2, kMC, 0, false}}),
                              true));
    // A CSV file that is not an answers file is left in the folder; the answers command must skip
    // it without a message.
    WriteRawBytes(folder / "notes.csv", "not answers");
}

// The q columns run to the highest question number among the attempts; a question not drawn, or
// not in that test, leaves its cell empty, and 2 of 3 right scores 66, rounded down.
const std::string kAttemptsHeader = "attempt,finished,taker,test,score,q1,q2,q3\r\n";
const std::string kAnn1 = "aaaa000000000001,2026-12-13T09:00:00,Ann,Capitals.tst,100,1,1,1\r\n",
                  kBen1 = "bbbb000000000001,2026-12-13T09:05:00,Ben,Capitals.tst,66,1,1,0\r\n",
                  kCy = "cccc000000000001,2026-12-13T09:10:00,\"Cy, Jr\",Capitals.tst,0,0,0,\r\n",
                  kBen2 = "bbbb000000000002,2026-12-14T09:00:00,Ben,Quiz.tst,100,1,,\r\n",
                  kAnn2 = "aaaa000000000002,2026-12-14T10:00:00,Ann,Capitals.tst,33,1,0,0\r\n";

const std::string kQuestionsHeader =
    "test,question,kind,attempts,facility,discrimination_index,discriminative_efficiency,"
    "choice1,choice2,choice3,choice4,choice5,blank\r\n";
// Question 1 was answered with choice 1 three times and choice 2 once; question 2 with choice 2
// once, choice 4 twice and no choice once; a typed question leaves the choice columns empty.
const std::string kCapitalsQuestions =
    "Capitals.tst,1,TRUE/FALSE,4,75.00,52.22,100.00,3,1,0,0,0,0\r\n"
    "Capitals.tst,2,MULTIPLE,4,50.00,70.71,100.00,0,1,0,2,0,1\r\n"
    "Capitals.tst,3,TYPED,3,33.33,50.00,100.00,,,,,,\r\n";
// With a single attempt the two discrimination columns stay empty.
const std::string kQuizQuestions = "Quiz.tst,1,MULTIPLE,1,100.00,,,0,0,0,0,1,0\r\n";
// The table of tests follows the question table in the same CSV, after a blank line.
const std::string kTestsHeader = "\r\ntest,attempts,mean,median,sd,alpha\r\n";
const std::string kCapitalsTest = "Capitals.tst,4,50.00,50.00,43.03,\r\n";
const std::string kQuizTest = "Quiz.tst,1,100.00,100.00,,\r\n";

}  // namespace

TEST(QvtoolAnswers, AClassAsOneRowPerAttemptAndAsStatistics) {
    TempFolder folder;
    WriteClass(folder);
    // The answers file of the encrypted test must not show the answer texts in plain form.
    EXPECT_FALSE(Contains(RawBytes(folder / "Ann.answers.csv"), "Choice")) << "an encrypted test's answers are sealed";
    const std::string attempts = kAttemptsHeader + kAnn1 + kBen1 + kCy + kBen2 + kAnn2;
    const std::string stats = kQuestionsHeader + kCapitalsQuestions + kQuizQuestions + kTestsHeader + kCapitalsTest +
                              kQuizTest;

    const Outcome answers = Qvtool({"answers", folder.path()});
    EXPECT_EQ(answers.exitCode, 0) << answers.err;
    EXPECT_EQ(answers.err, "");
    EXPECT_EQ(answers.out, attempts);
    // Files and folders alike; -o writes the same.
    const Outcome files = Qvtool({"answers", folder / "Cy, Jr.answers.csv", folder / "Ben.answers.csv",
                                  folder / "Ann.answers.csv", "-o", folder / "attempts.csv"});
    EXPECT_EQ(files.exitCode, 0) << files.err;
    EXPECT_EQ(RawBytes(folder / "attempts.csv"), attempts);

    const Outcome csv = Qvtool({"stats", folder.path(), "--csv"});
    EXPECT_EQ(csv.exitCode, 0) << csv.err;
    EXPECT_EQ(csv.out, stats);
    ASSERT_EQ(Qvtool({"stats", folder.path(), "--csv", "-o", folder / "stats.csv"}).exitCode, 0);
    EXPECT_EQ(RawBytes(folder / "stats.csv"), stats);

    // One test, named with or without ".tst".
    for (const char* name : {"Capitals", "Capitals.tst"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Qvtool({"answers", folder.path(), "--test", name}).out, kAttemptsHeader + kAnn1 + kBen1 + kCy + kAnn2);
        EXPECT_EQ(Qvtool({"stats", folder.path(), "--test", name, "--csv"}).out,
                  kQuestionsHeader + kCapitalsQuestions + kTestsHeader + kCapitalsTest);
    }
    // With one test selected the q columns shrink to that test's own questions.
    EXPECT_EQ(Qvtool({"answers", folder.path(), "--test", "Quiz"}).out,
              "attempt,finished,taker,test,score,q1\r\nbbbb000000000002,2026-12-14T09:00:00,Ben,Quiz.tst,100,1\r\n");
    // An unknown test is not an error: the header comes out without any q columns and a warning
    // names the test.
    const Outcome unknown = Qvtool({"answers", folder.path(), "--test", "Kapitals"});
    EXPECT_EQ(unknown.exitCode, 0);
    EXPECT_EQ(unknown.out, "attempt,finished,taker,test,score\r\n");
    EXPECT_TRUE(Contains(unknown.err, "\"Kapitals\"")) << unknown.err;

    const Outcome table = Qvtool({"stats", folder.path()});
    EXPECT_EQ(table.exitCode, 0) << table.err;
    EXPECT_TRUE(Contains(table.out, "Capitals.tst\n  Attempts: 4\n")) << table.out;
    EXPECT_TRUE(Contains(table.out, "standard deviation 43.03")) << table.out;
    EXPECT_TRUE(Contains(table.out, "Quiz.tst\n  Attempts: 1\n")) << table.out;
}

TEST(QvtoolAnswers, DamagedLinesAreNamedAndTheRestStillCounted) {
    TempFolder folder;
    WriteClass(folder);
    // Cy's second question gets a kind no program writes; Ben's last line loses its end.
    std::string cy = RawBytes(folder / "Cy, Jr.answers.csv");
    const std::size_t third = cy.find("\r\n", cy.find("\r\n") + 2) + 2;
    cy.replace(cy.find(",MULTIPLE,", third), 10, ",ESSAY,");
    WriteRawBytes(folder / "Cy, Jr.answers.csv", cy);
    const std::string ben = RawBytes(folder / "Ben.answers.csv");
    // Dropping the final CRLF leaves the file's last line without a line end.
    WriteRawBytes(folder / "Ben.answers.csv", ben.substr(0, ben.size() - 2));
    // A FIFO named like an answers file would block a reader that opened it, so the folder scan
    // must pass it over.
    ASSERT_EQ(::mkfifo((folder / "pipe.answers.csv").c_str(), 0644), 0);

    const Outcome answers = Qvtool({"answers", folder.path()});
    EXPECT_EQ(answers.exitCode, 1);
    // An attempt with any unreadable line is left out whole, while the other attempts of the same
    // file are kept.
    EXPECT_EQ(answers.out, kAttemptsHeader + kAnn1 + kBen1 + kAnn2);
    const std::string cyFile = folder / "Cy, Jr.answers.csv", benFile = folder / "Ben.answers.csv";
    EXPECT_TRUE(Contains(answers.err, cyFile + ":3: the kind is not TRUE/FALSE, MULTIPLE or TYPED\n")) << answers.err;
    EXPECT_TRUE(Contains(answers.err, cyFile + ": attempt cccc000000000001 (Cy, Jr, Capitals.tst, "
                                               "2026-12-13T09:10:00) left out whole: its line 3 could not be read\n"))
        << answers.err;
    EXPECT_TRUE(Contains(answers.err, benFile + ":5: the last line has no line end")) << answers.err;
    EXPECT_TRUE(Contains(answers.err, benFile + ": attempt bbbb000000000002 left out whole: its line 5")) << answers.err;

    // The pipe is no answers file of the folder; named, it is refused without waiting.
    const Outcome pipe = Qvtool({"stats", folder / "pipe.answers.csv", folder / "Ann.answers.csv", "--csv"});
    EXPECT_EQ(pipe.exitCode, 1);
    // Named explicitly, the FIFO is refused at once rather than waited on, and the other named
    // file is still processed.
    EXPECT_TRUE(Contains(pipe.err, folder / "pipe.answers.csv: Cannot open")) << pipe.err;
    EXPECT_TRUE(Contains(pipe.out, "\r\nCapitals.tst,2,")) << "the other file is still read";
}
