// The properties' rules without the view: what a header shows, and what a save
// writes into it.
#include <cstring>

#include <gtest/gtest.h>

#include "field_cipher.h"
#include "test_properties.h"
#include "test_record.h"

using namespace quorvel;

namespace {

// The expected instructions file is this path with ".tst" replaced by ".txt".
constexpr const char* kTestPath = "/tests/Algebra 1.tst";

// The header a new test starts with: owner and password plain, the feedback
// defaults, answers shuffled; Options and VersionMark empty.
TestRecord NewTestHeader() {
    // Value-initialized, so every field not set here, VersionMark included, holds only zero bytes.
    TestRecord h{};
    SetField(header::Owner(h), "Ms Rivera");
    SetField(header::Password(h), "secret");
    SetField(header::CorrectFeedback(h), "1000");
    SetField(header::IncorrectFeedback(h), "1110");
    h.ShuffleAnswers = 1;
    return h;
}

// A header saved by the properties, with the given Options.
TestRecord SavedHeader(const std::string& options) {
    // Carries a version mark, so the given Options are read back.
    TestRecord h = NewTestHeader();
    SetField(h.VersionMark, "version 2.0");
    SetField(h.Options, options);
    return h;
}

class PropertiesTest : public ::testing::Test {};

// Only owner, password and instructions are set on the expected values, so the feedback
// "1000"/"1110" and the shuffle value 1 must load as the PropertiesValues defaults.
TEST_F(PropertiesTest, ANewTestShowsTheDefaultsWithItsOwnerAndFeedback) {
    PropertiesValues expected;
    expected.owner = "Ms Rivera";
    expected.password = "secret";
    expected.instructionsFile = "/tests/Algebra 1.txt";
    EXPECT_EQ(PropertiesFromHeader(NewTestHeader(), kTestPath), expected);
    EXPECT_FALSE(HasVersionMark(NewTestHeader()));
}

TEST_F(PropertiesTest, OptionsAreReadOnlyBehindTheVersionMark) {
    struct Case {
        const char* mark;
        bool read;
    };
    // The cases pin the mark as a case-insensitive "ver" at the very start: "Ver" counts, while
    // "ve" or a leading blank does not.
    for (const Case& c : {Case{"version 2.0", true}, Case{"VERsion", true}, Case{"Ver", true},
                          Case{"ve", false}, Case{" version 2.0", false}, Case{"", false}}) {
        TestRecord h = NewTestHeader();
        SetField(h.VersionMark, c.mark);
        // Eleven flag characters, all '1', followed by 60 seconds.
        SetField(h.Options, "11111111111" "60");
        SetField(header::QuestionsToAsk(h), "12");
        const PropertiesValues v = PropertiesFromHeader(h, kTestPath);
        EXPECT_EQ(HasVersionMark(h), c.read) << c.mark;
        // Without the mark the stored Options and QuestionsToAsk are ignored: the print flag is on
        // only because it is on by default, and the counts fall back to 1 question and 30 seconds.
        EXPECT_EQ(v.flag(kDontShuffle), c.read) << c.mark;
        EXPECT_EQ(v.flag(kAllowPrint), true) << c.mark;  // on either way
        EXPECT_EQ(v.questionsToAsk, c.read ? 12 : 1) << c.mark;
        EXPECT_EQ(v.secondsPerQuestion, c.read ? 60 : 30) << c.mark;
    }
}

TEST_F(PropertiesTest, EachOptionPositionFillsItsOwnBox) {
    for (int p = kDontShuffle; p <= kTimeLimit; ++p) {
        std::string options(11, '0');
        // Option values count from 1, so option p is stored at character p - 1; "30" after the 11
        // flags is the seconds.
        options[static_cast<std::size_t>(p - 1)] = '1';
        const PropertiesValues v = PropertiesFromHeader(SavedHeader(options + "30"), kTestPath);
        for (int q = kDontShuffle; q <= kTimeLimit; ++q)
            EXPECT_EQ(v.flag(static_cast<Option>(q)), p == q) << "stored " << p << ", box " << q;
    }
}

TEST_F(PropertiesTest, NumbersOutsideTheBarsAreClampedAndBlankSecondsShowFive) {
    struct Case {
        const char* options;
        const char* questions;
        const char* passing;
        int seconds, shownQuestions, shownPassing;
    };
    // Seconds 9999 become 9000, and 2 or a blank becomes 5; questions 900 become 500; a passing
    // score of 250 becomes 100, but 49, -80 or a blank shows the default 75 rather than 50.
    const Case cases[] = {
        {"00011111000", "1", " 75", 5, 1, 75},          // blank seconds
        {"00011111000" "30", "20", " 50", 30, 20, 50},
        {"00011111000" "9000", "500", " 100", 9000, 500, 100},
        {"00011111000" "9999", "900", " 250", 9000, 500, 100},
        {"00011111000" "2", "", " 49", 5, 0, 75},
        {"00011111000" "abc", "abc", "", 5, 0, 75},     // no digits read as 0
        {"00011111000" "0060", " 7", "-80", 60, 7, 75},
    };
    for (const Case& c : cases) {
        TestRecord h = SavedHeader(c.options);
        SetField(header::QuestionsToAsk(h), c.questions);
        SetField(header::PassingScore(h), c.passing);
        const PropertiesValues v = PropertiesFromHeader(h, kTestPath);
        EXPECT_EQ(v.secondsPerQuestion, c.seconds) << c.options;
        EXPECT_EQ(v.questionsToAsk, c.shownQuestions) << c.questions;
        EXPECT_EQ(v.passingScore, c.shownPassing) << c.passing;
    }
}

TEST_F(PropertiesTest, AHeaderCutShortShowsWhatItHolds) {
    // Zero bytes stand where a short file ends: texts are shown up to them.
    TestRecord h{};
    // memcpy adds no blank padding, so each field ends in zero bytes right after its text.
    std::memcpy(header::Owner(h), "Ms Rivera", 9);
    std::memcpy(h.VersionMark, "version", 7);
    std::memcpy(h.Options, "0101", 4);
    std::memcpy(header::CorrectFeedback(h), "01", 2);
    const PropertiesValues v = PropertiesFromHeader(h, kTestPath);
    EXPECT_EQ(v.owner, "Ms Rivera");
    EXPECT_EQ(v.password, "");
    EXPECT_TRUE(v.flag(kSameNumQs));
    EXPECT_TRUE(v.flag(kAllowPrint));
    EXPECT_FALSE(v.flag(kAllowExit));
    // No seconds follow the four stored flags, so the lowest value, 5, is shown; the zero
    // QuestionsToAsk and ShuffleAnswers read as 0 and false.
    EXPECT_EQ(v.secondsPerQuestion, 5);
    EXPECT_EQ(v.questionsToAsk, 0);
    EXPECT_FALSE(v.shuffleAnswers);
    // Only the two stored feedback characters count, and the zero bytes after them read as off.
    EXPECT_EQ(v.correctFeedback, (std::array<bool, 4>{false, true, false, false}));
}

TEST_F(PropertiesTest, OwnerIsDecipheredOnlyWhenTheMarkedHeaderSaysEncrypted) {
    // A fixed random value gives the same shift on every run.
    const std::string enciphered = EncryptField("Ms Rivera", true, [] { return 0.5; });
    for (const bool marked : {true, false}) {
        TestRecord h = SavedHeader("00011111011" "30");
        if (!marked) SetField(h.VersionMark, "");
        SetField(header::Owner(h), enciphered);
        EXPECT_EQ(LoadsEncrypted(h), marked);
        // StoredEncrypted is true whether or not the header is marked, so whether the owner is
        // deciphered on load depends only on LoadsEncrypted, which needs the mark.
        EXPECT_TRUE(StoredEncrypted(h));
        EXPECT_EQ(PropertiesFromHeader(h, kTestPath).owner, marked ? "Ms Rivera" : enciphered);
    }
}

TEST_F(PropertiesTest, DefaultsAreWrittenInTheStoredForms) {
    TestRecord h = NewTestHeader();
    WritePropertiesInto(PropertiesFromHeader(h, kTestPath), &h);
    std::string options = "00011111000" "30";
    // Options is written padded with blanks to its 100 bytes.
    options.resize(100, ' ');
    EXPECT_EQ(FieldText(h.Options), options);
    EXPECT_EQ(TrimRight(FieldText(h.VersionMark)), "version 2.0");
    EXPECT_EQ(TrimRight(FieldText(header::QuestionsToAsk(h))), "1");
    // The passing score is stored with a leading blank, as " 75".
    EXPECT_EQ(TrimRight(FieldText(header::PassingScore(h))), " 75");
    EXPECT_EQ(TrimRight(FieldText(header::CorrectFeedback(h))), "1000");
    EXPECT_EQ(TrimRight(FieldText(header::IncorrectFeedback(h))), "1110");
    EXPECT_EQ(TrimRight(FieldText(header::InstructionsFile(h))), "/tests/Algebra 1.txt");
    EXPECT_EQ(h.ShuffleAnswers, 1);
}

TEST_F(PropertiesTest, WrittenValuesLoadBackUnchanged) {
    PropertiesValues v;
    // The byte 0xC9 must come back unchanged after writing and reading.
    v.owner = "Mr \xC9mile";  // a Windows-1252 letter
    v.password = "pa ss";
    v.shuffleAnswers = false;
    v.flags = {true, true, true, false, false, false, false, false, true, false, true};
    v.questionsToAsk = 12;
    v.secondsPerQuestion = 9000;
    v.passingScore = 100;
    v.correctFeedback = {false, true, true, true};
    v.incorrectFeedback = {false, false, false, true};
    v.instructionsFile = "/tests/Algebra 1.txt";
    TestRecord h{};
    // Starts at -1 so the check below shows that writing a false shuffle setting stores 0.
    h.ShuffleAnswers = -1;
    WritePropertiesInto(v, &h);
    EXPECT_EQ(h.ShuffleAnswers, 0);
    EXPECT_EQ(PropertiesFromHeader(h, kTestPath), v);

    // Encrypted: the owner and password go through the cipher and come back.
    v.setFlag(kEncrypt, true);
    // The same header is written again with encryption on; the stored owner changes, yet the
    // header still loads back equal to v.
    WritePropertiesInto(v, &h);
    EXPECT_NE(TrimRight(FieldText(header::Owner(h))), v.owner);
    EXPECT_EQ(PropertiesFromHeader(h, kTestPath), v);
}

TEST_F(PropertiesTest, EmptyBoxesKeepTheStoredOwnerPasswordAndInstructions) {
    TestRecord h = NewTestHeader();
    SetField(header::InstructionsFile(h), "C:\\old\\Algebra 1.txt");
    PropertiesValues v;
    // Blanks only, so the box counts as empty and the stored instructions file is kept, as are the
    // owner and password left empty in v.
    v.instructionsFile = "   ";
    WritePropertiesInto(v, &h);
    EXPECT_EQ(TrimRight(FieldText(header::Owner(h))), "Ms Rivera");
    EXPECT_EQ(TrimRight(FieldText(header::Password(h))), "secret");
    EXPECT_EQ(TrimRight(FieldText(header::InstructionsFile(h))), "C:\\old\\Algebra 1.txt");
}

TEST_F(PropertiesTest, TheNoIdentityOptionIsSavedAsLoaded) {
    for (const char* stored : {"00111111000" "30", "00011111000" "30"}) {
        TestRecord h = SavedHeader(stored);
        WritePropertiesInto(PropertiesFromHeader(h, kTestPath), &h);
        // Character 3 holds this option, and a load followed by a save must keep it, whether it
        // was '1' or '0'.
        EXPECT_EQ(OptionChar(h, kNoIdReq), stored[2]);
    }
}

}  // namespace
