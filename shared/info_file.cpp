// The info file: 100-byte records, each one text field, read and written by number.
#include "info_file.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "file_io.h"
#include "test_record.h"

namespace quorvel {

namespace {

// An info file only grows by the author's own additions; a longer one is not ours to
// hold in memory, and is listed up to this many records.
constexpr long kMaxListedRecords = kMaxListedInfoRecords;
// Records read with one call.
constexpr long kChunkRecords = 1024;

std::string RecordBytes(std::string_view text) {
    std::string record(kInfoRecordSize, ' ');
    StoreText(record.data(), kInfoRecordSize, text);
    return record;
}

long long OffsetOf(long r) { return static_cast<long long>(r - 1) * kInfoRecordSize; }

IoStatus CountRecords(detail::Fd& fd, long* count) {
    long long length = 0;
    IoStatus st = fd.Length(&length);
    *count = st ? detail::RoundedRecordCount(length, kInfoRecordSize) : 0;
    return st;
}

// Reads records 1 to `last` a chunk at a time and hands each to `visit(r, text)`,
// stopping at the first failure it returns. A trailing part of a record reads padded
// with zero bytes.
template <typename Visit>
IoStatus VisitRecords(detail::Fd& fd, long last, Visit visit) {
    std::vector<char> chunk(static_cast<std::size_t>(std::min(last, kChunkRecords)) * kInfoRecordSize);
    for (long first = 1; first <= last; first += kChunkRecords) {
        const long n = std::min(kChunkRecords, last - first + 1);
        const std::size_t size = static_cast<std::size_t>(n) * kInfoRecordSize;
        std::memset(chunk.data(), 0, size);
        IoStatus st = fd.ReadAt(reinterpret_cast<unsigned char*>(chunk.data()), size, OffsetOf(first));
        for (long i = 0; st && i < n; ++i)
            st = visit(first + i, std::string_view(chunk.data() + i * kInfoRecordSize, kInfoRecordSize));
        if (!st) return st;
    }
    return IoStatus::Success();
}

// A write that fails part way leaves the file as it was.
IoStatus WriteRecordsAt(detail::Fd& fd, long r, const std::string& bytes) {
    return fd.WriteAtOrRestore(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                               OffsetOf(r));
}

}  // namespace

IoStatus ReadInfoRecords(const std::string& path, std::vector<std::string>* records) {
    records->clear();
    detail::Fd fd;
    long count = 0;
    IoStatus st = fd.Open(path, O_RDONLY | O_CREAT, 0644);
    if (st) st = CountRecords(fd, &count);
    if (st) {
        // No room is reserved from the length: the list grows with the records read.
        const long listed = std::min(count, kMaxListedRecords);
        st = VisitRecords(fd, listed,
                          [records](long, std::string_view text) {
                              records->emplace_back(text);
                              return IoStatus::Success();
                          });
    }
    if (!st) {
        records->clear();
        return st;
    }
    return fd.Close();
}

std::string InfoHeaderBytes(const std::string& testFileName, const std::string& dateText,
                            const std::string& timeText) {
    return RecordBytes("!Quorvel Version: 2.0") + RecordBytes("!Last Modified: " + dateText + " / " + timeText) +
           RecordBytes("$" + testFileName);
}

IoStatus WriteInfoHeader(const std::string& path, const std::string& testFileName,
                         const std::string& dateText, const std::string& timeText) {
    const std::string bytes = InfoHeaderBytes(testFileName, dateText, timeText);
    detail::Fd fd;
    IoStatus st = fd.Open(path, O_RDWR | O_CREAT, 0644);
    if (st) st = WriteRecordsAt(fd, 1, bytes);
    return st ? fd.Close() : st;
}

bool InfoRecordNames(const std::string& record, const std::string& name) {
    const std::string text = Trim(record);
    return text.size() == name.size() + 1 && text[0] == '$' && text.compare(1, name.size(), name) == 0;
}

std::vector<std::string> ListedNames(const std::vector<std::string>& records) {
    std::vector<std::string> names;
    for (const std::string& record : records) {
        if (!record.empty() && record[0] == '$') names.push_back(Trim(record).substr(1));
    }
    return names;
}

IoStatus AppendInfoEntry(const std::string& path, const std::string& name) {
    detail::Fd fd;
    long count = 0;
    IoStatus st = fd.Open(path, O_RDWR | O_CREAT, 0644);
    if (st) st = CountRecords(fd, &count);
    if (st) st = WriteRecordsAt(fd, count + 1, RecordBytes("$" + name));
    return st ? fd.Close() : st;
}

IoStatus RemoveInfoEntries(const std::string& path, const std::string& name, int* removed) {
    if (removed) *removed = 0;
    detail::Fd fd;
    long count = 0;
    IoStatus st = fd.Open(path, O_RDWR | O_CREAT, 0644);
    if (st) st = CountRecords(fd, &count);
    if (st) {
        const std::string mark = RecordBytes("~");
        // Only the records that are listed are looked at: a sparse file of terabytes
        // would otherwise take hours to read.
        st = VisitRecords(fd, std::min(count, kMaxListedRecords), [&](long r, std::string_view text) {
            if (!InfoRecordNames(std::string(text), name)) return IoStatus::Success();
            IoStatus written = WriteRecordsAt(fd, r, mark);
            if (written && removed) ++*removed;
            return written;
        });
    }
    return st ? fd.Close() : st;
}

}  // namespace quorvel
