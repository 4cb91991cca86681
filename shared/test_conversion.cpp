// Converting a whole test: the records stream through a new file in the test's folder,
// which replaces the test only once it is complete and on the disk.
#include "test_conversion.h"

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "info_file.h"
#include "new_file.h"
#include "paths.h"
#include "test_record.h"

namespace quorvel {

namespace {

// Records read and written with one call: big enough to keep the calls few, small
// enough that a test of any size passes through a buffer of about 640 KB.
constexpr long kChunkRecords = 256;

// Changes the bytes of record r (from 1, as numbered in the test read) in place.
using RecordChange = std::function<void(long r, unsigned char* bytes)>;

// What one pass does to the records: `change` each, and leave record `drop` out (0:
// none), the records after it moving up one place and numbered for it.
struct PassWork {
    RecordChange change;
    long drop = 0;
};

void PutNumber(unsigned char* record, long number) {
    const auto u = static_cast<std::uint16_t>(number);
    record[offsets::Number] = static_cast<unsigned char>(u & 0xFF);
    record[offsets::Number + 1] = static_cast<unsigned char>(u >> 8);
}

// Every record of `test`, changed, then any bytes after the last record (less than
// half a record, which does not count as one) as they are. What lies past the end of
// the test reads as zero bytes, so a trailing part of more than half a record comes
// out as a whole record.
IoStatus CopyRecords(detail::Fd& test, detail::Fd& copy, long long length, const PassWork& work) {
    const long count = RecordCountForLength(length);
    const long long recordBytes = static_cast<long long>(count) * kTestRecordSize;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(count, kChunkRecords)) *
                                      kTestRecordSize);
    long long written = 0;
    for (long long offset = 0; offset < recordBytes;) {
        const std::size_t size = static_cast<std::size_t>(
            std::min<long long>(recordBytes - offset, static_cast<long long>(buffer.size())));
        std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), 0);
        if (IoStatus st = test.ReadAt(buffer.data(), size, offset); !st) return st;
        const long first = static_cast<long>(offset / static_cast<long long>(kTestRecordSize)) + 1;
        std::size_t kept = 0;
        for (std::size_t i = 0; i * kTestRecordSize < size; ++i) {
            const long r = first + static_cast<long>(i);
            if (r == work.drop) continue;
            unsigned char* record = buffer.data() + kept * kTestRecordSize;
            if (kept != i) std::copy_n(buffer.data() + i * kTestRecordSize, kTestRecordSize, record);
            if (work.change) work.change(r, record);
            // Record r moves to r - 1, which holds question r - 2.
            if (work.drop != 0 && r > work.drop) PutNumber(record, r - 2);
            ++kept;
        }
        const std::size_t keptBytes = kept * kTestRecordSize;
        if (IoStatus st = copy.WriteAt(buffer.data(), keptBytes, written); !st) return st;
        written += static_cast<long long>(keptBytes);
        offset += static_cast<long long>(size);
    }
    if (length <= recordBytes) return IoStatus::Success();
    std::vector<unsigned char> rest(static_cast<std::size_t>(length - recordBytes));
    if (IoStatus st = test.ReadAt(rest.data(), rest.size(), recordBytes); !st) return st;
    return copy.WriteAt(rest.data(), rest.size(), written);
}

// A test longer than its records can be numbered is no test the programs made; copying
// it could mean writing terabytes for a sparse file of a few kilobytes.
IoStatus CheckConvertible(const std::string& path, const struct stat& info) {
    const long count = RecordCountForLength(static_cast<long long>(info.st_size));
    if (count <= kMaxTestRecords) return IoStatus::Success();
    return IoStatus::Failure("Cannot convert " + path + ": it holds " + std::to_string(count) +
                             " records, more than the " + std::to_string(kMaxTestRecords) +
                             " a test can number");
}

IoStatus CheckDropped(const std::string& path, const struct stat& info, long drop) {
    const long count = RecordCountForLength(static_cast<long long>(info.st_size));
    if (drop == 0 || (drop >= 2 && drop <= count)) return IoStatus::Success();
    return IoStatus::Failure("Cannot delete question " + std::to_string(drop - 1) + " of " + path +
                             ": it holds " + std::to_string(std::max(count - 1, 0L)) + " questions");
}

// The pass every rewrite shares. The test is opened for writing first, so that a test
// that may not be changed is refused before anything is made.
IoStatus RewriteTestFile(const std::string& path, const PassWork& work) {
    detail::Fd test;
    struct stat info {};
    IoStatus st = test.Open(path, O_RDWR);
    if (st) st = test.Examine(&info);
    if (st) st = CheckConvertible(path, info);
    if (st) st = CheckDropped(path, info, work.drop);
    detail::Fd folder;
    if (st) st = folder.OpenFolder(detail::FolderOf(path));
    if (!st) return st;

    detail::RemoveLeftoversOf(path);
    detail::NewFile copy(path);
    st = copy.Create(info);
    if (st) st = CopyRecords(test, copy.fd(), static_cast<long long>(info.st_size), work);
    if (st) st = copy.Flush();
    if (st) st = test.Close();
    if (st) st = copy.Replace();
    if (!st) return st;
    // The test now holds the new records; what remains is to make the rename last.
    return detail::FinishAfterRename(folder);
}

// An enciphered field of a record: where it lies and how wide it is.
struct FieldAt {
    std::size_t offset, width;
};
// The header's Owner (stored in Choice1) and Password (in Choice2), in this order.
constexpr FieldAt kHeaderFields[] = {{offsets::Choice1, sizeof(TestRecord::Choice1)},
                                     {offsets::Choice2, sizeof(TestRecord::Choice2)}};
// A question's fields in the order they are converted; Question comes first.
constexpr FieldAt kQuestionFields[] = {
    {offsets::Question, sizeof(TestRecord::Question)},
    {offsets::Choice1, sizeof(TestRecord::Choice1)},
    {offsets::Choice2, sizeof(TestRecord::Choice2)},
    {offsets::Choice3, sizeof(TestRecord::Choice3)},
    {offsets::Choice4, sizeof(TestRecord::Choice4)},
    {offsets::Choice5, sizeof(TestRecord::Choice5)},
    {offsets::Answer, sizeof(TestRecord::Answer)},
    {offsets::Explanation, sizeof(TestRecord::Explanation)},
    {offsets::Kind, sizeof(TestRecord::Kind)}};

std::string_view WithoutSurroundingBlanks(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Converts record r's fields in place, each stored back cut at its width.
void ConvertRecord(unsigned char* bytes, long r, Conversion direction, const UnitRandom& random) {
    const bool header = r == 1;
    const FieldAt* fields = header ? kHeaderFields : kQuestionFields;
    const std::size_t count = header ? std::size(kHeaderFields) : std::size(kQuestionFields);
    for (std::size_t i = 0; i < count; ++i) {
        char* field = reinterpret_cast<char*>(bytes + fields[i].offset);
        std::string_view stored(field, fields[i].width);
        if (direction == Conversion::Encipher) {
            StoreEncrypted(field, fields[i].width, stored, true, random);
            continue;
        }
        // A question is deciphered without its surrounding blanks; every other field
        // is handed over whole.
        if (!header && i == 0) stored = WithoutSurroundingBlanks(stored);
        StoreDecrypted(field, fields[i].width, stored, true);
    }
}

}  // namespace

IoStatus ConvertTestFile(const std::string& path, Conversion direction, const UnitRandom& random,
                         const HeaderChange& finishHeader) {
    const UnitRandom fallback = random ? UnitRandom() : CipherRandomSource();
    const UnitRandom& source = random ? random : fallback;
    return RewriteTestFile(path, {[&](long r, unsigned char* bytes) {
                               ConvertRecord(bytes, r, direction, source);
                               if (r != 1 || !finishHeader) return;
                               TestRecord header = DecodeRecord(bytes);
                               finishHeader(header);
                               const auto encoded = EncodeRecord(header);
                               std::copy(encoded.begin(), encoded.end(), bytes);
                           }});
}

IoStatus RewriteTestFileUnchanged(const std::string& path) { return RewriteTestFile(path, {}); }

IoStatus DeleteTestQuestion(const std::string& path, long question) {
    // Question n lives in record n + 1; a number no record can hold is refused as such.
    if (question < 1 || question >= kMaxTestRecords)
        return IoStatus::Failure("Cannot delete question " + std::to_string(question) + " of " + path +
                                 ": no such question");
    return RewriteTestFile(path, {nullptr, question + 1});
}

namespace {

// What stands at `path` before a whole-file write: nothing, or a regular file that may
// be replaced (only with `replace`, and only when it is not marked read-only).
IoStatus CheckReplaceable(const std::string& path, bool replace, bool* exists, struct stat* existing) {
    *exists = false;
    if (SysCalls().stat(path.c_str(), existing) != 0) {
        if (errno == ENOENT) return IoStatus::Success();
        return detail::OsFailure("Cannot examine", path, errno);
    }
    *exists = true;
    if (!S_ISREG(existing->st_mode)) return detail::NotRegularFailure(path);
    if (!replace) return detail::OsFailure("Cannot create", path, EEXIST);
    if ((existing->st_mode & 0222) == 0) return detail::OsFailure("Cannot replace", path, EACCES);
    return IoStatus::Success();
}

using WriteBytes = std::function<IoStatus(detail::Fd&)>;

// Writes the bytes `write` puts into a new file in the folder of `path` and renames it
// over `path` (or, without `replace`, onto the free name only), flushing the file and
// then the folder. `existing` is what CheckReplaceable found.
IoStatus WriteThroughNewFile(const std::string& path, bool replace, bool exists,
                             const struct stat& existing, const WriteBytes& write) {
    detail::Fd folder;
    if (IoStatus st = folder.OpenFolder(detail::FolderOf(path)); !st) return st;
    detail::RemoveLeftoversOf(path);
    detail::NewFile file(path);
    IoStatus st = file.Create(exists ? existing : detail::FreshFileLike());
    if (st) st = write(file.fd());
    if (st) st = file.Flush();
    if (st) st = replace ? file.Replace() : file.PlaceOnFreeName();
    if (!st) return st;
    return detail::FinishAfterRename(folder);
}

IoStatus WriteThroughNewFile(const std::string& path, bool replace, const WriteBytes& write) {
    bool exists = false;
    struct stat existing {};
    if (IoStatus st = CheckReplaceable(path, replace, &exists, &existing); !st) return st;
    return WriteThroughNewFile(path, replace, exists, existing, write);
}

IoStatus CheckRecordCount(const std::string& path, const std::vector<TestRecord>& records) {
    if (!records.empty() && records.size() <= static_cast<std::size_t>(kMaxTestRecords))
        return IoStatus::Success();
    return IoStatus::Failure("Cannot write " + path + ": a test holds 1 to " +
                             std::to_string(kMaxTestRecords) + " records");
}

IoStatus WriteRecords(detail::Fd& fd, const std::vector<TestRecord>& records) {
    IoStatus st;
    for (std::size_t i = 0; st && i < records.size(); ++i) {
        const auto bytes = EncodeRecord(records[i]);
        st = fd.WriteAt(bytes.data(), bytes.size(), static_cast<long long>(i * kTestRecordSize));
    }
    return st;
}

// The bytes of the info file at `path` from `from` on, as far as its listed records go,
// copied to the same places in `to`.
IoStatus CopyInfoRest(const std::string& path, std::size_t from, detail::Fd& to) {
    detail::Fd old;
    long long length = 0;
    IoStatus st = old.Open(path, O_RDONLY);
    if (st) st = old.Length(&length);
    const long long end = std::min<long long>(
        length, static_cast<long long>(kMaxListedInfoRecords) * static_cast<long long>(kInfoRecordSize));
    std::vector<unsigned char> buffer(64 * 1024);
    for (long long offset = static_cast<long long>(from); st && offset < end;) {
        const std::size_t size =
            static_cast<std::size_t>(std::min<long long>(end - offset, static_cast<long long>(buffer.size())));
        std::size_t got = 0;
        st = old.ReadAt(buffer.data(), size, offset, &got);
        if (st && got == 0) break;  // shorter since it was measured
        if (st) st = to.WriteAt(buffer.data(), got, offset);
        offset += static_cast<long long>(got);
    }
    return st ? old.Close() : st;
}

WriteBytes BytesWriter(const std::string& bytes) {
    return [&bytes](detail::Fd& fd) {
        return fd.WriteAt(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0);
    };
}

}  // namespace

IoStatus WriteWholeTestFile(const std::string& path, const std::vector<TestRecord>& records,
                           bool replace) {
    if (IoStatus st = CheckRecordCount(path, records); !st) return st;
    return WriteThroughNewFile(path, replace, [&records](detail::Fd& fd) { return WriteRecords(fd, records); });
}

IoStatus WriteWholeFile(const std::string& path, const std::string& bytes) {
    return WriteThroughNewFile(path, true, BytesWriter(bytes));
}

IoStatus ReplaceWholeFile(const std::string& path, const std::string& bytes) {
    if (path.empty()) return IoStatus::Failure("Cannot write a file without a name", ENOENT);
    // The file a save replaces: the target of a link, else `path` itself.
    std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), &::free);
    const std::string target = real ? std::string(real.get()) : path;
    bool exists = false;
    struct stat existing {};
    if (IoStatus st = CheckReplaceable(target, true, &exists, &existing); !st) return st;
    // Also refused: a file this user may not write, though the folder would let it be
    // replaced.
    if (exists && SysCalls().access(target.c_str(), W_OK) != 0)
        return detail::OsFailure("Cannot replace", target, errno);
    return WriteThroughNewFile(target, true, exists, existing, BytesWriter(bytes));
}

IoStatus WriteTestWithInfoFile(const std::string& testPath, const std::vector<TestRecord>& records,
                               const std::string& infoPath, const std::string& infoStart,
                               bool replace) {
    if (IoStatus st = CheckRecordCount(testPath, records); !st) return st;
    bool testExists = false, infoExists = false;
    struct stat test {}, info {};
    if (IoStatus st = CheckReplaceable(testPath, replace, &testExists, &test); !st) return st;
    if (IoStatus st = CheckReplaceable(infoPath, true, &infoExists, &info); !st) return st;
    detail::Fd folder;
    if (IoStatus st = folder.OpenFolder(detail::FolderOf(testPath)); !st) return st;
    detail::RemoveLeftoversOf(testPath);
    detail::RemoveLeftoversOf(infoPath);

    // Both new files are written and on the disk before either takes its place.
    detail::NewFile newTest(testPath);
    IoStatus st = newTest.Create(testExists ? test : detail::FreshFileLike());
    if (st) st = WriteRecords(newTest.fd(), records);
    if (st) st = newTest.Flush();
    detail::NewFile newInfo(infoPath);
    if (st) st = newInfo.Create(infoExists ? info : detail::FreshFileLike(0644));
    if (st) st = newInfo.fd().WriteAt(reinterpret_cast<const unsigned char*>(infoStart.data()),
                                      infoStart.size(), 0);
    if (st && infoExists) st = CopyInfoRest(infoPath, infoStart.size(), newInfo.fd());
    if (st) st = newInfo.Flush();
    // The old test is kept until the info file is in place, to be put back should that fail.
    detail::KeptFile oldTest(testPath);
    if (st && testExists) st = oldTest.Keep(test);
    if (st) st = replace ? newTest.Replace() : newTest.PlaceOnFreeName();
    if (!st) return st;

    st = newInfo.Replace();
    if (!st) {
        const IoStatus undone = testExists ? oldTest.PutBack()
                                           : SysCalls().unlink(testPath.c_str()) == 0
                                                 ? IoStatus::Success()
                                                 : detail::OsFailure("Cannot remove", testPath, errno);
        st.restoreFailed = !undone.ok;
        return st;
    }
    return detail::FinishAfterRename(folder);
}

}  // namespace quorvel
