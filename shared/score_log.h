// The score log: one 113-byte record per finished test, one file per test taker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "io_status.h"

namespace quorvel {

constexpr std::size_t kScoreLogRecordSize = 113;

struct ScoreLogRecord {
    char LogReserved[30] = {};  // never set: zero bytes
    char LogDate[10] = {};
    char LogTime[15] = {};
    char LogTestName[50] = {};
    char LogScore[6] = {};
    std::int16_t LogQuestions = 0;
};

namespace log_offsets {
constexpr std::size_t LogReserved = 0, LogDate = 30, LogTime = 40, LogTestName = 55,
                      LogScore = 105, LogQuestions = 111;
}

// Fills a record: texts are space-padded and cut at their widths, the score as digits.
ScoreLogRecord MakeScoreLogRecord(const std::string& testName, const std::string& date,
                                  const std::string& time, int score, int questions);

std::string EncodeScoreLogRecord(const ScoreLogRecord& record);  // 113 bytes
ScoreLogRecord DecodeScoreLogRecord(const unsigned char* bytes);

// File length / 113 rounded to the nearest whole number, an exact half to even.
long ScoreLogCountForLength(long long fileLength);

// The score a finished test is logged with: correct / asked x 100, rounded down; 0 when
// nothing is correct or nothing was asked. Worked in whole numbers: in floating point
// 29 / 100 x 100 falls just short of 29 and would be rounded down to 28.
int ScorePercent(long long correct, long long asked);

// The most records ReadScoreLog takes in: far more tests than one taker finishes.
constexpr long kMaxReadScoreLogRecords = 100000;

// Appends `record` as record count + 1, creating the file when it does not exist.
// Holds an advisory lock on the file while it counts and writes; where the file system
// offers no locks (a shared drive may not), the record is written unlocked rather than
// lost. A write that fails part way (the disk is full) is taken back: the log is left
// byte for byte as it was (a log this call created stays, empty), and the failure is
// reported. A name that holds no regular file (a folder, a pipe, a device) is an
// error, found without waiting on it and without writing to it.
IoStatus AppendScoreLog(const std::string& path, const ScoreLogRecord& record);
// Reads records 1 .. count in order. A log of more than kMaxReadScoreLogRecords records
// is an error, found before anything is read; memory grows with the records read,
// never with the length alone. On failure `records` is empty.
IoStatus ReadScoreLog(const std::string& path, std::vector<ScoreLogRecord>* records);

// Hands records 1 .. count to `visit` in order, reading the file a block of records at
// a time, so that memory does not grow with the file. A short last record (a rest of
// more than half a record) is read from the bytes that are there, the missing bytes
// as zero bytes; nothing past the length counted at opening is read. A file that is no
// regular file (a folder, a pipe, a device) is an error, found without waiting on it.
// At most `maxRecords` records are visited: a log that holds more is an error after
// them. A failed read is an error after the records visited before it.
IoStatus ForEachScoreLogRecord(const std::string& path, long maxRecords,
                               const std::function<void(const ScoreLogRecord&)>& visit);

}  // namespace quorvel
