// One fixed-length record of a test file (".tst") and the operations on test files.
//
// A test file is a sequence of 2514-byte records. Record 1 is the header with the
// test's settings; record n + 1 holds question n. Text fields are single-byte
// (Windows-1252) characters, left-aligned, space-padded and cut at their width.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io_status.h"

namespace quorvel {

constexpr std::size_t kTestRecordSize = 2514;

// In-memory form: the same fourteen fields, in the same order and widths, as on disk.
// A value-initialised record ({}) has every byte 0, like a record no writer has set.
struct TestRecord {
    std::int16_t Number = 0;
    char Question[500] = {};
    char Kind[10] = {};
    char Choice1[200] = {};
    char Choice2[200] = {};
    char Choice3[200] = {};
    char Choice4[200] = {};
    char Choice5[200] = {};
    char Answer[200] = {};
    char Explanation[500] = {};
    char Options[100] = {};
    char VersionMark[100] = {};
    char Spare[100] = {};
    std::int16_t ShuffleAnswers = 0;
};

// Disk offsets of the fields.
namespace offsets {
constexpr std::size_t Number = 0, Question = 2, Kind = 502, Choice1 = 512, Choice2 = 712,
                      Choice3 = 912, Choice4 = 1112, Choice5 = 1312, Answer = 1512,
                      Explanation = 1712, Options = 2212, VersionMark = 2312, Spare = 2412,
                      ShuffleAnswers = 2512;
}

// ---- Text fields -----------------------------------------------------------------

// Stores `value` at the start of the field: shorter values are padded with spaces,
// longer ones keep their first `width` bytes.
void StoreText(char* field, std::size_t width, std::string_view value);
template <std::size_t N>
void SetField(char (&field)[N], std::string_view value) { StoreText(field, N, value); }

// The whole field, all `N` bytes, padding (and zero bytes) included.
template <std::size_t N>
std::string FieldText(const char (&field)[N]) { return std::string(field, N); }

// Removes spaces (only byte 0x20) at the end / at both ends.
std::string TrimRight(std::string_view s);
std::string Trim(std::string_view s);
std::string ToUpperAscii(std::string_view s);

// A number written as text: leading spaces skipped, the digits up to the first
// non-digit; no digits gives 0. Values too large for 32 bits are clamped.
std::int32_t ReadNumber(std::string_view text);

// The space-led form: " 40", "-3".
std::string SpaceLed(long long value);

// ---- Header (record 1) -----------------------------------------------------------
// The header reuses the record's fields under other names.
namespace header {
inline auto& QuestionsToAsk(TestRecord& r) { return r.Kind; }
inline auto& Owner(TestRecord& r) { return r.Choice1; }
inline auto& Password(TestRecord& r) { return r.Choice2; }
inline auto& CorrectFeedback(TestRecord& r) { return r.Choice3; }
inline auto& IncorrectFeedback(TestRecord& r) { return r.Choice4; }
inline auto& PassingScore(TestRecord& r) { return r.Choice5; }
inline auto& InstructionsFile(TestRecord& r) { return r.Explanation; }
inline const auto& QuestionsToAsk(const TestRecord& r) { return r.Kind; }
inline const auto& Owner(const TestRecord& r) { return r.Choice1; }
inline const auto& Password(const TestRecord& r) { return r.Choice2; }
inline const auto& CorrectFeedback(const TestRecord& r) { return r.Choice3; }
inline const auto& IncorrectFeedback(const TestRecord& r) { return r.Choice4; }
inline const auto& PassingScore(const TestRecord& r) { return r.Choice5; }
inline const auto& InstructionsFile(const TestRecord& r) { return r.Explanation; }
}  // namespace header

// Positions (from 1) of the option flags in the header's `Options`.
enum Option : int {
    kDontShuffle = 1,
    kSameNumQs = 2,
    kNoIdReq = 3,
    kAllowPrint = 4,
    kAllowSelectNumQs = 5,
    kAllowExit = 6,
    kAllowViewRealTimeScore = 7,
    kAllowEndScore = 8,
    kShowInstructions = 9,
    kEncrypt = 10,
    kTimeLimit = 11,
};

// The character at position p (1..100) of `Options`; '\0' outside the field.
char OptionChar(const TestRecord& header, int p);
// True when position p holds exactly "1".
bool OptionOn(const TestRecord& header, int p);
// The four characters at positions 12..15 read as a number.
std::int32_t SecondsPerQuestion(const TestRecord& header);
// Eleven "1"/"0" flags in table order (flags[0] is option 1), then the seconds' digits.
std::string BuildOptions(const std::array<bool, 11>& flags, int secondsPerQuestion);

// "version 2.0", written by each save of the properties.
constexpr std::string_view kVersionMark = "version 2.0";

// ---- Byte form -------------------------------------------------------------------

// Little-endian 16-bit integers, text fields as stored.
std::array<unsigned char, kTestRecordSize> EncodeRecord(const TestRecord& record);
TestRecord DecodeRecord(const unsigned char* bytes);  // reads kTestRecordSize bytes

// ---- Test files ------------------------------------------------------------------
// Each operation opens the file, does its work and closes it. Reading never creates
// a file: a missing file is an error for the caller to report. A name that holds no
// regular file (a folder, a pipe, a device, a socket; a link to a regular file is one)
// is an error too ("Not a regular file"), found without waiting on it and without
// reading or writing it. A write that fails part way (the disk is full) leaves the
// file as it was.

// Record numbers are 16-bit: a test holds at most 32,767 questions, so 32,768 records
// (the header and the questions). Records past the last of these cannot be numbered; no
// program reads or writes them, whatever a file's length says.
constexpr long kMaxTestRecords = 32768;

// File length / 2514 rounded to the nearest whole number, an exact half to even. Any
// length, a sparse file of terabytes included, gives its count without overflow.
long RecordCountForLength(long long fileLength);
// The records of a test that can be used: `recordCount` (0 or more), at most
// kMaxTestRecords. The questions that can be asked, shown or printed are this - 1.
long UsableRecordCount(long recordCount);

// The true rounded record count, which may exceed kMaxTestRecords: the length as the
// format reads it. Callers that number, list or draw questions want the usable count.
IoStatus CountTestRecords(const std::string& path, long* count);
// The usable record count of the test at `path`: UsableRecordCount of the true count.
IoStatus CountUsableTestRecords(const std::string& path, long* count);
// Reads record r (1 to kMaxTestRecords; others are an error). A record wholly or partly
// past the end of the file reads as zero bytes there (a file of length 0 has an
// all-empty header).
IoStatus ReadTestRecord(const std::string& path, long r, TestRecord* record);
// Writes record r (1 to kMaxTestRecords) of an existing file; r = count + 1 appends.
//
// The record is written whole (a write the system takes only in part is continued) and
// its data flushed to the disk (fdatasync) before the write counts as done. When a
// write or the flush fails, the bytes it wrote over (read before writing) are written
// back, a file it made longer is cut back to its old length, and that is flushed in
// turn: the test is as it was, and the first failure (its error) is reported. When
// putting back fails too, the failure has restoreFailed set: the record may be torn.
// Once the record is on the disk, a failure to close the file is no failure: nothing
// of the record can be lost by it.
IoStatus WriteTestRecord(const std::string& path, long r, const TestRecord& record);
// Appends at record count + 1 of an existing file, as WriteTestRecord writes; a file
// that already holds kMaxTestRecords records or more is refused and stays as it was.
IoStatus AppendTestRecord(const std::string& path, const TestRecord& record);
// What both programs say of a test that cannot be opened: the first line of the
// message, the test's path on the second.
constexpr const char* kCannotOpenTest = "This test could not be opened.";
std::string CannotOpenTestMessage(const std::string& path);

// Creates (or empties) the file and writes `header` as its only record.
IoStatus CreateTestFile(const std::string& path, const TestRecord& header);

// How CreateTestFileIfEmpty ended.
enum class NewFileOutcome { Written, NotEmpty, CannotOpen, CannotWrite };
// Writes `header` as the only record of a new test file at `path` without ever
// emptying a file: a missing file is created, an existing empty one receives the
// header, and one that already holds bytes is left untouched (NotEmpty). A name that
// holds a pipe, a device or a socket is CannotWrite ("Not a regular file") and is not
// written. When the header cannot be written, a file this call created is removed
// again. `status` (optional) receives the failure, naming the path and the OS reason.
NewFileOutcome CreateTestFileIfEmpty(const std::string& path, const TestRecord& header,
                                     IoStatus* status = nullptr);

}  // namespace quorvel
