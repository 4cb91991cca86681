// The test file: record layout, text fields, numbers and flags, and file operations.
#include "test_record.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "field_cipher.h"
#include "paths.h"
#include "temp_folder.h"

namespace quorvel {
namespace {

using testing::RawBytes;
using testing::TempFolder;
using testing::WriteRawBytes;

// A record with a different value in every field, each shorter than its width.
TestRecord SampleRecord() {
    // Each text is shorter than its field, so every stored field ends in space padding that the
    // layout test can see. ShuffleAnswers -1 yields the two bytes 0xFF 0xFF at the end of the
    // record.
    TestRecord r{};
    // 0x1234 has two different bytes, so the stored order shows the byte order: little-endian
    // gives 0x34 and then 0x12.
    r.Number = 0x1234;
    SetField(r.Question, "What is 2 + 2?");
    SetField(r.Kind, "MULTIPLE");
    SetField(r.Choice1, "three");
    SetField(r.Choice2, "four");
    SetField(r.Choice3, "five");
    SetField(r.Choice4, "six");
    SetField(r.Choice5, "seven");
    SetField(r.Answer, "four");
    SetField(r.Explanation, "Count on your fingers.");
    // Positions 1 to 11 are the flags, and the even positions are on. Positions 12 to 15 hold
    // "300" and a pad space, which SecondsPerQuestion would read as 300.
    SetField(r.Options, "01010101010300");
    // The layout table expects "version 2.0" at this field, so the test relies on kVersionMark
    // being that text.
    SetField(r.VersionMark, kVersionMark);
    SetField(r.Spare, "spare");
    r.ShuffleAnswers = -1;
    return r;
}

// This is the expected place of one text field in the encoded record: its first byte, its width,
// and the value SampleRecord put there before padding.
struct TextFieldLayout {
    const char* name;
    std::size_t offset;
    std::size_t width;
    std::string value;
};

// The offsets start at 2, after the 16-bit Number. Each offset is the previous offset plus the
// previous width, for example Question 2 + 500 = 502 for Kind. Spare ends at 2412 + 100 = 2512,
// where the two ShuffleAnswers bytes begin, so a record is 2514 bytes.
std::vector<TextFieldLayout> SampleLayout() {
    return {
        {"Question", 2, 500, "What is 2 + 2?"},
        {"Kind", 502, 10, "MULTIPLE"},
        {"Choice1", 512, 200, "three"},
        {"Choice2", 712, 200, "four"},
        {"Choice3", 912, 200, "five"},
        {"Choice4", 1112, 200, "six"},
        {"Choice5", 1312, 200, "seven"},
        {"Answer", 1512, 200, "four"},
        {"Explanation", 1712, 500, "Count on your fingers."},
        {"Options", 2212, 100, "01010101010300"},
        {"VersionMark", 2312, 100, "version 2.0"},
        {"Spare", 2412, 100, "spare"},
    };
}

// FieldText returns the whole width of a field. The comparison therefore also checks padding
// spaces and zero bytes, and gtest names the field that differs.
void ExpectSameRecord(const TestRecord& a, const TestRecord& b) {
    EXPECT_EQ(a.Number, b.Number);
    EXPECT_EQ(FieldText(a.Question), FieldText(b.Question));
    EXPECT_EQ(FieldText(a.Kind), FieldText(b.Kind));
    EXPECT_EQ(FieldText(a.Choice1), FieldText(b.Choice1));
    EXPECT_EQ(FieldText(a.Choice2), FieldText(b.Choice2));
    EXPECT_EQ(FieldText(a.Choice3), FieldText(b.Choice3));
    EXPECT_EQ(FieldText(a.Choice4), FieldText(b.Choice4));
    EXPECT_EQ(FieldText(a.Choice5), FieldText(b.Choice5));
    EXPECT_EQ(FieldText(a.Answer), FieldText(b.Answer));
    EXPECT_EQ(FieldText(a.Explanation), FieldText(b.Explanation));
    EXPECT_EQ(FieldText(a.Options), FieldText(b.Options));
    EXPECT_EQ(FieldText(a.VersionMark), FieldText(b.VersionMark));
    EXPECT_EQ(FieldText(a.Spare), FieldText(b.Spare));
    EXPECT_EQ(a.ShuffleAnswers, b.ShuffleAnswers);
}

// ---- Layout ------------------------------------------------------------------------

TEST(TestRecordLayout, FieldsLieAtTheirOffsetsSpacePaddedWithLittleEndianIntegers) {
    TempFolder dir;
    const std::string path = dir / "layout.tst";
    ASSERT_TRUE(CreateTestFile(path, SampleRecord()));

    // The file is read back as raw bytes, without the record decoder, so the offsets are checked
    // against the disk format itself.
    const std::string raw = RawBytes(path);
    ASSERT_EQ(raw.size(), kTestRecordSize);
    EXPECT_EQ(static_cast<unsigned char>(raw[0]), 0x34);
    EXPECT_EQ(static_cast<unsigned char>(raw[1]), 0x12);
    for (const auto& f : SampleLayout()) {
        SCOPED_TRACE(f.name);
        const std::string stored = raw.substr(f.offset, f.width);
        // The expected text is the value padded with spaces to the field width. For example, Kind
        // is "MULTIPLE" (8 bytes) plus 2 spaces.
        EXPECT_EQ(stored, f.value + std::string(f.width - f.value.size(), ' '));
    }
    // -1 stored as a 16-bit two's-complement value, low byte first, at the last two bytes of the
    // record.
    EXPECT_EQ(static_cast<unsigned char>(raw[2512]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(raw[2513]), 0xFF);

    TestRecord back{};
    // Record numbers start at 1, and record 1 is the first 2514 bytes.
    ASSERT_TRUE(ReadTestRecord(path, 1, &back));
    ExpectSameRecord(back, SampleRecord());
    EXPECT_EQ(back.ShuffleAnswers, -1);  // read as "on" by callers: any value but 0
}

TEST(TestRecordLayout, EncodeAndDecodeAreInverseAndIndependentOfTheHostOrder) {
    TestRecord r = SampleRecord();
    // 258 = 0x0102, so the low byte 02 comes first.
    r.Number = 258;          // 02 01
    r.ShuffleAnswers = 1;    // 01 00
    const auto bytes = EncodeRecord(r);
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0x01);
    EXPECT_EQ(bytes[2512], 0x01);
    EXPECT_EQ(bytes[2513], 0x00);
    // Decoding the encoded bytes must give back every field unchanged.
    ExpectSameRecord(DecodeRecord(bytes.data()), r);

    // Every byte is zero except the Number. 0x8000 read as a signed 16-bit value is -32768, which
    // shows that the number is signed.
    std::array<unsigned char, kTestRecordSize> raw{};
    raw[0] = 0x00;
    raw[1] = 0x80;  // -32768
    EXPECT_EQ(DecodeRecord(raw.data()).Number, -32768);
}

TEST(TestRecordLayout, StoreTextPadsWithSpacesAndCutsAtTheWidth) {
    TestRecord r{};
    // "TRUE/FALSE" is exactly 10 bytes, so it fills Kind with no padding.
    SetField(r.Kind, "TRUE/FALSE");
    EXPECT_EQ(FieldText(r.Kind), "TRUE/FALSE");
    SetField(r.Kind, "TYPED");
    EXPECT_EQ(FieldText(r.Kind), "TYPED     ");
    // The 15-byte text is cut to its first 10 bytes, with no error.
    SetField(r.Kind, "MULTIPLE CHOICE");
    EXPECT_EQ(FieldText(r.Kind), "MULTIPLE C");
    // An empty text gives a field of ten spaces, not zeros.
    SetField(r.Kind, "");
    EXPECT_EQ(FieldText(r.Kind), std::string(10, ' '));
    // Bytes are stored as they are, a zero byte included.
    SetField(r.Kind, std::string("a\0b\xE9", 4));
    // The zero byte and the high byte 0xE9 are kept as they are, and then the six pad spaces
    // follow.
    EXPECT_EQ(FieldText(r.Kind), std::string("a\0b\xE9      ", 10));
    // The neighbours are untouched.
    EXPECT_EQ(FieldText(r.Question), std::string(500, '\0'));
    EXPECT_EQ(FieldText(r.Choice1), std::string(200, '\0'));
}

TEST(TestRecordLayout, AFieldNoWriterSetReadsAsEmptyZeroAndOff) {
    // Value-initialised, so every byte of every field is zero.
    const TestRecord r{};
    EXPECT_EQ(FieldText(r.Options), std::string(100, '\0'));
    for (bool active : {false, true}) {
        // An all-zero field decrypts to an empty string, with encryption on and off.
        EXPECT_EQ(DecryptField(FieldText(r.Choice1), active), "");
        EXPECT_EQ(DecryptField(FieldText(r.Kind), active), "");
    }
    // The header accessors name fields of the header record. A field starting with a zero byte
    // reads as 0, as the ReadNumber cases show.
    EXPECT_EQ(ReadNumber(FieldText(header::QuestionsToAsk(r))), 0);
    EXPECT_EQ(ReadNumber(FieldText(header::PassingScore(r))), 0);
    EXPECT_EQ(SecondsPerQuestion(r), 0);
    // The zero byte is not '1', so every flag position is off.
    for (int p = 1; p <= 11; ++p) EXPECT_FALSE(OptionOn(r, p)) << p;
    EXPECT_EQ(OptionChar(r, kDontShuffle), '\0');  // not "0": questions keep stored order
}

// ---- Text helpers, numbers and flags ---------------------------------------------------

TEST(TextHelpers, OnlyTheSpaceCountsAsPadding) {
    // Only trailing spaces are removed, and the leading spaces are kept.
    EXPECT_EQ(TrimRight("ab  "), "ab");
    EXPECT_EQ(TrimRight("  ab"), "  ab");
    EXPECT_EQ(Trim("  ab c  "), "ab c");
    EXPECT_EQ(Trim("    "), "");
    EXPECT_EQ(Trim(""), "");
    EXPECT_EQ(TrimRight("ab\t"), "ab\t");
    // The zero byte stays, because only the space counts as padding.
    EXPECT_EQ(TrimRight(std::string("ab\0 ", 4)), std::string("ab\0", 3));
    EXPECT_EQ(Trim("\tab "), "\tab");
    // Only ASCII a to z change. Digits, '/' and the byte 0xE9 pass through.
    EXPECT_EQ(ToUpperAscii("Multiple/true 1\xE9"), "MULTIPLE/TRUE 1\xE9");
}

// The cases show the rule. Leading spaces are skipped, and digits are read up to the first
// non-digit. A sign, a tab or a zero byte before the digits gives 0, and values above 2147483647
// are capped at that value.
TEST(TextHelpers, ReadNumberIsLenient) {
    const struct {
        std::string text;
        std::int32_t expected;
    } cases[] = {
        {"", 0},           {"   ", 0},        {"abc", 0},       {"42", 42},
        {"   42", 42},     {" 75  ", 75},     {"12ab", 12},     {"3 4", 3},
        {"-5", 0},         {"+5", 0},         {"\t5", 0},       {"007", 7},
        {"2147483647", 2147483647},           {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647}, {std::string("\0" "5", 2), 0},
    };
    // The text is printed in quotes, so a failing case shows its spaces.
    for (const auto& c : cases) EXPECT_EQ(ReadNumber(c.text), c.expected) << '"' << c.text << '"';
}

TEST(TextHelpers, SpaceLedNumbers) {
    // A non-negative number gets a leading space in place of a sign, while a negative number keeps
    // its '-'.
    EXPECT_EQ(SpaceLed(40), " 40");
    EXPECT_EQ(SpaceLed(0), " 0");
    EXPECT_EQ(SpaceLed(-3), "-3");
    EXPECT_EQ(SpaceLed(100), " 100");
}

TEST(HeaderOptions, FlagsAreOnOnlyForTheCharacterOne) {
    TestRecord h{};
    // The literal is split so that \x01 does not take in the following '1' as a hex digit.
    // Positions 1 to 6 are then '1', space, '0', 'x', byte 1 and '1'.
    SetField(h.Options, "1 0x\x01" "1");
    EXPECT_TRUE(OptionOn(h, 1));
    EXPECT_FALSE(OptionOn(h, 2));  // space
    EXPECT_FALSE(OptionOn(h, 3));  // "0"
    EXPECT_FALSE(OptionOn(h, 4));  // "x"
    EXPECT_FALSE(OptionOn(h, 5));  // control byte
    EXPECT_TRUE(OptionOn(h, 6));
    EXPECT_EQ(OptionChar(h, 2), ' ');
    // Options is 100 bytes, so positions 1 to 100 are valid. Position 0 and position 101 are out
    // of range and give '\0', while position 100 holds a pad space.
    EXPECT_EQ(OptionChar(h, 0), '\0');
    EXPECT_EQ(OptionChar(h, 101), '\0');
    EXPECT_EQ(OptionChar(h, 100), ' ');
    EXPECT_FALSE(OptionOn(h, -1));
}

// Positions 12 to 15 (1-based) are substr(11, 4) of the Options field.
TEST(HeaderOptions, SecondsPerQuestionReadsPositionsTwelveToFifteen) {
    const struct {
        std::string options;
        std::int32_t seconds;
    } cases[] = {
        {"00000000000", 0},           // nothing after the flags
        {"00000000000    ", 0},       // spaces
        {"0000000000030", 30},
        {"000000000009000", 9000},    // fills 12..15 exactly
        {"00000000000900099", 9000},  // position 16 is not part of it
        {"00000000000  45", 45},      // leading spaces skipped
        {"0000000000012x4", 12},
    };
    // The case "0000000000012x4" puts "12x4" at positions 12 to 15, and reading stops at 'x', so
    // the result is 12.
    for (const auto& c : cases) {
        TestRecord h{};
        // SetField pads with spaces, so any position past the case text reads as a space.
        SetField(h.Options, c.options);
        EXPECT_EQ(SecondsPerQuestion(h), c.seconds) << c.options;
    }
}

TEST(HeaderOptions, BuildOptionsWritesElevenFlagsThenTheSeconds) {
    std::array<bool, 11> flags{};
    flags[kAllowPrint - 1] = true;
    flags[kEncrypt - 1] = true;
    flags[kTimeLimit - 1] = true;
    // The three flags that are set come out as '1' at positions 4, 10 and 11. The seconds follow
    // in decimal, with no padding.
    EXPECT_EQ(BuildOptions(flags, 30), "00010000011" "30");
    EXPECT_EQ(BuildOptions({}, 9000), "00000000000" "9000");

    TestRecord h{};
    SetField(h.Options, BuildOptions(flags, 30));
    // The seconds are left-aligned, and SetField's padding fills positions 14 and 15.
    EXPECT_EQ(FieldText(h.Options).substr(11, 4), "30  ");
    EXPECT_EQ(SecondsPerQuestion(h), 30);
    for (int p = 1; p <= 11; ++p) EXPECT_EQ(OptionOn(h, p), flags[p - 1]) << p;
    // kDontShuffle was not set, so it reads '0'. In a record no writer set, it reads '\0' instead.
    EXPECT_EQ(OptionChar(h, kDontShuffle), '0');
}

// ---- Record count ----------------------------------------------------------------------

TEST(RecordCount, RoundsToNearestWithAnExactHalfToEven) {
    // The count is length / 2514 rounded to the nearest whole number, and half of a record is 1257
    // bytes. 1257 is exactly 0.5 and rounds to 0, R+1257 = 1.5 rounds to 2, 2R+1257 = 2.5 rounds
    // to 2, and 3R+1257 = 3.5 rounds to 4. A negative length gives 0.
    constexpr long long R = 2514;
    const struct {
        long long length;
        long count;
    } cases[] = {
        {0, 0},           {1, 0},           {1256, 0},        {1257, 0},
        {1258, 1},        {R, 1},           {R + 1257, 2},    {R + 1256, 1},
        {2 * R, 2},       {2 * R + 1257, 2}, {2 * R + 1258, 3}, {3 * R + 1257, 4},
        {3 * R + 1256, 3}, {-5, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(RecordCountForLength(c.length), c.count) << c.length;
}

// ---- Files ------------------------------------------------------------------------------

TEST(TestFile, ReadingAMissingFileIsAnErrorAndCreatesNothing) {
    TempFolder dir;
    const std::string path = dir / "missing.tst";
    long count = -1;
    TestRecord r = SampleRecord();

    // IoStatus tests false on failure, and its message names the path. The count is still set to
    // 0.
    const IoStatus counted = CountTestRecords(path, &count);
    EXPECT_FALSE(counted);
    EXPECT_NE(counted.message.find(path), std::string::npos) << counted.message;
    EXPECT_EQ(count, 0);

    const IoStatus read = ReadTestRecord(path, 1, &r);
    EXPECT_FALSE(read);
    EXPECT_NE(read.message.find(path), std::string::npos) << read.message;
    // r held SampleRecord before the call, and a failed read leaves it as a zero record.
    ExpectSameRecord(r, TestRecord{});

    // Writing and appending do not create a missing file; both fail.
    EXPECT_FALSE(WriteTestRecord(path, 1, SampleRecord()));
    EXPECT_FALSE(AppendTestRecord(path, SampleRecord()));
    EXPECT_FALSE(FileExists(path));
}

TEST(TestFile, CreateAppendWriteAndOverwrite) {
    TempFolder dir;
    const std::string path = dir / "Algebra.tst";
    TestRecord header{};
    // The header is record 1 and uses its own accessors for the shared fields.
    SetField(header::Owner(header), "Ms Peel");
    SetField(header::CorrectFeedback(header), "1000");
    header.ShuffleAnswers = 1;
    ASSERT_TRUE(CreateTestFile(path, header));
    long count = 0;
    ASSERT_TRUE(CountTestRecords(path, &count));
    EXPECT_EQ(count, 1);
    // A new file holds exactly the header record.
    EXPECT_EQ(RawBytes(path).size(), kTestRecordSize);

    TestRecord q1 = SampleRecord();
    q1.Number = 1;
    ASSERT_TRUE(AppendTestRecord(path, q1));
    TestRecord q2 = SampleRecord();
    q2.Number = 2;
    SetField(q2.Question, "Second?");
    // The count is 2 at this point, so record 3 is one past the end.
    ASSERT_TRUE(WriteTestRecord(path, 3, q2));  // record count + 1 appends
    ASSERT_TRUE(CountTestRecords(path, &count));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(RawBytes(path).size(), 3 * kTestRecordSize);

    TestRecord changed = q1;
    SetField(changed.Question, "Changed?");
    ASSERT_TRUE(WriteTestRecord(path, 2, changed));  // overwrites
    ASSERT_TRUE(CountTestRecords(path, &count));
    EXPECT_EQ(count, 3);

    TestRecord back{};
    ASSERT_TRUE(ReadTestRecord(path, 1, &back));
    // The header read back shows that the later writes left record 1 untouched.
    ExpectSameRecord(back, header);
    ASSERT_TRUE(ReadTestRecord(path, 2, &back));
    ExpectSameRecord(back, changed);
    ASSERT_TRUE(ReadTestRecord(path, 3, &back));
    ExpectSameRecord(back, q2);

    // Creating again empties the file.
    ASSERT_TRUE(CreateTestFile(path, header));
    // After the second create, the count shows a single record again.
    ASSERT_TRUE(CountTestRecords(path, &count));
    EXPECT_EQ(count, 1);
}

TEST(TestFile, RecordsPastTheEndReadAsZeroBytes) {
    TempFolder dir;
    const std::string empty = dir / "empty.tst";
    // In a zero-length file the count is 0, yet reading record 1 still succeeds and gives all
    // zeros.
    WriteRawBytes(empty, "");
    long count = -1;
    ASSERT_TRUE(CountTestRecords(empty, &count));
    EXPECT_EQ(count, 0);
    TestRecord r = SampleRecord();
    ASSERT_TRUE(ReadTestRecord(empty, 1, &r));
    // r held SampleRecord, so the match shows it was overwritten with zeros.
    ExpectSameRecord(r, TestRecord{});

    // One record and a trailing part of more than half a record: two records, the
    // second read as the bytes that are there followed by zeros.
    const std::string path = dir / "partial.tst";
    // 2514 + 1300 = 3814 bytes. 1300 is more than 1257, so the count rounds up to 2.
    const auto first = EncodeRecord(SampleRecord());
    std::string raw(first.begin(), first.end());
    raw += std::string(1300, 'x');
    WriteRawBytes(path, raw);
    ASSERT_TRUE(CountTestRecords(path, &count));
    EXPECT_EQ(count, 2);
    ASSERT_TRUE(ReadTestRecord(path, 2, &r));
    // Re-encoding shows the raw bytes of record 2: 1300 'x' bytes, then 1214 zero bytes.
    const auto bytes = EncodeRecord(r);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 1300), std::string(1300, 'x'));
    EXPECT_EQ(std::string(bytes.begin() + 1300, bytes.end()), std::string(kTestRecordSize - 1300, '\0'));

    // The next record is written after the partial one.
    ASSERT_TRUE(AppendTestRecord(path, SampleRecord()));
    // The append goes to record 3 at offset 2 × 2514, so the file grows to a whole three records.
    EXPECT_EQ(RawBytes(path).size(), 3 * kTestRecordSize);

    // A shorter trailing part is not counted; the next record is written over it.
    WriteRawBytes(path, std::string(first.begin(), first.end()) + std::string(1000, 'x'));
    ASSERT_TRUE(AppendTestRecord(path, SampleRecord()));
    EXPECT_EQ(RawBytes(path).size(), 2 * kTestRecordSize);
}

TEST(TestFile, WriteFailuresNameThePathAndTheReason) {
    TempFolder dir;

    const std::string inMissingFolder = dir / "no-such-folder/x.tst";
    const IoStatus created = CreateTestFile(inMissingFolder, TestRecord{});
    EXPECT_FALSE(created);
    EXPECT_NE(created.message.find(inMissingFolder), std::string::npos) << created.message;
    // The message also carries the system's text for the error, here "no such file".
    EXPECT_NE(created.message.find(std::strerror(ENOENT)), std::string::npos) << created.message;

    const std::string folder = dir / "folder.tst";
    // A folder with a test-file name makes the write, the count and the read all fail.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const IoStatus toFolder = WriteTestRecord(folder, 1, TestRecord{});
    EXPECT_FALSE(toFolder);
    EXPECT_NE(toFolder.message.find(folder), std::string::npos) << toFolder.message;
    long count = 0;
    EXPECT_FALSE(CountTestRecords(folder, &count));
    TestRecord r{};
    EXPECT_FALSE(ReadTestRecord(folder, 1, &r));

    const std::string existing = dir / "t.tst";
    ASSERT_TRUE(CreateTestFile(existing, TestRecord{}));
    // Record numbers are 1-based, so 0 is rejected for both writing and reading.
    EXPECT_FALSE(WriteTestRecord(existing, 0, TestRecord{}));
    EXPECT_FALSE(ReadTestRecord(existing, 0, &r));
}

}  // namespace
}  // namespace quorvel
