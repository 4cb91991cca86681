// A test file of any bytes: its records are counted and read as the presenter reads
// them, and its header fills the presenter's settings.
#include <algorithm>
#include <cstring>

#include "fuzz_support.h"
#include "test_record.h"
#include "test_settings.h"

using namespace quorvel;

namespace {

// Record r's bytes as the file holds them, zero bytes past its end.
std::string StoredBytes(const std::string& file, long r) {
    // Bytes past the end of the file stay zero, so a short last record compares as if padded with
    // zeros.
    std::string bytes(kTestRecordSize, '\0');
    // Records are numbered from 1, so record 1 starts at offset 0.
    const std::size_t start = static_cast<std::size_t>(r - 1) * kTestRecordSize;
    if (start < file.size())
        file.copy(bytes.data(), std::min(kTestRecordSize, file.size() - start), start);
    return bytes;
}

// Reading record r and encoding it again must give back exactly the stored bytes, so a read loses
// nothing.
void CheckRecord(const std::string& path, const std::string& file, long r) {
    TestRecord record{};
    fuzz::Check(static_cast<bool>(ReadTestRecord(path, r, &record)), "a counted record reads");
    const auto encoded = EncodeRecord(record);
    fuzz::Check(std::memcmp(encoded.data(), StoredBytes(file, r).data(), kTestRecordSize) == 0,
                "a record reads as the bytes stored");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string file(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz::WriteScratchFile("test.tst", file);

    long count = -1;
    fuzz::Check(static_cast<bool>(CountTestRecords(path, &count)), "a regular file counts");
    fuzz::Check(count == RecordCountForLength(static_cast<long long>(size)), "count follows length");
    const long usable = UsableRecordCount(count);

    // Record 1 is the header, and it must read from any file, even an empty one.
    TestRecord header{};
    fuzz::Check(static_cast<bool>(ReadTestRecord(path, 1, &header)), "the header reads");
    // The scratch folder stands in for the tests folder, so an instructions path, when one is set,
    // must lie inside it.
    const TestSettings settings = SettingsFromHeader(header, fuzz::ScratchFolder());
    fuzz::Check(settings.InstructionsPath.empty() ||
                    settings.InstructionsPath.rfind(fuzz::ScratchFolder() + "/", 0) == 0,
                "the instructions file is looked for in the tests folder");
    fuzz::Check(settings.SecondsPerQ >= 0 && settings.NumOfQs >= 0, "numbers are not negative");

    // Only the first four usable records and the last are checked, which keeps large files quick:
    // with 10 usable records, records 1 to 4 and 10 are read.
    for (long r = 1; r <= std::min(usable, 4L); ++r) CheckRecord(path, file, r);
    if (usable > 4) CheckRecord(path, file, usable);

    TestRecord past{};
    // Record numbers above kMaxTestRecords and record 0 are both refused, whatever the file's
    // size.
    fuzz::Check(!ReadTestRecord(path, kMaxTestRecords + 1, &past), "past the last record is refused");
    fuzz::Check(!ReadTestRecord(path, 0, &past), "record 0 is refused");
    return 0;
}
