// Score logs: 113-byte records, appended under an advisory lock.
#include "score_log.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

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

IoStatus ForEachScoreLogRecord(const std::string& path, long maxRecords,
                               const std::function<void(const ScoreLogRecord&)>& visit) {
    detail::Fd fd;
    // Without O_NONBLOCK, opening a pipe that has no writer would wait for one.
    if (IoStatus st = fd.Open(path, O_RDONLY | O_NONBLOCK); !st) return st;
    struct stat info {};
    if (IoStatus st = fd.Examine(&info); !st) return st;
    if (!S_ISREG(info.st_mode)) return IoStatus::Failure("Not a score log file: " + path);
    (void)fd.Lock(LOCK_SH);  // as in ReadScoreLog: waits for an append in progress
    const long long length = static_cast<long long>(info.st_size);
    const long count = ScoreLogCountForLength(length);
    const long visited = std::min(count, std::max(0L, maxRecords));

    constexpr long kRecordsPerRead = 512;
    constexpr long long kSize = static_cast<long long>(kScoreLogRecordSize);
    std::vector<unsigned char> block(static_cast<std::size_t>(kRecordsPerRead * kSize));
    for (long first = 0; first < visited; first += kRecordsPerRead) {
        const long records = std::min(kRecordsPerRead, visited - first);
        const long long offset = first * kSize;
        const long long wanted = std::min(records * kSize, length - offset);
        // The rest of a short last record, and whatever a shrinking file no longer
        // holds, reads as zero bytes.
        std::fill(block.begin(), block.begin() + records * kSize, 0);
        if (IoStatus st = fd.ReadAt(block.data(), static_cast<std::size_t>(wanted), offset); !st)
            return st;
        for (long r = 0; r < records; ++r) visit(DecodeScoreLogRecord(block.data() + r * kSize));
    }
    if (IoStatus st = fd.Close(); !st) return st;
    if (visited < count)
        return IoStatus::Failure("Too many records to read in " + path + ": " + std::to_string(count));
    return IoStatus::Success();
}

}  // namespace quorvel
