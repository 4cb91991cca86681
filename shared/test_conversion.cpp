// Converting a whole test: the records stream through a new file in the test's folder,
// which replaces the test only once it is complete and on the disk.
#include "test_conversion.h"

#include <stdio.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>
#include <vector>

#include "file_io.h"
#include "paths.h"
#include "test_record.h"

namespace quorvel {

namespace {

// Records read and written with one call: big enough to keep the calls few, small
// enough that a test of any size passes through a buffer of about 640 KB.
constexpr long kChunkRecords = 256;
// The part of the test's name the new file's name is made from stays well within the
// longest name a folder takes.
constexpr std::size_t kMaxNamePart = 200;

// Changes the bytes of record r (from 1) in place.
using RecordChange = std::function<void(long r, unsigned char* bytes)>;

// The folder of `path` as the system sees it ("." for a bare name).
std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// ".name.XXXXXX" next to the test: hidden, and unique once mkostemp fills it in.
std::string NewFilePattern(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string prefix = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    return prefix + "." + name.substr(0, kMaxNamePart) + ".XXXXXX";
}

// The new file: removed again unless it has replaced the test.
class NewFile {
public:
    explicit NewFile(const std::string& testPath) : path_(NewFilePattern(testPath)) {}
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;
    ~NewFile() {
        if (!created_ || renamed_) return;
        fd_.Close();
        ::unlink(path_.c_str());
    }

    // Creates the file with the test's permission bits and, where the system allows
    // it, the test's owner and group (a user may not give a file away: it stays theirs).
    IoStatus Create(const struct stat& test) {
        IoStatus st = fd_.CreateUnique(&path_);
        created_ = st.ok;
        if (!st) return st;
        if (test.st_uid != ::geteuid() || test.st_gid != ::getegid())
            fd_.SetOwner(test.st_uid, test.st_gid);  // before the permissions: it may clear some
        return fd_.SetPermissions(test.st_mode & 07777);
    }
    detail::Fd& fd() { return fd_; }

    // Flushes and closes the new file and renames it over `target`. With `keepExisting`,
    // a file that already holds the name is left as it is and the rename is refused.
    IoStatus Replace(const std::string& target, bool keepExisting = false) {
        IoStatus st = fd_.Sync();
        if (st) st = fd_.Close();
        if (!st) return st;
        if (keepExisting) return PutInPlace(target);
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return detail::OsFailure("Cannot replace " + target + " by", path_, errno);
        renamed_ = true;
        return IoStatus::Success();
    }

private:
    // A hard link puts the new file under the name only when the name is free; the
    // new file's own name is removed afterwards. A file system without hard links (a
    // memory stick) gets a look at the name and a rename instead.
    IoStatus PutInPlace(const std::string& target) {
        if (::link(path_.c_str(), target.c_str()) == 0) {
            ::unlink(path_.c_str());
            renamed_ = true;
            return IoStatus::Success();
        }
        const int err = errno;
        const bool noLinks = err == EPERM || err == EOPNOTSUPP || err == ENOSYS || err == EXDEV;
        struct stat st {};
        if (!noLinks || ::lstat(target.c_str(), &st) == 0)
            return detail::OsFailure("Cannot create", target, noLinks ? EEXIST : err);
        return Replace(target);
    }

    std::string path_;
    detail::Fd fd_;
    bool created_ = false;
    bool renamed_ = false;
};

// Copies bytes [offset, offset + size) of `from` to the same place in `to`, passing
// each whole record through `change`. What lies past the end of `from` reads as zero
// bytes, so a trailing part of a record comes out as a whole record.
IoStatus CopyPart(detail::Fd& from, detail::Fd& to, long long offset, std::size_t size,
                  std::vector<unsigned char>& buffer, const RecordChange& change) {
    std::fill(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(size), 0);
    IoStatus st = from.ReadAt(buffer.data(), size, offset);
    if (!st) return st;
    if (change) {
        const long first = static_cast<long>(offset / static_cast<long long>(kTestRecordSize)) + 1;
        for (std::size_t i = 0; i * kTestRecordSize < size; ++i)
            change(first + static_cast<long>(i), buffer.data() + i * kTestRecordSize);
    }
    return to.WriteAt(buffer.data(), size, offset);
}

// Every record of `test`, changed, then any bytes after the last record (less than
// half a record, which does not count as one) as they are.
IoStatus CopyRecords(detail::Fd& test, detail::Fd& copy, long long length,
                     const RecordChange& change) {
    const long count = RecordCountForLength(length);
    const long long recordBytes = static_cast<long long>(count) * kTestRecordSize;
    std::vector<unsigned char> buffer(static_cast<std::size_t>(std::min(count, kChunkRecords)) *
                                      kTestRecordSize);
    for (long long offset = 0; offset < recordBytes;) {
        const std::size_t size = static_cast<std::size_t>(
            std::min<long long>(recordBytes - offset, static_cast<long long>(buffer.size())));
        if (IoStatus st = CopyPart(test, copy, offset, size, buffer, change); !st) return st;
        offset += static_cast<long long>(size);
    }
    if (length <= recordBytes) return IoStatus::Success();
    std::vector<unsigned char> rest(static_cast<std::size_t>(length - recordBytes));
    return CopyPart(test, copy, recordBytes, rest.size(), rest, nullptr);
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

// The pass both operations share. The test is opened for writing first, so that a
// test that may not be changed is refused before anything is made.
IoStatus RewriteTestFile(const std::string& path, const RecordChange& change) {
    detail::Fd test;
    struct stat info {};
    IoStatus st = test.Open(path, O_RDWR);
    if (st) st = test.Examine(&info);
    if (st) st = CheckConvertible(path, info);
    detail::Fd folder;
    if (st) st = folder.OpenFolder(FolderOf(path));
    if (!st) return st;

    NewFile copy(path);
    st = copy.Create(info);
    if (st) st = CopyRecords(test, copy.fd(), static_cast<long long>(info.st_size), change);
    if (st) st = test.Close();
    if (st) st = copy.Replace(path);
    if (!st) return st;

    // The test now holds the new records; what remains is to make the rename last.
    st = folder.Sync();
    return st ? folder.Close() : st;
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
    return RewriteTestFile(path, [&](long r, unsigned char* bytes) {
        ConvertRecord(bytes, r, direction, source);
        if (r != 1 || !finishHeader) return;
        TestRecord header = DecodeRecord(bytes);
        finishHeader(header);
        const auto encoded = EncodeRecord(header);
        std::copy(encoded.begin(), encoded.end(), bytes);
    });
}

IoStatus RewriteTestFileUnchanged(const std::string& path) {
    return RewriteTestFile(path, nullptr);
}

namespace {

// Writes the bytes `write` puts into a new file in the folder of `path` and renames it
// over `path` (or, without `replace`, onto the free name only), flushing the file and
// then the folder.
IoStatus WriteThroughNewFile(const std::string& path, bool replace,
                             const std::function<IoStatus(detail::Fd&)>& write) {
    struct stat existing {};
    const bool exists = ::stat(path.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) return detail::NotRegularFailure(path);
    if (exists && !replace) return detail::OsFailure("Cannot create", path, EEXIST);
    if (exists && (existing.st_mode & 0222) == 0) return detail::OsFailure("Cannot replace", path, EACCES);
    detail::Fd folder;
    if (IoStatus st = folder.OpenFolder(FolderOf(path)); !st) return st;

    struct stat fresh {};
    fresh.st_uid = ::geteuid();
    fresh.st_gid = ::getegid();
    fresh.st_mode = 0666 & ~CurrentUmask();  // what any new file of the user's gets
    NewFile file(path);
    IoStatus st = file.Create(exists ? existing : fresh);
    if (st) st = write(file.fd());
    if (st) st = file.Replace(path, !replace);
    if (!st) return st;
    st = folder.Sync();
    return st ? folder.Close() : st;
}

}  // namespace

IoStatus WriteWholeTestFile(const std::string& path, const std::vector<TestRecord>& records,
                           bool replace) {
    if (records.empty() || records.size() > static_cast<std::size_t>(kMaxTestRecords))
        return IoStatus::Failure("Cannot write " + path + ": a test holds 1 to " +
                                 std::to_string(kMaxTestRecords) + " records");
    return WriteThroughNewFile(path, replace, [&records](detail::Fd& fd) {
        IoStatus st;
        for (std::size_t i = 0; st && i < records.size(); ++i) {
            const auto bytes = EncodeRecord(records[i]);
            st = fd.WriteAt(bytes.data(), bytes.size(), static_cast<long long>(i * kTestRecordSize));
        }
        return st;
    });
}

IoStatus WriteWholeFile(const std::string& path, const std::string& bytes) {
    return WriteThroughNewFile(path, true, [&bytes](detail::Fd& fd) {
        return fd.WriteAt(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0);
    });
}

}  // namespace quorvel
