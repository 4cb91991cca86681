// Score logs: 113-byte records, appended under an advisory lock.
#include "score_log.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "file_io.h"
#include "test_record.h"

namespace quorvel {

// The score is stored as decimal text (85 becomes "85"). The question count is cast to 16 bits, so
// values beyond int16 do not survive.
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

// Starts from a zeroed buffer, so any bytes between fields stay zero. The count is written low
// byte first: 300 becomes 0x2C, 0x01.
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

// `bytes` must hold a whole record; the question count is rebuilt from its low byte and high byte.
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

// Integer division truncates, so 2 of 3 gives 66. Zero asked returns 0 rather than dividing by
// zero.
int ScorePercent(long long correct, long long asked) {
    if (correct == 0 || asked == 0) return 0;
    return static_cast<int>(correct * 100 / asked);
}

namespace {

constexpr long long kRecordBytes = static_cast<long long>(kScoreLogRecordSize);

// Opens a log for reading under a shared lock, which waits for an append in progress.
// Reading still works where the file system offers no locks, so a failure to lock is
// not an error here.
IoStatus OpenForReading(detail::Fd& fd, const std::string& path, long long* length) {
    IoStatus st = fd.Open(path, O_RDONLY);
    if (!st) return st;
    (void)fd.Lock(LOCK_SH);
    return fd.Length(length);
}

// Hands records 1 .. `count` of a log of `length` bytes to `visit`, a block at a time.
// The rest of a short last record, and whatever a shrinking file no longer holds, reads
// as zero bytes.
IoStatus VisitRecords(detail::Fd& fd, long long length, long count,
                      const std::function<void(const ScoreLogRecord&)>& visit) {
    // One block buffer, sized for at most 512 records, is reused for every read.
    constexpr long kRecordsPerRead = 512;
    std::vector<unsigned char> block(
        static_cast<std::size_t>(std::min(count, kRecordsPerRead) * kRecordBytes));
    for (long first = 0; first < count; first += kRecordsPerRead) {
        const long records = std::min(kRecordsPerRead, count - first);
        const long long offset = first * kRecordBytes;
        // The last block may ask for fewer bytes than it holds; the fill just before leaves the
        // unread tail as zeros.
        const long long wanted = std::min(records * kRecordBytes, length - offset);
        std::fill(block.begin(), block.begin() + records * kRecordBytes, 0);
        if (IoStatus st = fd.ReadAt(block.data(), static_cast<std::size_t>(wanted), offset); !st)
            return st;
        for (long r = 0; r < records; ++r) visit(DecodeScoreLogRecord(block.data() + r * kRecordBytes));
    }
    return IoStatus::Success();
}

IoStatus TooManyRecords(const std::string& path, long count) {
    return IoStatus::Failure("Too many records to read in " + path + ": " + std::to_string(count));
}

}  // namespace

IoStatus AppendScoreLog(const std::string& path, const ScoreLogRecord& record) {
    detail::Fd fd;
    long long length = 0;
    if (IoStatus st = fd.OpenForAppending(path, &length); !st) return st;
    // The new record goes right after the counted records: a 226-byte log counts 2 records and is
    // written at offset 226.
    const long long offset = static_cast<long long>(ScoreLogCountForLength(length)) * kRecordBytes;
    // A short trailing part (less than half a record) is written over; a record that
    // cannot be written whole leaves the log as it was.
    const std::string bytes = EncodeScoreLogRecord(record);
    if (IoStatus st = fd.WriteAtOrRestore(reinterpret_cast<const unsigned char*>(bytes.data()),
                                          bytes.size(), offset);
        !st)
        return st;
    return fd.Close();
}

// `records` is cleared first and filled only when reading and closing both succeed, so on any
// failure it comes back empty.
IoStatus ReadScoreLog(const std::string& path, std::vector<ScoreLogRecord>* records) {
    records->clear();
    detail::Fd fd;
    long long length = 0;
    if (IoStatus st = OpenForReading(fd, path, &length); !st) return st;
    const long count = ScoreLogCountForLength(length);
    // Refuses before reading anything when the log holds more than kMaxReadScoreLogRecords
    // records.
    if (count > kMaxReadScoreLogRecords) return TooManyRecords(path, count);
    std::vector<ScoreLogRecord> read;
    IoStatus st = VisitRecords(fd, length, count, [&read](const ScoreLogRecord& r) { read.push_back(r); });
    if (st) st = fd.Close();
    if (st) *records = std::move(read);
    return st;
}

// A negative `maxRecords` visits nothing. When the log holds more records than allowed, the first
// `maxRecords` are still visited before the too-many failure is returned.
IoStatus ForEachScoreLogRecord(const std::string& path, long maxRecords,
                               const std::function<void(const ScoreLogRecord&)>& visit) {
    detail::Fd fd;
    long long length = 0;
    if (IoStatus st = OpenForReading(fd, path, &length); !st) return st;
    const long count = ScoreLogCountForLength(length);
    const long visited = std::min(count, std::max(0L, maxRecords));
    if (IoStatus st = VisitRecords(fd, length, visited, visit); !st) return st;
    if (IoStatus st = fd.Close(); !st) return st;
    // This check comes after visiting, so the caller has already seen a partial run when it fails.
    if (visited < count) return TooManyRecords(path, count);
    return IoStatus::Success();
}

}  // namespace quorvel
