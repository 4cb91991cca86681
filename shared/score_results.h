// A class's results: every score log of a folder read into rows, written as CSV, and
// summed up per test.
#pragma once

#include <string>
#include <vector>

#include "io_status.h"

namespace quorvel {

// One finished test. Texts are UTF-8.
struct ResultRow {
    std::string taker;  // the log's file name without ".log"
    std::string test;
    std::string date;
    std::string time;
    int score = 0;
    int questions = 0;
};

struct ResultsWarning {
    std::string file;  // the log's path
    std::string text;
};

struct FolderResults {
    std::vector<ResultRow> rows;  // logs in name order, records in file order
    std::vector<ResultsWarning> warnings;
};

// Reads every regular file of `folder` whose name ends in ".log" (any letter case). A log
// cut short is read up to its last whole record, with a warning; so is a log of more
// than kMaxReadScoreLogRecords records, read up to that many. A log that cannot be read
// is a warning too, and so is each log left unread once the rows read reach
// kMaxFolderRecords. The folder itself not being readable is the error.
constexpr std::size_t kMaxFolderRecords = 2000000;
IoStatus ReadFolderResults(const std::string& folder, FolderResults* results);

// A field as RFC 4180 writes it: quoted when it holds a comma, a quote or a line end,
// quotes doubled.
std::string CsvField(const std::string& text);
// A header line and one line per row, each ending in CR LF.
std::string ResultsCsv(const std::vector<ResultRow>& rows);

// Rows of cells lined up in columns for a terminal, two spaces apart, each line ending in
// LF without trailing spaces: a column whose `left` is true reads from the left, the
// others (numbers) from the right. Widths count characters of UTF-8; a control
// character in a cell (from a name in a file) is shown as "?".
std::string TextTable(std::vector<std::vector<std::string>> rows, const std::vector<bool>& left);

struct TestSummary {
    std::string test;
    int takers = 0;    // different takers
    int attempts = 0;  // rows
    double mean = 0, median = 0;
    int lowest = 0, highest = 0;
    int passingScore = 75;
    bool passingFromTest = false;  // false: the test was not in the folder, 75 is taken
    int passes = 0;                // attempts at or above the passing score
};

// One summary per test name, in name order. The passing score comes from the test of
// that name in `folder` (found ignoring letter case), 75 when it is not there or sets none.
std::vector<TestSummary> SummarizeResults(const std::vector<ResultRow>& rows, const std::string& folder);

// The summaries as an aligned table, or as CSV; numbers with one decimal.
std::string SummaryTable(const std::vector<TestSummary>& summaries);
std::string SummaryCsv(const std::vector<TestSummary>& summaries);

}  // namespace quorvel
