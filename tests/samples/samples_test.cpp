// The generated sample folder reads back with the core exactly as the programs will
// read it: tests, instructions files, pictures, sounds and help pages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "codepage.h"
#include "field_cipher.h"
#include "paths.h"
#include "test_record.h"

namespace {

using namespace quorvel;

// Namespace-scope constants in one file initialise in declaration order, so kTestsDir can build on
// kSampleDir, which comes from the SAMPLE_DIR macro.
const std::string kSampleDir = SAMPLE_DIR;
const std::string kTestsDir = JoinPath(kSampleDir, "tests");

// A failed read records a non-fatal failure with the reader's message, and the test goes on with
// whatever string came back, so later checks report their own mismatches.
std::string ReadFile(const std::string& path) {
    std::string bytes;
    const IoStatus status = ReadWholeFile(path, &bytes);
    EXPECT_TRUE(status.ok) << status.message;
    return bytes;
}

// Reads four bytes as a little-endian unsigned value: the bytes 0x36 0x00 0x00 0x00 give 54. Each
// byte goes through unsigned char first so that high bytes do not sign-extend. The caller must
// make sure that at + 3 is inside the string.
std::uint32_t U32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Reads two bytes as a little-endian value in the same way: 0x18 0x00 gives 24. The caller casts
// the result to int16_t wherever a signed sample is needed.
std::uint16_t U16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// What each sample test is meant to be.
struct ExpectedTest {
    std::string name;
    int questions;
    std::string owner;     // UTF-8
    std::string password;  // UTF-8
    std::string options;   // eleven flags and the seconds, as the header stores them
    std::string questionsToAsk;
    std::string passingScore;
    std::string correctFeedback;
    std::string incorrectFeedback;
    std::int16_t shuffleAnswers;
};

// Google Test calls this to print a parameter in failure messages and test listings, so a failing
// case shows only the test's name rather than a dump of every field.
void PrintTo(const ExpectedTest& t, std::ostream* os) { *os << t.name; }

// A function-local static is built on its first call, so the list is ready when the parameterised
// suite reads it during registration. Every file check below is driven from these two entries.
const std::vector<ExpectedTest>& ExpectedTests() {
    static const std::vector<ExpectedTest> tests = {
        {"World Capitals", 10, "Geography Department", "atlas", "00011111100" "30", "10",
         " 75", "1000", "1110", 1},
        {"Science Basics", 8, "Amélie Durand", "Photon7", "10000101111" "60", "8", " 70",
         "1001", "1111", 0},
    };
    return tests;
}

// A test named "World Capitals" maps to "World Capitals.tst" inside the tests folder.
std::string TestPath(const std::string& name) { return JoinPath(kTestsDir, name + ".tst"); }

// Records are numbered from 1, and record 1 is the header. A failed read is reported and still
// pushes a value-initialised record, so the returned size always equals the count.
std::vector<TestRecord> ReadAllRecords(const std::string& path) {
    long count = 0;
    const IoStatus counted = CountTestRecords(path, &count);
    EXPECT_TRUE(counted.ok) << counted.message;
    std::vector<TestRecord> records;
    for (long r = 1; r <= count; ++r) {
        TestRecord record{};
        const IoStatus read = ReadTestRecord(path, r, &record);
        EXPECT_TRUE(read.ok) << read.message;
        records.push_back(record);
    }
    return records;
}

// The tests folder holds exactly the sample tests listed above.
TEST(SampleFolder, HoldsTheSampleTests) {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(kTestsDir))
        if (entry.path().extension() == ".tst") found.insert(entry.path().stem().string());
    std::set<std::string> expected;
    for (const ExpectedTest& t : ExpectedTests()) expected.insert(t.name);
    EXPECT_EQ(found, expected);
}

class SampleTestFile : public ::testing::TestWithParam<ExpectedTest> {};

// The file must hold nothing but whole records: one header plus one per question. With 10
// questions that means 11 records.
TEST_P(SampleTestFile, IsWholeRecordsWithOneHeaderAndItsQuestions) {
    const ExpectedTest& t = GetParam();
    std::string bytes = ReadFile(TestPath(t.name));
    EXPECT_EQ(bytes.size() % kTestRecordSize, 0u);
    EXPECT_EQ(bytes.size(), (t.questions + 1) * kTestRecordSize);
}

TEST_P(SampleTestFile, HeaderHoldsTheSavedProperties) {
    const ExpectedTest& t = GetParam();
    const std::string path = TestPath(t.name);
    TestRecord h{};
    ASSERT_TRUE(ReadTestRecord(path, 1, &h).ok);

    // Stored fields are padded on the right, so every text comparison trims them first.
    EXPECT_EQ(TrimRight(FieldText(h.Options)), t.options);
    EXPECT_EQ(TrimRight(FieldText(h.VersionMark)), kVersionMark);
    EXPECT_EQ(TrimRight(FieldText(header::QuestionsToAsk(h))), t.questionsToAsk);
    EXPECT_EQ(TrimRight(FieldText(header::PassingScore(h))), t.passingScore);
    EXPECT_EQ(TrimRight(FieldText(header::CorrectFeedback(h))), t.correctFeedback);
    EXPECT_EQ(TrimRight(FieldText(header::IncorrectFeedback(h))), t.incorrectFeedback);
    EXPECT_EQ(h.ShuffleAnswers, t.shuffleAnswers);
    // The seconds follow the eleven flag characters, so substr(11) of "00011111100" "30" gives
    // "30", and SecondsPerQuestion must then return 30.
    EXPECT_EQ(SecondsPerQuestion(h), std::stoi(t.options.substr(11)));

    // Owner and password: enciphered exactly when option 10 says so, and they decipher
    // to what the author typed.
    const bool encrypted = OptionOn(h, kEncrypt);
    for (const auto& [field, plain] :
         {std::pair{FieldText(header::Owner(h)), t.owner},
          std::pair{FieldText(header::Password(h)), t.password}}) {
        // An enciphered value must start with a marker in 201..209, and a plain value must not,
        // matching the encrypt option in each case.
        const unsigned char marker = static_cast<unsigned char>(field[0]);
        EXPECT_EQ(marker >= 201 && marker <= 209, encrypted) << int(marker);
        // Decipher the right-trimmed bytes, trim the plain text, then convert from Windows-1252 to
        // UTF-8 so that stored text such as "Amélie" equals the UTF-8 expectation.
        EXPECT_EQ(Cp1252ToUtf8(Trim(DecryptField(TrimRight(field), encrypted))), plain);
    }

    // The presenter looks for the file part of InstructionsFile in its tests folder.
    const std::string instructions = Trim(FieldText(header::InstructionsFile(h)));
    // Only the file part of the stored path is checked and looked up, so the header may name any
    // folder.
    EXPECT_EQ(FileNameOf(instructions), t.name + ".txt");
    EXPECT_TRUE(FileExists(JoinPath(kTestsDir, FileNameOf(instructions))));
}

TEST_P(SampleTestFile, EveryQuestionIsWellFormedAndAnswerable) {
    const ExpectedTest& t = GetParam();
    const std::vector<TestRecord> records = ReadAllRecords(TestPath(t.name));
    ASSERT_EQ(records.size(), static_cast<std::size_t>(t.questions + 1));
    const bool encrypted = OptionOn(records[0], kEncrypt);
    // Turns a stored field into comparable plain text: right-trim, decipher when the header's
    // option says so, then trim both ends.
    auto plain = [&](const std::string& field) {
        return Trim(DecryptField(TrimRight(field), encrypted));
    };

    for (std::size_t n = 1; n < records.size(); ++n) {
        SCOPED_TRACE(t.name + " question " + std::to_string(n));
        const TestRecord& q = records[n];
        // Each question carries its own position in the file, counting from 1 after the header.
        EXPECT_EQ(q.Number, static_cast<std::int16_t>(n));

        const std::vector<std::string> stored = {
            FieldText(q.Question), FieldText(q.Kind),    FieldText(q.Choice1),
            FieldText(q.Choice2),  FieldText(q.Choice3), FieldText(q.Choice4),
            FieldText(q.Choice5),  FieldText(q.Answer),  FieldText(q.Explanation)};
        for (const std::string& field : stored) {
            // Blank fields and fields starting with NUL carry no marker, so they are skipped.
            if (Trim(field).empty() || field[0] == '\0') continue;
            const unsigned char first = static_cast<unsigned char>(field[0]);
            // Enciphered values start with their shift marker; plain ones never do.
            EXPECT_EQ(first >= 201 && first <= 209, encrypted) << int(first);
        }

        EXPECT_FALSE(plain(FieldText(q.Question)).empty());
        EXPECT_FALSE(plain(FieldText(q.Explanation)).empty());

        // The kind as the presenter sees it (the enciphered words come back cut).
        const std::string kind = DecryptField(TrimRight(FieldText(q.Kind)), encrypted);
        const std::vector<std::string> choices = {
            plain(FieldText(q.Choice1)), plain(FieldText(q.Choice2)), plain(FieldText(q.Choice3)),
            plain(FieldText(q.Choice4)), plain(FieldText(q.Choice5))};
        const std::string answer = ToUpperAscii(plain(FieldText(q.Answer)));
        std::vector<std::string> upper;
        for (const std::string& c : choices) upper.push_back(ToUpperAscii(c));

        if (kind.rfind("TRUE", 0) == 0) {
            // The choices are compared case-sensitively, while the answer is compared after
            // upper-casing.
            EXPECT_EQ(choices[0], "TRUE");
            EXPECT_EQ(choices[1], "FALSE");
            EXPECT_TRUE(answer == "TRUE" || answer == "FALSE") << answer;
            EXPECT_TRUE(choices[2].empty() && choices[3].empty() && choices[4].empty());
        } else if (kind.rfind("TYPED", 0) == 0) {
            EXPECT_FALSE(choices[0].empty());
            // A typed answer must equal its single stored choice, ignoring ASCII case.
            EXPECT_EQ(answer, upper[0]);
            // The answer checker compares the whole value with "TYPED".
            EXPECT_EQ(ToUpperAscii(TrimRight(kind)), "TYPED");
            EXPECT_TRUE(choices[1].empty() && choices[2].empty() && choices[3].empty() &&
                        choices[4].empty());
        } else if (kind.rfind("MULT", 0) == 0) {
            EXPECT_FALSE(choices[0].empty());
            EXPECT_FALSE(choices[1].empty());
            // The upper-cased answer must match some choice. The next check also demands an
            // exact-case match with one of them.
            EXPECT_NE(std::find(upper.begin(), upper.end(), answer), upper.end()) << answer;
            // The editor marks the correct choice by an exact match.
            EXPECT_NE(std::find(choices.begin(), choices.end(), plain(FieldText(q.Answer))),
                      choices.end());
        } else {
            ADD_FAILURE() << "unrecognised kind \"" << kind << "\"";
        }
    }
}

TEST_P(SampleTestFile, InstructionsFileIsCrLfText) {
    const ExpectedTest& t = GetParam();
    const std::string text = ReadFile(JoinPath(kTestsDir, t.name + ".txt"));
    // Requiring more than 200 bytes also guarantees that taking the last two characters is in
    // range.
    ASSERT_GT(text.size(), 200u);
    EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
    // Every LF must follow a CR and every CR must precede an LF, so mixed or bare line endings
    // fail at their exact offset.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') {
            EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
        }
        if (text[i] == '\r') {
            EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
        }
    }
    EXPECT_NE(text.find("INSTRUCTIONS\r\n"), std::string::npos);
    EXPECT_NE(text.find(t.name), std::string::npos);
}

// Google Test parameter names may only hold letters, digits and underscores, so the spaces are
// removed: "World Capitals" becomes "WorldCapitals".
INSTANTIATE_TEST_SUITE_P(Samples, SampleTestFile, ::testing::ValuesIn(ExpectedTests()),
                         [](const ::testing::TestParamInfo<ExpectedTest>& info) {
                             std::string name = info.param.name;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// Together the samples show all three kinds, encrypted and plain, and a multiple-choice
// question with empty trailing choices.
TEST(SampleFolder, SamplesCoverEveryKindAndBothStorageForms) {
    std::set<std::string> kinds;
    bool sawEncrypted = false, sawPlain = false, sawShortMultiple = false;
    for (const ExpectedTest& t : ExpectedTests()) {
        const std::vector<TestRecord> records = ReadAllRecords(TestPath(t.name));
        ASSERT_FALSE(records.empty());
        const bool encrypted = OptionOn(records[0], kEncrypt);
        (encrypted ? sawEncrypted : sawPlain) = true;
        for (std::size_t n = 1; n < records.size(); ++n) {
            const std::string kind = DecryptField(TrimRight(FieldText(records[n].Kind)), encrypted);
            // Only the first four characters are kept, so "TYPED" is stored as "TYPE", and that is
            // why the expected set below holds "TYPE".
            kinds.insert(kind.substr(0, 4));
            // A multiple-choice question whose fifth choice deciphers to blank shows that short
            // choice lists are stored correctly.
            if (kind.rfind("MULT", 0) == 0 &&
                Trim(DecryptField(TrimRight(FieldText(records[n].Choice5)), encrypted)).empty())
                sawShortMultiple = true;
        }
    }
    EXPECT_EQ(kinds, (std::set<std::string>{"MULT", "TRUE", "TYPE"}));
    EXPECT_TRUE(sawEncrypted);
    EXPECT_TRUE(sawPlain);
    EXPECT_TRUE(sawShortMultiple);
}

// ---- Pictures and sounds --------------------------------------------------------

class SampleBitmap : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleBitmap, Is24BitUncompressedWithPaddedRows) {
    const std::string b = ReadFile(JoinPath(kTestsDir, GetParam()));
    ASSERT_GE(b.size(), 54u);
    EXPECT_EQ(b.substr(0, 2), "BM");
    // The size field at offset 2 must equal the real file length.
    EXPECT_EQ(U32(b, 2), b.size());
    // The pixel data starts at this offset.
    const std::uint32_t offset = U32(b, 10);
    EXPECT_EQ(U32(b, 14), 40u);  // BITMAPINFOHEADER
    const auto width = static_cast<std::int32_t>(U32(b, 18));
    const auto height = static_cast<std::int32_t>(U32(b, 22));
    EXPECT_GT(width, 0);
    EXPECT_GT(height, 0);  // bottom-up
    EXPECT_EQ(U16(b, 26), 1);
    EXPECT_EQ(U16(b, 28), 24);
    EXPECT_EQ(U32(b, 30), 0u);  // BI_RGB
    // Rows are padded to a multiple of 4 bytes: a width of 101 needs 303 bytes, and (303 + 3) / 4
    // * 4 gives 304.
    const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // No bytes may follow the last row, and none may be missing.
    EXPECT_EQ(b.size(), offset + stride * static_cast<std::size_t>(height));
    // A picture, not a blank: more than a handful of distinct colours.
    std::set<std::uint32_t> colours;
    // Samples every 97th pixel (a step of 291 bytes), padding each 3-byte pixel with a NUL so U32
    // can read it, and stops once 64 colours are found.
    for (std::size_t i = offset; i + 3 <= b.size() && colours.size() < 64; i += 3 * 97)
        colours.insert(U32(b.substr(i, 3) + '\0', 0));
    EXPECT_GE(colours.size(), 16u);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleBitmap,
                         ::testing::Values("World Capitals.bmp", "default.bmp"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // "World Capitals.bmp" has a space and a dot, so both names are
                             // mapped to fixed identifiers.
                             return info.param == "default.bmp" ? std::string("Default")
                                                                : std::string("WorldCapitals");
                         });

class SampleSound : public ::testing::TestWithParam<std::string> {};

TEST_P(SampleSound, IsAudible16BitMonoPcmWithoutClicks) {
    const std::string b = ReadFile(JoinPath(kTestsDir, GetParam()));
    ASSERT_GE(b.size(), 44u);
    EXPECT_EQ(b.substr(0, 4), "RIFF");
    // The RIFF size counts everything after its own id and size field, so it is the file length
    // minus 8.
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(b.substr(8, 4), "WAVE");
    EXPECT_EQ(b.substr(12, 4), "fmt ");
    EXPECT_EQ(U32(b, 16), 16u);
    EXPECT_EQ(U16(b, 20), 1);  // PCM
    EXPECT_EQ(U16(b, 22), 1);  // mono
    EXPECT_EQ(U32(b, 24), 22050u);
    // The byte rate is 22050 samples per second × 1 channel × 2 bytes, which gives 44100, and the
    // block align below is 2.
    EXPECT_EQ(U32(b, 28), 44100u);
    EXPECT_EQ(U16(b, 32), 2);
    EXPECT_EQ(U16(b, 34), 16);
    EXPECT_EQ(b.substr(36, 4), "data");
    const std::uint32_t dataBytes = U32(b, 40);
    // The data chunk must end the file exactly, with no chunks after it.
    ASSERT_EQ(b.size(), 44u + dataBytes);
    ASSERT_GT(dataBytes, 0u);

    const std::size_t n = dataBytes / 2;
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(U16(b, 44 + 2 * i)))));
    EXPECT_GT(peak, 3000);   // clearly audible
    EXPECT_LT(peak, 32767);  // not clipped
    // Faded in and out: silent at both ends.
    EXPECT_EQ(static_cast<std::int16_t>(U16(b, 44)), 0);
    // The final sample of the n samples must be within 50 of silence.
    EXPECT_LT(std::abs(static_cast<int>(static_cast<std::int16_t>(U16(b, 44 + 2 * (n - 1))))), 50);
    // Short cues, as the presenter plays one per answer.
    EXPECT_LT(n, 22050u);
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleSound,
                         ::testing::Values("Correct.wav", "wrong.wav", "NewQuestion.wav"),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // Strips the four-character ".wav" extension, so "Correct.wav"
                             // becomes "Correct".
                             return info.param.substr(0, info.param.size() - 4);
                         });

// ---- Help pages -----------------------------------------------------------------

TEST(SampleFolder, HelpPagesArePresent) {
    struct Page {
        const char* file;
        const char* mustMention;
    };
    // Each page must look like a whole HTML document with a title and must contain its required
    // text.
    for (const Page& page : {Page{"index.html", "Quorvel DOVETTO v2.01"},
                             Page{"index2.html", "Quorvel BUILDER v2.0"}}) {
        SCOPED_TRACE(page.file);
        const std::string html = ReadFile(JoinPath(JoinPath(kSampleDir, "help"), page.file));
        EXPECT_NE(html.find("<html"), std::string::npos);
        EXPECT_NE(html.find("</html>"), std::string::npos);
        EXPECT_NE(html.find("<title>"), std::string::npos);
        EXPECT_NE(html.find(page.mustMention), std::string::npos);
    }
}

}  // namespace
