// Score logs: 113-byte records, appended under an advisory lock.
#include "score_log.h"

#include <array>
#include <cstring>

#include "file_io.h"
#include "test_record.h"

namespace quorvel {

ScoreLogRecord MakeScoreLogRecord(const std::string& testName, const std::string& date,
                                  const std::string& time, int score, int questions) {
    ScoreLogRecord r{};
    SetField(r.LogDate, date);
    SetField(r.LogTime, time);
    SetField(r.LogTestName, testName);
    SetField(r.LogScore, std::to_string(score));
    r.LogQuestions = static_cast<std::int16_t>(questions);
    return r;
}

std::string EncodeScoreLogRecord(const ScoreLogRecord& r) {
    std::string b(kScoreLogRecordSize, '\0');
    std::memcpy(&b[log_offsets::LogReserved], r.LogReserved, sizeof r.LogReserved);
    std::memcpy(&b[log_offsets::LogDate], r.LogDate, sizeof r.LogDate);
    std::memcpy(&b[log_offsets::LogTime], r.LogTime, sizeof r.LogTime);
    std::memcpy(&b[log_offsets::LogTestName], r.LogTestName, sizeof r.LogTestName);
    std::memcpy(&b[log_offsets::LogScore], r.LogScore, sizeof r.LogScore);
    const auto q = static_cast<std::uint16_t>(r.LogQuestions);
    b[log_offsets::LogQuestions] = static_cast<char>(q & 0xFF);
    b[log_offsets::LogQuestions + 1] = static_cast<char>((q >> 8) & 0xFF);
    return b;
}

ScoreLogRecord DecodeScoreLogRecord(const unsigned char* bytes) {
    ScoreLogRecord r{};
    std::memcpy(r.LogReserved, bytes + log_offsets::LogReserved, sizeof r.LogReserved);
    std::memcpy(r.LogDate, bytes + log_offsets::LogDate, sizeof r.LogDate);
    std::memcpy(r.LogTime, bytes + log_offsets::LogTime, sizeof r.LogTime);
    std::memcpy(r.LogTestName, bytes + log_offsets::LogTestName, sizeof r.LogTestName);
    std::memcpy(r.LogScore, bytes + log_offsets::LogScore, sizeof r.LogScore);
    const auto q = static_cast<std::uint16_t>(bytes[log_offsets::LogQuestions] |
                                              (bytes[log_offsets::LogQuestions + 1] << 8));
    r.LogQuestions = static_cast<std::int16_t>(q);
    return r;
}

long ScoreLogCountForLength(long long fileLength) {
    return detail::RoundedRecordCount(fileLength, static_cast<long long>(kScoreLogRecordSize));
}

IoStatus AppendScoreLog(const std::string& path, const ScoreLogRecord& record) {
    detail::Fd fd;
    if (IoStatus st = fd.Open(path, O_RDWR | O_CREAT, 0644); !st) return st;
    // The lock keeps two finishing runs from counting the same length and writing
    // over each other; closing the file releases it.
    if (IoStatus st = fd.Lock(LOCK_EX); !st) return st;
    long long length = 0;
    if (IoStatus st = fd.Length(&length); !st) return st;
    const long long offset =
        static_cast<long long>(ScoreLogCountForLength(length)) * kScoreLogRecordSize;
    const std::string bytes = EncodeScoreLogRecord(record);
    if (IoStatus st = fd.WriteAt(reinterpret_cast<const unsigned char*>(bytes.data()),
                                 bytes.size(), offset);
        !st)
        return st;
    return fd.Close();
}

IoStatus ReadScoreLog(const std::string& path, std::vector<ScoreLogRecord>* records) {
    records->clear();
    detail::Fd fd;
    if (IoStatus st = fd.Open(path, O_RDONLY); !st) return st;
    // A shared lock waits for an append in progress. Reading still works where the
    // file system offers no locks, so a failure to lock is not an error here.
    (void)fd.Lock(LOCK_SH);
    long long length = 0;
    if (IoStatus st = fd.Length(&length); !st) return st;
    const long count = ScoreLogCountForLength(length);
    std::vector<ScoreLogRecord> read;
    read.reserve(static_cast<std::size_t>(count));
    for (long r = 1; r <= count; ++r) {
        std::array<unsigned char, kScoreLogRecordSize> bytes{};
        const long long offset = static_cast<long long>(r - 1) * kScoreLogRecordSize;
        if (IoStatus st = fd.ReadAt(bytes.data(), bytes.size(), offset); !st) return st;
        read.push_back(DecodeScoreLogRecord(bytes.data()));
    }
    if (IoStatus st = fd.Close(); !st) return st;
    *records = std::move(read);
    return IoStatus::Success();
}

}  // namespace quorvel
