// Test records: text fields, numbers written as text, the byte form and test files.
#include "test_record.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "file_io.h"

namespace quorvel {

// ---- Text fields -----------------------------------------------------------------

void StoreText(char* field, std::size_t width, std::string_view value) {
    // The copy takes the smaller of the field's width and the value's length; the rest of the
    // field is padded with spaces. For example, a width of 10 and "abc" gives "abc" followed by 7
    // spaces, while a value longer than the width keeps its first `width` bytes and gets no
    // padding. The `n > 0` guard means memcpy is never called for an empty value.
    const std::size_t n = std::min(width, value.size());
    if (n > 0) std::memcpy(field, value.data(), n);
    std::memset(field + n, ' ', width - n);
}

std::string TrimRight(std::string_view s) {
    // Only byte 0x20 is removed, so zero bytes are kept. A field that was never written (500 zero
    // bytes) stays 500 bytes long.
    std::size_t end = s.size();
    while (end > 0 && s[end - 1] == ' ') --end;
    return std::string(s.substr(0, end));
}

std::string Trim(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size() && s[begin] == ' ') ++begin;
    // Leading spaces are skipped, then the rest goes through TrimRight. A string of only spaces
    // gives an empty string.
    return TrimRight(s.substr(begin));
}

std::string ToUpperAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        // Only ASCII a-z changes. Windows-1252 letters above 0x7F are left as they are.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

std::int32_t ReadNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    constexpr long long kMax = std::numeric_limits<std::int32_t>::max();
    long long value = 0;
    // The loop stops at the first non-digit, so " 42x" gives 42. A minus sign also stops it: "-5"
    // gives 0.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The value is capped after every digit, so value * 10 + 9 always fits in long long. The
        // digits that follow keep it at the 32-bit maximum instead of wrapping.
        if (value > kMax) value = kMax;  // clamp, keep consuming digits
    }
    return static_cast<std::int32_t>(value);
}

std::string SpaceLed(long long value) {
    // std::to_string already puts "-" in front of a negative value, giving "-3". A value of 0 or
    // more gets a space in front instead, so 40 gives " 40".
    if (value < 0) return std::to_string(value);
    return " " + std::to_string(value);
}

// ---- Header options --------------------------------------------------------------

char OptionChar(const TestRecord& header, int p) {
    // sizeof Options is 100. A position outside 1..100 gives '\0', which OptionOn reads as off.
    if (p < 1 || p > static_cast<int>(sizeof header.Options)) return '\0';
    return header.Options[p - 1];
}

bool OptionOn(const TestRecord& header, int p) { return OptionChar(header, p) == '1'; }

std::int32_t SecondsPerQuestion(const TestRecord& header) {
    // Positions 12..15 are the bytes at indexes 11..14. Because ReadNumber stops at the first
    // non-digit, "30  " reads as 30 and four zero bytes read as 0.
    return ReadNumber(std::string_view(header.Options + 11, 4));
}

std::string BuildOptions(const std::array<bool, 11>& flags, int secondsPerQuestion) {
    std::string out;
    out.reserve(16);
    // For example, options 4 to 8 on and 30 seconds give "00011111000" then "30": the eleven flag
    // characters are always followed by the seconds' digits.
    for (bool on : flags) out += on ? '1' : '0';
    out += std::to_string(secondsPerQuestion);
    return out;
}

// ---- Byte form -------------------------------------------------------------------

namespace {

void PutInt16(unsigned char* at, std::int16_t value) {
    // The value is stored little-endian: -2 becomes 0xFFFE, stored as FE then FF.
    const auto u = static_cast<std::uint16_t>(value);
    at[0] = static_cast<unsigned char>(u & 0xFF);
    at[1] = static_cast<unsigned char>((u >> 8) & 0xFF);
}

std::int16_t GetInt16(const unsigned char* at) {
    // The two bytes are joined as an unsigned 16-bit value and then cast to signed, so FE FF reads
    // back as -2.
    const auto u = static_cast<std::uint16_t>(at[0] | (at[1] << 8));
    return static_cast<std::int16_t>(u);
}

// N is taken from the array's type, so every field is copied at its exact declared width, padding
// and zero bytes included.
template <std::size_t N>
void PutText(unsigned char* base, std::size_t offset, const char (&field)[N]) {
    std::memcpy(base + offset, field, N);
}

template <std::size_t N>
void GetText(const unsigned char* base, std::size_t offset, char (&field)[N]) {
    std::memcpy(field, base + offset, N);
}

}  // namespace

std::array<unsigned char, kTestRecordSize> EncodeRecord(const TestRecord& r) {
    // The buffer starts as all zeros. The fourteen fields fill it from offset 0 to 2514.
    std::array<unsigned char, kTestRecordSize> b{};
    unsigned char* p = b.data();
    PutInt16(p + offsets::Number, r.Number);
    PutText(p, offsets::Question, r.Question);
    PutText(p, offsets::Kind, r.Kind);
    PutText(p, offsets::Choice1, r.Choice1);
    PutText(p, offsets::Choice2, r.Choice2);
    PutText(p, offsets::Choice3, r.Choice3);
    PutText(p, offsets::Choice4, r.Choice4);
    PutText(p, offsets::Choice5, r.Choice5);
    PutText(p, offsets::Answer, r.Answer);
    PutText(p, offsets::Explanation, r.Explanation);
    PutText(p, offsets::Options, r.Options);
    PutText(p, offsets::VersionMark, r.VersionMark);
    PutText(p, offsets::Spare, r.Spare);
    PutInt16(p + offsets::ShuffleAnswers, r.ShuffleAnswers);
    return b;
}

// `p` must point to at least kTestRecordSize readable bytes.
TestRecord DecodeRecord(const unsigned char* p) {
    TestRecord r{};
    r.Number = GetInt16(p + offsets::Number);
    GetText(p, offsets::Question, r.Question);
    GetText(p, offsets::Kind, r.Kind);
    GetText(p, offsets::Choice1, r.Choice1);
    GetText(p, offsets::Choice2, r.Choice2);
    GetText(p, offsets::Choice3, r.Choice3);
    GetText(p, offsets::Choice4, r.Choice4);
    GetText(p, offsets::Choice5, r.Choice5);
    GetText(p, offsets::Answer, r.Answer);
    GetText(p, offsets::Explanation, r.Explanation);
    GetText(p, offsets::Options, r.Options);
    GetText(p, offsets::VersionMark, r.VersionMark);
    GetText(p, offsets::Spare, r.Spare);
    r.ShuffleAnswers = GetInt16(p + offsets::ShuffleAnswers);
    return r;
}

// ---- Test files ------------------------------------------------------------------

long RecordCountForLength(long long fileLength) {
    // For example, 5028 bytes are exactly 2 records.
    return detail::RoundedRecordCount(fileLength, static_cast<long long>(kTestRecordSize));
}

// A negative count becomes 0 and a count above 32768 becomes 32768.
long UsableRecordCount(long recordCount) { return std::clamp(recordCount, 0L, kMaxTestRecords); }

namespace {

// Record numbers beyond the format's range are refused before any offset is computed
// from them.
IoStatus CheckRecordNumber(const std::string& path, long r) {
    // The check runs before OffsetOf, so OffsetOf only ever sees r >= 1.
    if (r >= 1 && r <= kMaxTestRecords) return IoStatus::Success();
    return IoStatus::Failure("Invalid record number " + std::to_string(r) + " in " + path);
}

// Record 1 is at offset 0 and record 2 at offset 2514.
long long OffsetOf(long r) { return static_cast<long long>(r - 1) * kTestRecordSize; }

}  // namespace

IoStatus CountTestRecords(const std::string& path, long* count) {
    *count = 0;
    detail::Fd fd;
    if (IoStatus st = fd.Open(path, O_RDONLY); !st) return st;
    long long length = 0;
    if (IoStatus st = fd.Length(&length); !st) return st;
    *count = RecordCountForLength(length);
    return fd.Close();
}

IoStatus CountUsableTestRecords(const std::string& path, long* count) {
    IoStatus st = CountTestRecords(path, count);
    *count = UsableRecordCount(*count);
    return st;
}

IoStatus ReadTestRecord(const std::string& path, long r, TestRecord* record) {
    *record = TestRecord{};
    if (IoStatus st = CheckRecordNumber(path, r); !st) return st;
    detail::Fd fd;
    if (IoStatus st = fd.Open(path, O_RDONLY); !st) return st;
    // The buffer starts zeroed, so bytes past the end of the file stay 0.
    std::array<unsigned char, kTestRecordSize> bytes{};
    if (IoStatus st = fd.ReadAt(bytes.data(), bytes.size(), OffsetOf(r)); !st) return st;
    *record = DecodeRecord(bytes.data());
    return fd.Close();
}

namespace {

// The record's bytes at `offset`, flushed to the disk, or the file as it was. A close
// that fails after the flush loses nothing: the record is on the disk.
IoStatus WriteRecordDurably(detail::Fd& fd, const TestRecord& record, long long offset) {
    const auto bytes = EncodeRecord(record);
    if (IoStatus st = fd.WriteAtDurably(bytes.data(), bytes.size(), offset); !st) return st;
    (void)fd.Close();
    return IoStatus::Success();
}

}  // namespace

IoStatus WriteTestRecord(const std::string& path, long r, const TestRecord& record) {
    if (IoStatus st = CheckRecordNumber(path, r); !st) return st;
    detail::Fd fd;
    // O_RDWR without O_CREAT means a missing file is an error, not a new file.
    if (IoStatus st = fd.Open(path, O_RDWR); !st) return st;
    return WriteRecordDurably(fd, record, OffsetOf(r));
}

IoStatus AppendTestRecord(const std::string& path, const TestRecord& record) {
    detail::Fd fd;
    if (IoStatus st = fd.Open(path, O_RDWR); !st) return st;
    long long length = 0;
    if (IoStatus st = fd.Length(&length); !st) return st;
    const long count = RecordCountForLength(length);
    // For example, a file of 5028 bytes has a count of 2, so the new record is number 3 at offset
    // 5028. A file that already holds 32768 records is refused here before anything is written.
    if (IoStatus st = CheckRecordNumber(path, count + 1); !st) return st;
    return WriteRecordDurably(fd, record, OffsetOf(count + 1));
}

std::string CannotOpenTestMessage(const std::string& path) {
    return std::string(kCannotOpenTest) + "\n" + path;
}

IoStatus CreateTestFile(const std::string& path, const TestRecord& header) {
    detail::Fd fd;
    // O_TRUNC empties an existing file before the header is written.
    if (IoStatus st = fd.Open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644); !st) return st;
    const auto bytes = EncodeRecord(header);
    // A header written in part is cut off again: the file is left empty.
    if (IoStatus st = fd.WriteAtOrRestore(bytes.data(), bytes.size(), 0); !st) return st;
    return fd.Close();
}

namespace {

bool HoldsBytes(const std::string& path) {
    struct stat st {};
    // stat follows links. A folder or an empty file gives false, so the steps below handle it.
    return SysCalls().stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

}  // namespace

NewFileOutcome CreateTestFileIfEmpty(const std::string& path, const TestRecord& header,
                                     IoStatus* status) {
    IoStatus ignored;
    // The local `ignored` lets `result` always refer to valid storage when `status` is null.
    IoStatus& result = status ? *status : ignored;
    result = IoStatus::Success();
    // A taken name is recognised before opening, so that a test that may not be
    // written (read-only) is still reported as existing.
    if (HoldsBytes(path)) return NewFileOutcome::NotEmpty;
    detail::Fd fd;
    // Creating exclusively tells whether the file is this call's own new one.
    const bool created = fd.Open(path, O_WRONLY | O_CREAT | O_EXCL, 0644).ok;
    if (!created) {
        if (result = fd.Open(path, O_WRONLY); !result)
            return fd.NotRegular() ? NewFileOutcome::CannotWrite : NewFileOutcome::CannotOpen;
        long long length = 0;
        if (result = fd.Length(&length); !result) return NewFileOutcome::CannotOpen;
        if (length > 0) return NewFileOutcome::NotEmpty;  // filled since the first look
    }
    const auto bytes = EncodeRecord(header);
    // The close is also checked, so a failed close counts as a failed write.
    result = fd.WriteAt(bytes.data(), bytes.size(), 0);
    if (result) result = fd.Close();
    if (result) return NewFileOutcome::Written;
    // A file this call created is closed and unlinked. A file that was already there, and empty,
    // is truncated back to 0 bytes, first through the descriptor and then by name.
    if (created) {
        fd.Close();
        SysCalls().unlink(path.c_str());
    } else if (!fd.Truncate(0) && SysCalls().truncate(path.c_str(), 0) != 0) {
        // The file was empty before: it is left empty again, by name when the failed
        // close took the descriptor. Nothing more can be done; the failure is reported.
    }
    return NewFileOutcome::CannotWrite;
}

}  // namespace quorvel
