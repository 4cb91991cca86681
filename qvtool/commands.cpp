/*
 * Carries out the command-line tool's subcommands. It imports a question bank into a new test with
 * an owner and a password, exports a test to a bank format, shows and checks tests, and turns
 * score logs and answers files into tables. Results are kUsage when the command cannot be carried
 * out as given, kInputProblems when input could not be read, holds problems, or output failed, and
 * kSuccess otherwise. ReadInput and WriteOutput treat "-" as standard input or output. Report
 * writes every problem to standard error as the file, an optional line, and the text.
 */
#include "commands.h"

#include <fcntl.h>
#include <signal.h>
#include <pwd.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <iostream>
#include <optional>

#include "answers_read.h"
#include "codepage.h"
#include "info_file.h"
#include "interchange.h"
#include "item_stats.h"
#include "paths.h"
#include "score_results.h"
#include "test_conversion.h"
#include "test_contents.h"
#include "test_properties.h"
#include "test_record.h"

namespace quorvel::tool {

namespace {

// Question banks and tables are text: far larger than any real one, still bounded.
constexpr std::size_t kMaxInputBytes = 64 * 1024 * 1024;

// A line of 0 or less is left out: "bank.txt: text" rather than "bank.txt:12: text".
void Report(const std::string& file, long line, const std::string& text) {
    std::cerr << file;
    if (line > 0) std::cerr << ':' << line;
    std::cerr << ": " << text << '\n';
}

bool ReadInput(const std::string& path, std::string* bytes) {
    if (path != "-") {
        // Asks for one byte beyond the limit, so a larger file still shows up as too large in the
        // size check below.
        if (IoStatus st = ReadWholeFile(path, bytes, kMaxInputBytes + 1); !st) {
            Report(path, 0, st.message);
            return false;
        }
    } else {
        bytes->clear();
        char buffer[64 * 1024];
        std::size_t n;
        // Stops once more than the limit has arrived, so at most the limit plus one 64 KB buffer
        // is held.
        while (bytes->size() <= kMaxInputBytes && (n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
            bytes->append(buffer, n);
    }
    if (bytes->size() > kMaxInputBytes) {
        Report(path, 0, "larger than " + std::to_string(kMaxInputBytes / (1024 * 1024)) + " MB: not read");
        return false;
    }
    return true;
}

bool WriteOutput(const std::string& path, const std::string& bytes) {
    // An empty path, like "-", writes to standard output. The flush makes a failed write show in
    // the stream state.
    if (path.empty() || path == "-") {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (std::cout) return true;
        Report("-", 0, "standard output could not be written");
        return false;
    }
    if (IoStatus st = WriteWholeFile(path, bytes); !st) {
        Report(path, 0, st.message);
        return false;
    }
    return true;
}

// The password typed at the terminal, not shown; nothing when there is no terminal.
// The terminal's settings while the password is typed without echo, put back if a
// signal ends or stops the program meanwhile.
int g_promptTty = -1;
termios g_savedTerminal{};
// Caught only while echo is off. Without SIGTSTP, a stop would hand the shell a terminal with echo
// off.
constexpr int kPromptSignals[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP, SIGTSTP};

// Puts the saved settings back, then re-raises the signal with its default action, so the program
// ends or stops as it otherwise would. tcsetattr is async-signal-safe, so it may run inside a
// handler.
extern "C" void RestoreTerminalAndRaise(int signal) {
    if (g_promptTty >= 0) ::tcsetattr(g_promptTty, TCSAFLUSH, &g_savedTerminal);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

std::optional<std::string> AskPassword() {
    // Reads from the controlling terminal, not from standard input, so a bank piped in on standard
    // input does not mix with the password.
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return std::nullopt;
    termios saved{};
    // If the settings cannot be read, the password is still read, but with echo on and no handlers
    // installed.
    const bool quiet = ::tcgetattr(tty, &saved) == 0;
    struct sigaction previous[std::size(kPromptSignals)] = {};
    if (quiet) {
        // The globals are set before the handlers are installed, so a signal in between finds
        // settings to restore.
        g_savedTerminal = saved;
        g_promptTty = tty;
        struct sigaction restore {};
        restore.sa_handler = RestoreTerminalAndRaise;
        ::sigemptyset(&restore.sa_mask);
        for (std::size_t i = 0; i < std::size(kPromptSignals); ++i)
            ::sigaction(kPromptSignals[i], &restore, &previous[i]);
        termios silent = saved;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(tty, TCSAFLUSH, &silent);
    }
    const char prompt[] = "Password for the new test: ";
    [[maybe_unused]] ssize_t ignored = ::write(tty, prompt, sizeof prompt - 1);
    // Reading stops at a newline, at end of input, on a read error, or at 1024 characters; the
    // newline is not kept. An empty password is still returned as a value, and RunImport refuses
    // it later.
    std::string password;
    char c;
    while (::read(tty, &c, 1) == 1 && c != '\n' && password.size() < 1024) password += c;
    // Restores the terminal first, then the previous handlers, and only then clears the global, so
    // a signal in this window still finds settings to restore.
    if (quiet) {
        ::tcsetattr(tty, TCSAFLUSH, &saved);
        for (std::size_t i = 0; i < std::size(kPromptSignals); ++i) ::sigaction(kPromptSignals[i], &previous[i], nullptr);
        g_promptTty = -1;
    }
    ignored = ::write(tty, "\n", 1);
    ::close(tty);
    return password;
}

std::string LoginName() {
    // The effective user's account name, falling back to USER and then to empty text, which
    // RunImport refuses as an owner.
    if (const passwd* user = ::getpwuid(::geteuid()); user && user->pw_name) return user->pw_name;
    const char* name = std::getenv("USER");
    return name ? name : "";
}

std::string TimeText(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[64];
    // strftime returns 0 when the text does not fit in 64 bytes, which gives an empty string.
    return std::strftime(text, sizeof text, format, &local) > 0 ? text : "";
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string WithoutExtension(const std::string& name) {
    const std::size_t dot = name.rfind('.');
    // A leading dot belongs to the name: ".bank" stays ".bank", while "quiz.gift" gives "quiz".
    return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Where the new test goes: a folder and --name make the file's name.
std::optional<std::string> TestPathFor(const ImportCommand& c) {
    // When the output is not an existing folder, it is taken as the test's own file path.
    if (!IsFolder(c.output)) {
        if (!c.name.empty()) {
            Report(c.output, 0, "--name goes with an output folder; here the test's name is its file name");
            return std::nullopt;
        }
        // A test's name is its file name without ".tst": a name without it gets it.
        const std::string& out = c.output;
        // Needs something before ".tst": "a.TST" is kept as given, while "quiz" becomes
        // "quiz.tst".
        const bool tst = out.size() > 4 && ToUpperAscii(out.substr(out.size() - 4)) == ".TST";
        return tst ? out : out + ".tst";
    }
    const std::string name = c.name.empty() ? WithoutExtension(FileNameOf(c.bank)) : c.name;
    // From "-" the derived name would be "-", so a test read from standard input into a folder
    // needs --name.
    if (c.bank == "-" && c.name.empty()) {
        Report(c.output, 0, "a test read from standard input into a folder needs --name");
        return std::nullopt;
    }
    if (!IsUsableInFileName(name)) {
        Report(c.output, 0, "\"" + name + "\" cannot be a test's file name");
        return std::nullopt;
    }
    return JoinPath(c.output, name + ".tst");
}

void ReportAll(const std::string& file, const std::vector<BankMessage>& messages, const char* kind) {
    for (const BankMessage& m : messages) Report(file, m.line, std::string(kind) + m.text);
}

}  // namespace

int RunImport(const ImportCommand& command) {
    // An explicit --format overrides the bank's file extension.
    std::optional<BankFormat> format =
        command.format.empty() ? BankFormatForPath(command.bank) : BankFormatNamed(command.format);
    // Both unknown formats and formats that can only be exported stop here, before any password is
    // asked for.
    if (!format || !CanImportBank(*format)) {
        Report(command.bank, 0,
               format ? "questions are not read from QTI packages: import a GIFT, Aiken or Moodle XML bank"
                      : "give --format gift, --format aiken or --format moodle (the name does not tell)");
        return kUsage;
    }
    const std::optional<std::string> testPath =
        command.output == "-" ? std::optional<std::string>("-") : TestPathFor(command);
    if (!testPath) return kUsage;
    // An existing test is refused here unless --force is given, before a password is typed; the
    // write below checks again.
    if (*testPath != "-" && !command.force && ::access(testPath->c_str(), F_OK) == 0) {
        Report(*testPath, 0, "a test of this name exists (--force replaces it)");
        return kInputProblems;
    }
    std::string password = command.password;
    // A --password given on the command line skips the prompt, even when it is empty; an empty one
    // is refused below.
    if (!command.passwordGiven) {
        const auto typed = AskPassword();
        if (!typed) {
            Report(command.bank, 0, "the new test needs a password: give --password or type it at a terminal");
            return kUsage;
        }
        password = *typed;
    }
    const std::string owner = command.owner.empty() ? LoginName() : command.owner;
    // A value of spaces only counts as empty.
    if (TrimRight(owner).empty() || TrimRight(password).empty()) {
        Report(command.bank, 0, "the owner and the password of a test cannot be empty");
        return kUsage;
    }
    // A round trip through Windows-1252 must return the same UTF-8 text. Any character without a
    // Windows-1252 byte comes back changed and is refused.
    for (const std::string* text : {&owner, static_cast<const std::string*>(&password)}) {
        if (Cp1252ToUtf8(Utf8ToCp1252(*text)) != *text) {
            Report(command.bank, 0,
                   "the owner and the password of a test can hold only characters of Western European text "
                   "(Windows-1252)");
            return kUsage;
        }
    }
    // Lengths are counted in Windows-1252 bytes, one for each character, after the round trip has
    // shown that every character has one.
    if (Utf8ToCp1252(owner).size() > kMaxOwnerLength || Utf8ToCp1252(password).size() > kMaxOwnerLength) {
        Report(command.bank, 0,
               "the owner and the password of a test hold at most " + std::to_string(kMaxOwnerLength) + " characters");
        return kUsage;
    }

    std::string text;
    // The bank is read only after every argument check, so a command refused above never reads
    // standard input.
    if (!ReadInput(command.bank, &text)) return kInputProblems;
    const ImportResult imported = ImportBank(*format, text, {command.encrypt, command.cut});
    // Warnings and errors are reported together in line order. Errors do not stop the other
    // questions from being imported, but they make the result kInputProblems.
    for (const ImportMessage& m : MessagesInLineOrder(imported))
        Report(command.bank, m.message.line, (m.warning ? "warning: " : "") + m.message.text);
    if (imported.questions.empty()) {
        Report(command.bank, 0, "no question could be imported: no test written");
        return kInputProblems;
    }
    // kMaxTestRecords counts the header too, so there must be fewer questions than that.
    if (imported.questions.size() >= static_cast<std::size_t>(kMaxTestRecords)) {
        Report(command.bank, 0, "more than " + std::to_string(kMaxTestRecords - 1) +
                                    " questions: a test cannot hold them; no test written");
        return kInputProblems;
    }

    // A test written to standard output is given the name "-.tst" here.
    const std::vector<TestRecord> records =
        NewTestRecords(imported.questions, Utf8ToCp1252(owner), Utf8ToCp1252(password), command.encrypt,
                       *testPath == "-" ? std::string("-.tst") : *testPath);
    if (*testPath == "-") {
        std::string bytes;
        // Standard output gets only the encoded records, one after another, and no info file.
        for (const TestRecord& r : records) {
            const auto encoded = EncodeRecord(r);
            bytes.append(reinterpret_cast<const char*>(encoded.data()), encoded.size());
        }
        if (!WriteOutput("-", bytes)) return kInputProblems;
    } else {
        // The test and its info file are one unit: both are in place, or neither changed.
        const std::string info = WithExtension(*testPath, ".ini");
        // The date and time use the locale's formats and are converted to Windows-1252 for the
        // info header.
        const IoStatus st = WriteTestWithInfoFile(
            *testPath, records, info,
            InfoHeaderBytes(Utf8ToCp1252(FileNameOf(*testPath)), Utf8ToCp1252(TimeText("%x")),
                            Utf8ToCp1252(TimeText("%X"))),
            command.force);
        if (!st) {
            std::string why = st.message;
            // EEXIST without --force means the test appeared after the earlier existence check.
            if (st.error == EEXIST && !command.force) why += " (--force replaces a test)";
            Report(*testPath, 0,
                   why + (st.restoreFailed ? "; the new test could not be taken back and stands without its info file"
                                           : ": no test written"));
            return kInputProblems;
        }
        // A write that is not flushed to disk still counts as success, with a warning.
        if (st.unflushed)
            Report(*testPath, 0, "warning: the test and its info file are written, but " + st.message +
                                     ": they may not survive a power cut");
        // The question count goes to standard error, leaving standard output for data.
        std::cerr << *testPath << ": " << QuestionCount(imported.questions.size()) << "\n";
    }
    return imported.errors.empty() ? kSuccess : kInputProblems;
}

namespace {

bool ReadTest(const std::string& path, TestContents* test) {
    if (IoStatus st = ReadTestContents(path, test); !st) {
        Report(path, 0, st.message);
        return false;
    }
    return true;
}

}  // namespace

int RunExport(const std::string& test, const std::string& format, const std::string& output) {
    // As with import, --format wins; without it, the output's extension decides.
    std::optional<BankFormat> chosen = format.empty() ? BankFormatForPath(output) : BankFormatNamed(format);
    if (!chosen) {
        // When the output is shorter than 4 characters the whole name is compared, so an empty
        // output never matches ".ZIP".
        const bool package = ToUpperAscii(output.substr(output.size() < 4 ? 0 : output.size() - 4)) == ".ZIP";
        Report(output.empty() ? test : output, 0,
               package ? "give --format qti12 or --format qti21 (a .zip package may be either)"
                       : "give --format gift, aiken, moodle, qti12 or qti21");
        return kUsage;
    }
    const bool package = *chosen == BankFormat::Qti12 || *chosen == BankFormat::Qti21;
    // A zip package is not written to a terminal, but piped or redirected standard output is
    // allowed.
    if (package && (output.empty() || output == "-") && ::isatty(STDOUT_FILENO)) {
        Report(test, 0, "a QTI package is a zip file: give -o PACKAGE.zip");
        return kUsage;
    }
    TestContents contents;
    if (!ReadTest(test, &contents)) return kInputProblems;
    std::vector<TestProblem> leftOut;
    // Questions that cannot go into a bank are left out and reported by record. The rest are still
    // exported, and the result is kInputProblems.
    const std::vector<QuestionValues> questions = BankableQuestions(contents, &leftOut);
    for (const TestProblem& p : leftOut) Report(test, p.record, p.text);
    ExportOptions options;
    options.title = TestNameOf(FileNameOf(test));
    // The header's ShuffleAnswers setting carries over as choice shuffling in the exported bank.
    options.shuffleChoices = contents.header.ShuffleAnswers != 0;
    std::vector<BankMessage> warnings;
    const std::string text = ExportBank(*chosen, questions, &warnings, nullptr, options);
    ReportAll(test, warnings, "warning: ");
    if (!WriteOutput(output, text)) return kInputProblems;
    return leftOut.empty() ? kSuccess : kInputProblems;
}

int RunShow(const std::string& test) {
    TestContents contents;
    if (!ReadTest(test, &contents)) return kInputProblems;
    // kMaxTestRecords includes the header, so a longer file shows only its first kMaxTestRecords -
    // 1 questions.
    if (contents.recordCount > kMaxTestRecords)
        Report(test, 0, "warning: only the first " + std::to_string(kMaxTestRecords - 1) + " questions are shown");
    return WriteOutput("-", DescribeTest(contents, TestNameOf(FileNameOf(test)))) ? kSuccess : kInputProblems;
}

int RunCheck(const std::vector<std::string>& tests) {
    int result = kSuccess;
    for (const std::string& test : tests) {
        IoStatus status;
        const std::vector<TestProblem> problems = CheckTest(test, &status);
        if (!status) Report(test, 0, status.message);
        for (const TestProblem& p : problems) Report(test, p.record, p.text);
        // A test with problems does not stop the others from being checked; the overall result
        // stays kInputProblems.
        if (!status || !problems.empty()) {
            result = kInputProblems;
        } else {
            long count = 0;
            CountUsableTestRecords(test, &count);
            // count - 1 leaves out the header record.
            std::cout << test << ": no problems found (" << count - 1 << " questions)\n";
        }
    }
    // Flushing at the end catches a failed standard output for the whole report.
    if (!std::cout.flush()) {
        Report("-", 0, "the report could not be written");
        return kInputProblems;
    }
    return result;
}

namespace {

bool ReadResults(const std::string& folder, FolderResults* results) {
    if (IoStatus st = ReadFolderResults(folder, results); !st) {
        Report(folder, 0, st.message);
        return false;
    }
    // Warnings are reported but do not stop the read. The callers still write their output and
    // then return kInputProblems.
    for (const ResultsWarning& w : results->warnings) Report(w.file, 0, "warning: " + w.text);
    return true;
}

}  // namespace

int RunResults(const std::string& folder, const std::string& output) {
    FolderResults results;
    if (!ReadResults(folder, &results)) return kInputProblems;
    if (!WriteOutput(output, ResultsCsv(results.rows))) return kInputProblems;
    return results.warnings.empty() ? kSuccess : kInputProblems;
}

int RunSummary(const std::string& folder, bool csv, const std::string& output) {
    FolderResults results;
    if (!ReadResults(folder, &results)) return kInputProblems;
    const std::vector<TestSummary> summaries = SummarizeResults(results.rows, folder);
    if (!WriteOutput(output, csv ? SummaryCsv(summaries) : SummaryTable(summaries))) return kInputProblems;
    return results.warnings.empty() ? kSuccess : kInputProblems;
}

namespace {

// A test's name without ".tst" (any letter case).
std::string WithoutTst(const std::string& name) {
    // Compared without regard to case, so "Quiz.TST" and "Quiz" name the same test in ReadAnswers.
    const bool tst = name.size() >= 4 && ToUpperAscii(name.substr(name.size() - 4)) == ".TST";
    return tst ? name.substr(0, name.size() - 4) : name;
}

// The attempts of the command's files and folders (of its test only, when it names one),
// every problem reported. False when some input has problems.
bool ReadAnswers(const AnswersCommand& command, std::vector<Attempt>* attempts) {
    AnswersRead read;
    bool clean = true;
    for (const std::string& input : command.inputs) {
        // Each input is either a folder or a single answers file. A failing input is reported, and
        // the rest are still read.
        const IoStatus st = IsFolder(input) ? ReadAnswersFolder(input, &read) : ReadAnswersFile(input, &read);
        if (!st) {
            Report(input, 0, st.message);
            clean = false;
        }
    }
    for (const AnswersWarning& w : read.warnings) Report(w.file, w.line, w.text);
    clean = clean && read.warnings.empty();
    // With no test named, every attempt read is kept.
    if (command.test.empty()) {
        *attempts = std::move(read.attempts);
    } else {
        const std::string wanted = WithoutTst(command.test);
        for (Attempt& attempt : read.attempts)
            if (WithoutTst(attempt.test) == wanted) attempts->push_back(std::move(attempt));
        // Finding no attempt of the named test is reported, but it does not change the clean
        // result on its own.
        if (attempts->empty()) std::cerr << "qvtool: no attempt of the test \"" << command.test << "\" was read\n";
    }
    return clean;
}

}  // namespace

int RunAnswers(const AnswersCommand& command) {
    std::vector<Attempt> attempts;
    const bool clean = ReadAnswers(command, &attempts);
    // Output is written even when inputs had problems; only the exit status shows them.
    if (!WriteOutput(command.output, AttemptsCsv(attempts))) return kInputProblems;
    return clean ? kSuccess : kInputProblems;
}

int RunStats(const AnswersCommand& command) {
    std::vector<Attempt> attempts;
    const bool clean = ReadAnswers(command, &attempts);
    const std::vector<TestFigures> figures = ItemStatistics(attempts);
    // Frees the attempts before the output is built, since only the figures are needed from here
    // on.
    attempts = {};
    if (!WriteOutput(command.output, command.csv ? ItemStatisticsCsv(figures) : ItemStatisticsTable(figures)))
        return kInputProblems;
    return clean ? kSuccess : kInputProblems;
}

}  // namespace quorvel::tool
