// What each qvtool command does, once its command line is read: files in, the core's
// work, files and messages out. Each returns the program's exit code.
#pragma once

#include <string>
#include <vector>

namespace quorvel::tool {

// Exit codes.
constexpr int kSuccess = 0;
constexpr int kInputProblems = 1;  // the input has problems (reported on standard error)
constexpr int kUsage = 2;          // a wrong command line

struct ImportCommand {
    std::string bank;    // a path, or "-" for standard input
    std::string format;  // "gift", "aiken" or empty (from the bank's name)
    std::string output;  // a test path, a folder, or "-" for standard output
    std::string name;    // the test's name when `output` is a folder
    std::string owner;
    std::string password;
    bool passwordGiven = false;
    bool encrypt = false;
    bool cut = false;
    bool force = false;
};

int RunImport(const ImportCommand& command);
int RunExport(const std::string& test, const std::string& format, const std::string& output);
int RunShow(const std::string& test);
int RunCheck(const std::vector<std::string>& tests);
int RunResults(const std::string& folder, const std::string& output);
int RunSummary(const std::string& folder, bool csv, const std::string& output);

// `answers` and `stats`: the attempts of answers files (`<taker>.answers.csv`).
struct AnswersCommand {
    std::vector<std::string> inputs;  // answers files, and folders whose answers files are all read
    std::string test;                 // only this test's attempts (its name as listed, ".tst" or not)
    std::string output;               // a file, or empty or "-" for standard output
    bool csv = false;                 // stats: CSV instead of tables
};

int RunAnswers(const AnswersCommand& command);
int RunStats(const AnswersCommand& command);

}  // namespace quorvel::tool
