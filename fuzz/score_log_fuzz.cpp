// A score log of any bytes, read whole and record by record as the viewers read it.
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "score_log.h"

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::WriteScratchFile("taker.log", file);
    const long count = ScoreLogCountForLength(static_cast<long long>(size));

    std::vector<ScoreLogRecord> records;
    fuzz::Check(static_cast<bool>(ReadScoreLog(path, &records)), "a small log reads");
    fuzz::Check(static_cast<long>(records.size()) == count, "every counted record is read");

    long visited = 0;
    const IoStatus status = ForEachScoreLogRecord(path, count, [&](const ScoreLogRecord& record) {
        // Each record reads as the bytes stored, zero bytes past the end of the file.
        unsigned char stored[kScoreLogRecordSize] = {};
        const std::size_t start = static_cast<std::size_t>(visited) * kScoreLogRecordSize;
        if (start < size) std::memcpy(stored, data + start, std::min(kScoreLogRecordSize, size - start));
        fuzz::Check(EncodeScoreLogRecord(record) == std::string(reinterpret_cast<char*>(stored), sizeof stored),
                    "a record reads as stored");
        fuzz::Check(std::memcmp(&record, &records[static_cast<std::size_t>(visited)], sizeof record) == 0,
                    "both readers agree");
        ++visited;
    });
    fuzz::Check(static_cast<bool>(status) && visited == count, "every record is visited");
    if (count > 0)
        fuzz::Check(!ForEachScoreLogRecord(path, count - 1, [](const ScoreLogRecord&) {}),
                    "a log holding more than the bound is an error");
    return 0;
}
