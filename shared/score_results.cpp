/*
 * Gathers a folder's score logs into result rows and turns them into CSV, per-test summaries and
 * aligned text tables. ReadFolderResults lists the folder's ".log" files and hands each to
 * ReadLog, which decodes whole 113-byte records into rows. A log that cannot be read, is cut short
 * or is too long is noted in the warnings instead of stopping the others. SummarizeResults groups
 * the rows by test name and reads each test's passing score from its ".tst" file in the same
 * folder. The CSV writers and TextTable only format what the earlier steps produced.
 */
#include "score_results.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "codepage.h"
#include "paths.h"
#include "score_log.h"
#include "test_properties.h"
#include "test_record.h"

namespace quorvel {

namespace {

namespace fs = std::filesystem;

// A name of four characters or fewer is rejected, so a file called just ".log" is skipped and the
// taker name cut from the name below is never empty.
bool EndsWithLogIgnoringCase(const std::string& name) {
    if (name.size() <= 4) return false;
    std::string end = ToUpperAscii(name.substr(name.size() - 4));
    return end == ".LOG";
}

// A file name as UTF-8: names written by another system may be Windows-1252 bytes.
std::string NameAsUtf8(const std::string& name) { return IsUtf8(name) ? name : Cp1252ToUtf8(name); }

// The field is cut at its first zero byte, since a field may be zero-filled rather than
// space-padded. Trailing spaces are then trimmed and the text is converted from Windows-1252, so
// "Math" followed by spaces becomes "Math".
template <std::size_t N>
std::string LogText(const char (&field)[N]) {
    const std::string stored(field, N);
    return Cp1252ToUtf8(TrimRight(stored.substr(0, stored.find('\0'))));
}

void ReadLog(const std::string& path, const std::string& taker, FolderResults* results) {
    // The limit allows one record beyond kMaxReadScoreLogRecords, so the check below can tell a
    // log that holds more than the cap from one that holds exactly the cap.
    constexpr std::size_t kLimit = (kMaxReadScoreLogRecords + 1) * kScoreLogRecordSize;
    std::string bytes;
    if (IoStatus st = ReadWholeFile(path, &bytes, kLimit); !st) {
        results->warnings.push_back({path, "could not be read: " + st.message});
        return;
    }
    // Only whole records are decoded; a short tail is dropped. For example, 250 bytes give 2
    // records and a warning about the 24 bytes left. When the log is over the cap, only the cap
    // warning is given, not the cut-short one.
    std::size_t whole = bytes.size() / kScoreLogRecordSize;
    if (whole > static_cast<std::size_t>(kMaxReadScoreLogRecords)) {
        whole = kMaxReadScoreLogRecords;
        results->warnings.push_back({path, "holds more than " + std::to_string(whole) +
                                               " records: read up to record " + std::to_string(whole)});
    } else if (const std::size_t rest = bytes.size() % kScoreLogRecordSize; rest != 0) {
        results->warnings.push_back({path, "cut short: read up to its last whole record, " +
                                               std::to_string(whole) + "; the " + std::to_string(rest) +
                                               " bytes after it are left out"});
    }
    for (std::size_t r = 0; r < whole; ++r) {
        const ScoreLogRecord record = DecodeScoreLogRecord(
            reinterpret_cast<const unsigned char*>(bytes.data()) + r * kScoreLogRecordSize);
        ResultRow row;
        row.taker = taker;
        row.test = LogText(record.LogTestName);
        row.date = LogText(record.LogDate);
        row.time = LogText(record.LogTime);
        // LogScore is not zero-terminated, so it is passed with its full six-byte length.
        row.score = ReadNumber(std::string(record.LogScore, sizeof record.LogScore));
        row.questions = record.LogQuestions;
        results->rows.push_back(std::move(row));
    }
}

// A mean of 80 prints as "80.0".
std::string OneDecimal(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string PassRate(const TestSummary& s) {
    // No attempts gives "0.0%" rather than a division by zero; 3 passes in 4 attempts give
    // "75.0%".
    return OneDecimal(s.attempts == 0 ? 0.0 : 100.0 * s.passes / s.attempts) + "%";
}

// The result starts as 75 with found false, and found becomes true only once the header record of
// "<test>.tst" (any letter case) has been read. A name holding '/' or equal to "." or ".." is not
// looked up at all.
int PassingScoreIn(const std::string& folder, const std::string& test, bool* found) {
    *found = false;
    // The name comes from a log: it names a test of this folder, never another folder's.
    if (test.find('/') != std::string::npos || test == "." || test == "..") return 75;
    const auto path = FindFileIgnoringCase(folder, test + ".tst");
    TestRecord header{};
    if (!path || !ReadTestRecord(*path, 1, &header)) return 75;
    *found = true;
    return PassingScoreOf(header);
}

// Characters of a UTF-8 text (for lining up columns).
std::size_t Width(const std::string& text) {
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx), so "é", stored in two
    // bytes, counts as one character.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

std::vector<std::vector<std::string>> SummaryCells(const std::vector<TestSummary>& summaries) {
    // The first row holds the column titles; each summary then adds one row of nine cells in the
    // same order.
    std::vector<std::vector<std::string>> cells = {
        {"Test", "Takers", "Attempts", "Mean", "Median", "Lowest", "Highest", "Passing score", "Pass rate"}};
    for (const TestSummary& s : summaries) {
        cells.push_back({s.test, std::to_string(s.takers), std::to_string(s.attempts), OneDecimal(s.mean),
                         OneDecimal(s.median), std::to_string(s.lowest), std::to_string(s.highest),
                         std::to_string(s.passingScore) + (s.passingFromTest ? "" : " (test not found)"),
                         PassRate(s)});
    }
    return cells;
}

}  // namespace

IoStatus ReadFolderResults(const std::string& folder, FolderResults* results) {
    *results = FolderResults{};
    std::vector<std::string> names;
    if (IoStatus st = RegularFilesIn(folder, EndsWithLogIgnoringCase, &names); !st) return st;
    for (const std::string& name : names) {
        // The cap is checked before each log, not inside it, so the last log read may take the
        // rows past kMaxFolderRecords by up to kMaxReadScoreLogRecords. Every log after that gets
        // its own warning.
        if (results->rows.size() >= kMaxFolderRecords) {
            results->warnings.push_back({JoinPath(folder, name), "not read: the folder's logs hold more than " +
                                                                     std::to_string(kMaxFolderRecords) +
                                                                     " records, and the rest are left out"});
            continue;
        }
        // The taker is the file name minus its four-character extension, converted from
        // Windows-1252 only when it is not already valid UTF-8.
        ReadLog(JoinPath(folder, name), NameAsUtf8(name.substr(0, name.size() - 4)), results);
    }
    return IoStatus::Success();
}

std::string CsvField(const std::string& text) {
    // Text without a comma, quote, CR or LF is written as it is. Otherwise it is quoted with inner
    // quotes doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string ResultsCsv(const std::vector<ResultRow>& rows) {
    std::string csv = "taker,test,date,time,score,questions\r\n";
    for (const ResultRow& r : rows) {
        csv += CsvField(r.taker) + "," + CsvField(r.test) + "," + CsvField(r.date) + "," + CsvField(r.time) +
               "," + std::to_string(r.score) + "," + std::to_string(r.questions) + "\r\n";
    }
    return csv;
}

std::vector<TestSummary> SummarizeResults(const std::vector<ResultRow>& rows, const std::string& folder) {
    // A std::map keeps the tests in name order. It holds pointers into `rows`, which stays alive
    // for the whole call.
    std::map<std::string, std::vector<const ResultRow*>> byTest;
    for (const ResultRow& row : rows) byTest[row.test].push_back(&row);
    std::vector<TestSummary> summaries;
    for (const auto& [test, attempts] : byTest) {
        TestSummary s;
        s.test = test;
        s.attempts = static_cast<int>(attempts.size());
        s.passingScore = PassingScoreIn(folder, test, &s.passingFromTest);
        std::set<std::string> takers;
        std::vector<int> scores;
        double sum = 0;
        for (const ResultRow* row : attempts) {
            takers.insert(row->taker);
            scores.push_back(row->score);
            sum += row->score;
            if (row->score >= s.passingScore) ++s.passes;
        }
        // Each group holds at least one row, so n is never zero and front and back are valid. With
        // the scores 60, 70, 80 and 90, the median is (70 + 80) / 2 = 75.0.
        std::sort(scores.begin(), scores.end());
        const std::size_t n = scores.size();
        s.takers = static_cast<int>(takers.size());
        s.mean = sum / static_cast<double>(n);
        s.median = n % 2 == 1 ? scores[n / 2] : (scores[n / 2 - 1] + scores[n / 2]) / 2.0;
        s.lowest = scores.front();
        s.highest = scores.back();
        summaries.push_back(std::move(s));
    }
    return summaries;
}

// The rows are taken by value so control characters can be replaced with "?" in this copy. The
// replacement is a single byte, so the widths measured afterwards still match. Rows may differ in
// length: widths grows to the longest row.
std::string TextTable(std::vector<std::vector<std::string>> rows, const std::vector<bool>& left) {
    std::vector<std::size_t> widths;
    for (auto& row : rows) {
        if (widths.size() < row.size()) widths.resize(row.size(), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            for (char& ch : row[c])
                if (static_cast<unsigned char>(ch) < 0x20 || ch == '\x7F') ch = '?';
            widths[c] = std::max(widths[c], Width(row[c]));
        }
    }
    std::string table;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(widths[c] - Width(row[c]), ' ');
            if (c > 0) line += "  ";
            // A column past the end of `left` is right-aligned; TrimRight removes the padding
            // after a left-aligned last column.
            line += c < left.size() && left[c] ? row[c] + pad : pad + row[c];
        }
        table += TrimRight(line) + "\n";
    }
    return table;
}

std::string SummaryTable(const std::vector<TestSummary>& summaries) {
    // The test's name reads from the left, the numbers from the right.
    return TextTable(SummaryCells(summaries), {true});
}

std::string SummaryCsv(const std::vector<TestSummary>& summaries) {
    // Unlike the table, the pass rate here carries no "%", and whether the passing score came from
    // the test is written as "yes" or "no".
    std::string csv = "test,takers,attempts,mean,median,lowest,highest,passing_score,passing_score_from_test,pass_rate\r\n";
    for (const TestSummary& s : summaries) {
        csv += CsvField(s.test) + "," + std::to_string(s.takers) + "," + std::to_string(s.attempts) + "," +
               OneDecimal(s.mean) + "," + OneDecimal(s.median) + "," + std::to_string(s.lowest) + "," +
               std::to_string(s.highest) + "," + std::to_string(s.passingScore) + "," +
               (s.passingFromTest ? "yes" : "no") + "," +
               OneDecimal(s.attempts == 0 ? 0.0 : 100.0 * s.passes / s.attempts) + "\r\n";
    }
    return csv;
}

}  // namespace quorvel
