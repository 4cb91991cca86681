// qvtool: question banks in and out of tests, a test shown or checked, a class's
// results from the score logs of a folder, and how each question did from the answers
// files.
#include <clocale>
#include <iostream>

#include <CLI/CLI.hpp>

#include "commands.h"

using namespace quorvel::tool;

int main(int argc, char** argv) {
    // Only the time category is taken from the environment, so the other categories stay in the
    // "C" locale.
    std::setlocale(LC_TIME, "");  // the info file's date and time in the user's forms

    CLI::App app{"Quorvel's command-line companion: question banks in and out of tests, "
                 "tests shown and checked, results of score logs, statistics of answers files.",
                 "qvtool"};
    // The version text is "qvtool " followed by the QUORVEL_VERSION macro; --version prints it and
    // ends the run through the CallForVersion catch below.
    app.set_version_flag("--version", std::string("qvtool ") + QUORVEL_VERSION);
    // Exactly one subcommand must be given; none or two is a parse error and ends the run with
    // kUsage, which is what lets the last line of main fall back to summary.
    app.require_subcommand(1);
    // These sets are validators for --format: the export set adds the two QTI package formats,
    // which import does not read.
    const auto bankFormats = CLI::IsMember({"gift", "aiken", "moodle"});
    const auto exportFormats = CLI::IsMember({"gift", "aiken", "moodle", "qti12", "qti21"});

    ImportCommand import;
    CLI::App* importCmd = app.add_subcommand("import", "Make a new test from a GIFT, Aiken or Moodle XML question bank.");
    // Options write straight into the ImportCommand fields, so `import` holds the values once
    // parse returns.
    importCmd->add_option("bank", import.bank, "The bank: NAME.gift (GIFT), NAME.txt (Aiken) or NAME.xml (Moodle XML); - reads standard input")
        ->required();
    importCmd->add_option("-o,--output", import.output, "The new test (TEST.tst), a folder to put it in, or - for standard output")
        ->required();
    importCmd->add_option("--format", import.format, "gift, aiken or moodle, when the bank's name does not tell")
        ->check(bankFormats);
    importCmd->add_option("--name", import.name, "The test's name, when --output is a folder");
    importCmd->add_option("--owner", import.owner, "The test's owner (default: your login name)");
    // The option is kept so that after parsing its count can tell an empty --password apart from
    // no --password at all.
    CLI::Option* passwordOption =
        importCmd->add_option("--password", import.password, "The test's password (default: asked at the terminal)");
    importCmd->add_flag("--encrypt", import.encrypt, "Store the test encrypted");
    importCmd->add_flag("--cut", import.cut, "Cut texts longer than their field instead of skipping the question");
    importCmd->add_flag("--force", import.force, "Replace an existing test");

    // Plain locals bound by reference; each keeps its default (empty) when its option is not
    // given.
    std::string exportTest, exportFormat, exportOutput;
    CLI::App* exportCmd = app.add_subcommand("export", "Write a test's questions as a GIFT, Aiken or Moodle XML bank, or as a QTI 1.2 or 2.1 package.");
    exportCmd->add_option("test", exportTest, "The test (TEST.tst)")->required();
    exportCmd->add_option("--format", exportFormat,
                          "gift, aiken, moodle, qti12 or qti21 (default: from the output's name: .gift, .txt, .xml; "
                          "a .zip needs the format)")
        ->check(exportFormats);
    exportCmd->add_option("-o,--output", exportOutput, "The bank or package to write (default or -: standard output)");

    std::string showTest;
    CLI::App* showCmd = app.add_subcommand("show", "Show a test's settings in words and every question, deciphered.");
    showCmd->add_option("test", showTest, "The test (TEST.tst)")->required();

    std::vector<std::string> checkTests;
    CLI::App* checkCmd = app.add_subcommand("check", "Check tests for damage: one line per problem.");
    checkCmd->add_option("tests", checkTests, "The tests (TEST.tst ...)")->required();

    std::string resultsFolder, resultsOutput;
    CLI::App* resultsCmd = app.add_subcommand("results", "Every record of the score logs of a folder, as CSV.");
    resultsCmd->add_option("folder", resultsFolder, "The folder of the score logs")->required();
    resultsCmd->add_option("-o,--output", resultsOutput, "The CSV file to write (default or -: standard output)");

    std::string summaryFolder, summaryOutput;
    bool summaryCsv = false;
    CLI::App* summaryCmd = app.add_subcommand("summary", "Per test: takers, attempts, scores and pass rate.");
    summaryCmd->add_option("folder", summaryFolder, "The folder of the score logs and tests")->required();
    summaryCmd->add_flag("--csv", summaryCsv, "Write CSV instead of a table");
    summaryCmd->add_option("-o,--output", summaryOutput, "The file to write (default or -: standard output)");

    // answers and stats each bind their own AnswersCommand; the csv field stays false for answers
    // because only stats declares --csv.
    AnswersCommand answers;
    CLI::App* answersCmd =
        app.add_subcommand("answers", "One CSV row per attempt of answers files: each question right (1) or wrong (0).");
    answersCmd->add_option("inputs", answers.inputs, "Answers files (TAKER.answers.csv) or folders of them")
        ->required();
    answersCmd->add_option("--test", answers.test, "Only the attempts of this test (its name, with or without .tst)");
    answersCmd->add_option("-o,--output", answers.output, "The CSV file to write (default or -: standard output)");

    AnswersCommand stats;
    CLI::App* statsCmd = app.add_subcommand(
        "stats", "Per test and question from answers files: facility, discrimination, choices picked, reliability.");
    statsCmd->add_option("inputs", stats.inputs, "Answers files (TAKER.answers.csv) or folders of them")->required();
    statsCmd->add_option("--test", stats.test, "Only this test (its name, with or without .tst)");
    statsCmd->add_flag("--csv", stats.csv, "Write CSV (a table of questions, an empty line, a table of tests)");
    statsCmd->add_option("-o,--output", stats.output, "The file to write (default or -: standard output)");

    // Help, all-help and version are caught before ParseError, which they derive from in CLI11, so
    // that app.exit prints them and returns its own code for them.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // The message is printed by app.exit, but its code is replaced by kUsage so that every
        // command-line mistake ends with 2.
        app.exit(e);
        return kUsage;
    }

    // After a successful parse, exactly one subcommand has parsed(); the checks only pick which
    // one.
    if (importCmd->parsed()) {
        import.passwordGiven = passwordOption->count() > 0;
        return RunImport(import);
    }
    // An empty exportFormat or exportOutput is passed on as it is; RunExport decides the defaults
    // from it.
    if (exportCmd->parsed()) return RunExport(exportTest, exportFormat, exportOutput);
    if (showCmd->parsed()) return RunShow(showTest);
    if (checkCmd->parsed()) return RunCheck(checkTests);
    if (resultsCmd->parsed()) return RunResults(resultsFolder, resultsOutput);
    if (answersCmd->parsed()) return RunAnswers(answers);
    if (statsCmd->parsed()) return RunStats(stats);
    // summary is the only subcommand left, so reaching here means it was the one given.
    return RunSummary(summaryFolder, summaryCsv, summaryOutput);
}
