/*
 * Turns the records of a score log into the viewer's text. The reader hands records over one at a
 * time, and each becomes a captioned block. The blocks are gathered into pieces of a set number of
 * records, which are handed on in order. ReadScoreLogText joins the pieces into one string and
 * copies the record count and completeness into the outcome it inherits.
 */
#include "score_log_text.h"

#include <cstddef>
#include <string_view>

namespace quorvel::builder {

const char kLogReadError[] =
    "Error loading Log file. Your Log file(s) are either\n"
    "corrupted, or you are trying to read log files \n"
    "created before v1.4.";

namespace {

// A fixed-width text field without its trailing spaces and zero bytes.
template <std::size_t N>
std::string_view FieldValue(const char (&field)[N]) {
    // Scans back from the end, so a five-byte field of A, B, space, space and a zero byte keeps
    // "AB", and a field made only of spaces and zeros gives an empty view.
    std::size_t end = N;
    while (end > 0 && (field[end - 1] == ' ' || field[end - 1] == '\0')) --end;
    return std::string_view(field, end);
}

void AppendLine(std::string_view caption, std::string_view value, std::string* text) {
    text->append(caption).append(value).append("\r\n");
}

}  // namespace

void AppendScoreLogBlock(const ScoreLogRecord& record, std::string* text) {
    AppendLine(" TEST TAKEN   : ", FieldValue(record.LogTestName), text);
    AppendLine(" TIME TAKEN   : ", FieldValue(record.LogTime), text);
    AppendLine(" DATE TAKEN   : ", FieldValue(record.LogDate), text);
    AppendLine(" # QUESTIONS  : ", std::to_string(record.LogQuestions), text);
    AppendLine(" TEST SCORE   : ", std::string(FieldValue(record.LogScore)) + "%", text);
    AppendLine("", "", text);
}

ScoreLogOutcome ForEachScoreLogTextPiece(const std::string& path, long recordsPerPiece,
                                         const std::function<void(const std::string&)>& piece,
                                         const ScoreLogReader& reader) {
    ScoreLogOutcome outcome;
    std::string text;
    long inPiece = 0;
    const IoStatus status = reader(path, kMaxShownLogRecords, [&](const ScoreLogRecord& record) {
        AppendScoreLogBlock(record, &text);
        ++outcome.records;
        // After the block is counted, the text is handed on only once it holds recordsPerPiece
        // blocks; with a value of 1 or less, every block goes on its own.
        if (++inPiece < recordsPerPiece) return;
        piece(text);
        text.clear();
        inPiece = 0;
    });
    // This hands on the blocks left over: 130 records at 64 a piece give pieces of 64, 64 and 2.
    if (inPiece > 0) piece(text);
    outcome.complete = status.ok;
    return outcome;
}

// Pieces of a few kilobytes: the text grows in steps that stay in the cache.
constexpr long kRecordsPerRead = 64;

ScoreLogText ReadScoreLogText(const std::string& path, const ScoreLogReader& reader) {
    ScoreLogText log;
    static_cast<ScoreLogOutcome&>(log) = ForEachScoreLogTextPiece(
        path, kRecordsPerRead, [&log](const std::string& piece) { log.text += piece; }, reader);
    return log;
}

}  // namespace quorvel::builder
