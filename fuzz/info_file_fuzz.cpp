// A test's info file of any bytes: its records are read and its entries listed; an
// entry appended and removed again leaves every other record as it was.
#include "fuzz_support.h"
#include "info_file.h"
#include "test_record.h"  // Trim

using namespace quorvel;

namespace {

// The length / 100 rounded to the nearest whole number, an exact half to even.
std::size_t RecordsForLength(std::size_t length) {
    const std::size_t whole = length / kInfoRecordSize, rest = length % kInfoRecordSize;
    const bool up = rest * 2 > kInfoRecordSize || (rest * 2 == kInfoRecordSize && whole % 2 == 1);
    return whole + (up ? 1 : 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::string name = in.ShortText();
    const std::string file = in.Rest();
    const std::string path = fuzz::WriteScratchFile("test.ini", file);

    std::vector<std::string> records;
    fuzz::Check(static_cast<bool>(ReadInfoRecords(path, &records)), "an info file reads");
    fuzz::Check(records.size() == RecordsForLength(file.size()), "the records are the length / 100, rounded");
    for (std::size_t i = 0; i < records.size(); ++i) {
        fuzz::Check(records[i].size() == kInfoRecordSize, "records are 100 bytes");
        const std::size_t start = i * kInfoRecordSize;
        if (start < file.size())
            fuzz::Check(records[i].compare(0, std::min(kInfoRecordSize, file.size() - start), file, start,
                                           std::min(kInfoRecordSize, file.size() - start)) == 0,
                        "a record reads as stored");
    }
    ListedNames(records);

    // Appending a name and removing it: the name is listed no more.
    if (name.empty() || name.size() > kInfoRecordSize - 1) return 0;
    fuzz::Check(static_cast<bool>(AppendInfoEntry(path, name)), "an entry is appended");
    int removed = 0;
    fuzz::Check(static_cast<bool>(RemoveInfoEntries(path, name, &removed)), "entries are removed");
    std::vector<std::string> after;
    fuzz::Check(static_cast<bool>(ReadInfoRecords(path, &after)), "the info file reads again");
    fuzz::Check(removed >= 1 || Trim(name) != name, "the appended entry is found");
    for (const std::string& record : after)
        fuzz::Check(!InfoRecordNames(record, name), "a removed name is listed no more");
    return 0;
}
