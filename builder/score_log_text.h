// The text the score log viewer shows for a log: one block per finished test.
#pragma once

#include <functional>
#include <string>

#include "io_status.h"
#include "score_log.h"

namespace quorvel::builder {

// Shown when a log cannot be opened or read, one text line per line of the message.
extern const char kLogReadError[];

// The most records one log shows (a log of about 56 MB); reading stops after them as
// after a failed read.
constexpr long kMaxShownLogRecords = 500000;

// Appends the block of one record (Windows-1252 bytes): five captioned lines and an
// empty line, each ended by CR LF:
//   " TEST TAKEN   : " name     " TIME TAKEN   : " time     " DATE TAKEN   : " date
//   " # QUESTIONS  : " count    " TEST SCORE   : " score "%"
// Texts lose their trailing spaces and zero bytes (the padding of a field, or the
// missing end of a short last record); the count is plain decimal digits.
void AppendScoreLogBlock(const ScoreLogRecord& record, std::string* text);

// Reads the records of a log in order, handing each to `visit`; the viewer reads
// with ForEachScoreLogRecord, tests with doubles.
using ScoreLogReader = std::function<IoStatus(
    const std::string& path, long maxRecords, const std::function<void(const ScoreLogRecord&)>& visit)>;

// How the reading of a log went.
struct ScoreLogOutcome {
    long records = 0;      // how many records were read (and shown)
    bool complete = true;  // false: the reading failed after `records` records
};

// Hands the text of the log at `path` to `piece` in order, in pieces of the blocks of
// `recordsPerPiece` records (the last piece may hold fewer), so that a long log never
// needs its whole text in one more place. After a failure, the blocks of the records
// read before it have been handed over. An empty file hands over nothing.
ScoreLogOutcome ForEachScoreLogTextPiece(const std::string& path, long recordsPerPiece,
                                         const std::function<void(const std::string&)>& piece,
                                         const ScoreLogReader& reader = ForEachScoreLogRecord);

// The whole text of a log and how the reading went.
struct ScoreLogText : ScoreLogOutcome {
    std::string text;  // the blocks of the records read, oldest first
};

ScoreLogText ReadScoreLogText(const std::string& path, const ScoreLogReader& reader = ForEachScoreLogRecord);

}  // namespace quorvel::builder
