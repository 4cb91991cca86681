// The field cipher: the stored form, cut values, the switch, and values that need care.
#include "field_cipher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "test_record.h"

namespace quorvel {
namespace {

// A source whose draws give shift s.
UnitRandom Shift(int s) {
    return [s] { return (s - 0.5) / 9.0; };
}
UnitRandom Constant(double r) {
    return [r] { return r; };
}

std::string Bytes(std::initializer_list<unsigned char> codes) { return std::string(codes.begin(), codes.end()); }

// What a reader gets back: the value stored in a field of `width` and deciphered.
std::string StoredAndDeciphered(const std::string& enciphered, std::size_t width) {
    std::string field(width, '\0');
    StoreText(field.data(), width, enciphered);
    return DecryptField(field, true);
}

// Restores the replaced random source after a test.
class ReplacedRandomSource : public ::testing::Test {
protected:
    void TearDown() override { SetCipherRandomSource({}); }
};

TEST(FieldCipher, WorkedExampleWithShiftsThreeAndNine) {
    EXPECT_EQ(EncryptField("abc", true, Shift(3)), Bytes({0xCB, 0x5E, 0x5F, 0x60, 0x5F, 0x60}));
    EXPECT_EQ(EncryptField("abc", true, Shift(9)), Bytes({0xD1, 0x58, 0x59, 0x5A, 0x59, 0x5A}));
    EXPECT_EQ(DecryptField(Bytes({0xCB, 0x5E, 0x5F, 0x60, 0x5F, 0x60}), true), "abc");
    EXPECT_EQ(DecryptField(Bytes({0xD1, 0x58, 0x59, 0x5A, 0x59, 0x5A}), true), "abc");
    // Trailing spaces are not enciphered; a padded field deciphers the same.
    EXPECT_EQ(EncryptField("abc     ", true, Shift(3)), EncryptField("abc", true, Shift(3)));
    EXPECT_EQ(StoredAndDeciphered(EncryptField("abc", true, Shift(3)), 200), "abc");
}

TEST(FieldCipher, TheShiftComesFromTheDrawAndStaysWithinOneToNine) {
    const struct {
        double r;
        unsigned char marker;
    } cases[] = {
        {0.0, 201},      {0.1111, 201},  {1.0 / 9.0, 202}, {0.5, 205},
        {0.9999, 209},   {1.0, 209},     {7.5, 209},       {-0.5, 201},
        {std::numeric_limits<double>::quiet_NaN(), 201},
    };
    for (const auto& c : cases) {
        const std::string v = EncryptField("Hello", true, Constant(c.r));
        ASSERT_EQ(v.size(), 8u) << c.r;
        EXPECT_EQ(static_cast<unsigned char>(v[0]), c.marker) << c.r;
        EXPECT_EQ(DecryptField(v, true), "Hello") << c.r;
    }
}

TEST(FieldCipher, OneCharacterRepeatsTheMarker) {
    for (int s = 1; s <= 9; ++s) {
        const unsigned char m = static_cast<unsigned char>(200 + s);
        const unsigned char x = static_cast<unsigned char>('x' - s);
        EXPECT_EQ(EncryptField("x", true, Shift(s)), Bytes({m, x, m, x})) << s;
        EXPECT_EQ(DecryptField(Bytes({m, x, m, x}), true), "x") << s;
    }
}

TEST(FieldCipher, KindWordsCutToTheirFieldComeBackAsTheirPrefixes) {
    const struct {
        const char* word;
        const char* readBack;
    } cases[] = {{"TRUE/FALSE", "TRUE/FA"}, {"MULTIPLE", "MULTIPL"}, {"TYPED", "TYPED"}};
    for (int s = 1; s <= 9; ++s) {
        for (const auto& c : cases) {
            TestRecord q{};
            SetField(q.Kind, EncryptField(c.word, true, Shift(s)));
            EXPECT_EQ(DecryptField(FieldText(q.Kind), true), c.readBack) << c.word << " shift " << s;
        }
    }
}

TEST(FieldCipher, ALongTextKeepsWidthMinusThreeCharacters) {
    const std::string text(200, 'q');
    EXPECT_EQ(StoredAndDeciphered(EncryptField(text, true, Shift(4)), 200), std::string(197, 'q'));
    const std::string fits(197, 'q');
    EXPECT_EQ(StoredAndDeciphered(EncryptField(fits, true, Shift(4)), 200), fits);
}

TEST(FieldCipher, SwitchedOffValuesPassUnchanged) {
    const std::string padded = "Ms Peel     ";
    EXPECT_EQ(EncryptField(padded, false, Shift(3)), padded);
    EXPECT_EQ(DecryptField(padded, false), padded);
    const std::string enciphered = EncryptField("abc", true, Shift(3));
    EXPECT_EQ(DecryptField(enciphered, false), enciphered);
}

TEST_F(ReplacedRandomSource, OnlyAnActiveCipherChangesTheTextAndItDrawsFromTheReplacedSource) {
    SetCipherRandomSource(Shift(3));
    EXPECT_EQ(EncryptField("abc  ", false), "abc  ");
    EXPECT_EQ(DecryptField("abc  ", false), "abc  ");
    EXPECT_EQ(EncryptField("abc", true), Bytes({0xCB, 0x5E, 0x5F, 0x60, 0x5F, 0x60}));
    EXPECT_EQ(DecryptField(Bytes({0xCB, 0x5E, 0x5F, 0x60, 0x5F, 0x60}), true), "abc");
}

TEST_F(ReplacedRandomSource, AnEmptySourceRestoresTheBuiltInGenerator) {
    SetCipherRandomSource(Shift(7));
    EXPECT_EQ(static_cast<unsigned char>(EncryptField("abc", true)[0]), 207);
    SetCipherRandomSource({});
    std::set<unsigned char> markers;
    for (int i = 0; i < 200; ++i) {
        const std::string v = EncryptField("Hello", true);
        markers.insert(static_cast<unsigned char>(v[0]));
        EXPECT_EQ(DecryptField(v, true), "Hello");
    }
    EXPECT_GT(markers.size(), 1u);  // copies of the same text differ
    EXPECT_GE(*markers.begin(), 201);
    EXPECT_LE(*markers.rbegin(), 209);
}

TEST(FieldCipher, BlankAndZeroLedValuesComeBackUnchangedAndDecipherEmpty) {
    const std::string cases[] = {"", "    ", std::string("\0abc", 4), std::string(10, '\0')};
    for (const std::string& v : cases) {
        for (bool active : {false, true}) {
            EXPECT_EQ(EncryptField(v, active, Shift(3)), v);
            EXPECT_EQ(DecryptField(v, active), "");
        }
    }
}

// ---- Values the plain algorithm would damage ------------------------------------

TEST(FieldCipherMends, ALastCharacterThatAShiftTurnsIntoASpaceIsNeverLost) {
    // Codes 33..41 become a space under one of the shifts; that shift is drawn again.
    for (unsigned char last = 33; last <= 41; ++last) {
        const std::string text = std::string("Wow") + static_cast<char>(last);
        for (int s = 1; s <= 9; ++s) {
            const std::string v = EncryptField(text, true, Shift(s));
            EXPECT_NE(v.back(), ' ') << text << " shift " << s;
            EXPECT_EQ(StoredAndDeciphered(v, 200), text) << text << " shift " << s;
        }
    }
    // "!!" with every draw giving shift 1: the source keeps failing, the value is still whole.
    int draws = 0;
    const std::string v = EncryptField("!!", true, [&draws] { ++draws; return 0.0; });
    EXPECT_EQ(StoredAndDeciphered(v, 10), "!!");
    EXPECT_LE(draws, 10000);
}

TEST(FieldCipherMends, ABadDrawIsReplacedByTheNextGoodOne) {
    int calls = 0;
    // First draw shift 1 (turns "!" into a space), then shift 5.
    const std::string v = EncryptField("Hi!", true, [&calls] { return calls++ == 0 ? 0.0 : 0.5; });
    EXPECT_EQ(static_cast<unsigned char>(v[0]), 205);
    EXPECT_EQ(calls, 2);
}

TEST(FieldCipherMends, ControlBytesAreDroppedAndLeadingSpacesKept) {
    const struct {
        std::string text;
        std::string readBack;
    } cases[] = {
        {std::string("a\x01" "b\x08" "c", 5), "abc"},
        {std::string("ab\0c", 4), "abc"},       // a zero byte after the first
        {"\x03\x04", ""},                        // nothing left
        {"x\x01  ", "x"},
        {"  indented", "  indented"},
        {"  two  ", "  two"},
        {"tab\there", "tab\there"},
        {"\t", "\t"},                            // lowest code 9: shift 9 is not used
    };
    for (const auto& c : cases) {
        for (int s = 1; s <= 9; ++s) {
            const std::string v = EncryptField(c.text, true, Shift(s));
            if (c.readBack.empty()) {
                EXPECT_EQ(v, "") << s;
                continue;
            }
            EXPECT_EQ(v.size(), c.readBack.size() + 3);
            for (char b : v) EXPECT_GE(static_cast<unsigned char>(b), 1) << c.readBack << " shift " << s;
            EXPECT_EQ(StoredAndDeciphered(v, 200), c.readBack) << s;
        }
    }
}

TEST(FieldCipherMends, RandomTextsRoundTripThroughAField) {
    std::mt19937 gen(20240611);
    std::uniform_int_distribution<int> code(9, 255), length(1, 197), leading(0, 3);
    for (int i = 0; i < 2000; ++i) {
        std::string text(static_cast<std::size_t>(leading(gen)), ' ');
        const int n = std::min(length(gen), 197 - static_cast<int>(text.size()));  // fits a field
        for (int k = 0; k < n; ++k) text += static_cast<char>(code(gen));
        if (Trim(text).empty()) continue;
        const std::string plain = TrimRight(text);

        const std::string v = EncryptField(text, true, [&gen] {
            return std::uniform_real_distribution<double>(0.0, 1.0)(gen);
        });
        ASSERT_EQ(v.size(), plain.size() + 3);
        const auto marker = static_cast<unsigned char>(v[0]);
        ASSERT_GE(marker, 201);
        ASSERT_LE(marker, 209);
        ASSERT_EQ(StoredAndDeciphered(v, 200), plain) << "case " << i;
        ASSERT_TRUE(IsWellEnciphered(v + "   ")) << "case " << i;
    }
}

TEST(FieldCipherCheck, OnlyWhatTheCipherWritesIsWellEnciphered) {
    const std::string good = EncryptField("Jupiter", true, [] { return 0.5; });
    struct Case {
        std::string stored;
        bool well;
    };
    const Case cases[] = {
        {good, true},
        {"", true},                                 // blank
        {std::string(10, ' '), true},               // padding only
        {std::string("\0abc", 4), true},            // never written
        {"Jupiter", false},                         // plain text
        {good.substr(0, good.size() - 1), false},   // a check character lost
        {good.substr(0, 3), false},                 // too short to hold a character
        {std::string(1, '\xD2') + good.substr(1), false},  // shift 10 is no shift
        {good.substr(0, 1) + '\x01' + good.substr(2), false},  // deciphers to a control code
    };
    for (const Case& c : cases) EXPECT_EQ(IsWellEnciphered(c.stored), c.well) << c.stored;
}

// ---- Deciphering never fails ---------------------------------------------------

TEST(FieldCipherDecrypt, ImpossibleStepsAreSkipped) {
    // Too short to remove the repeated pair: what can be removed is.
    EXPECT_EQ(DecryptField(Bytes({0xCB}), true), "");
    EXPECT_EQ(DecryptField(Bytes({0xCB, 0x5E}), true), "");
    EXPECT_EQ(DecryptField(Bytes({0xCB, 0x5E, 0x5F}), true), "");
    EXPECT_EQ(DecryptField(Bytes({0xCB, 0x5E, 0x5F, 0x60}), true), "a");
    // Codes pushed above 255 are left out (marker FF: shift 55).
    EXPECT_EQ(DecryptField(Bytes({0xFF, 0x10, 0xF0, 0x11, 0x12, 0x13, 0x14}), true), "HI");
    // A plain value read as enciphered gives meaningless text but no failure.
    EXPECT_NO_THROW(DecryptField("plain text", true));
}

// ---- Storing straight into a field ----------------------------------------------

// A source that walks through a fixed list of draws, bad ones for "!" endings included.
class Draws {
public:
    explicit Draws(std::size_t start) : next_(start) {}
    UnitRandom source() {
        return [this] { return kValues[next_++ % 5]; };
    }
    std::size_t used() const { return next_; }

private:
    static constexpr double kValues[5] = {0.0, 0.95, 0.5, 0.3, 0.12};
    std::size_t next_ = 0;
};

// DecryptField(stored) stored in a field of `width`.
std::string StoredDecipher(const std::string& stored, std::size_t width, bool active) {
    std::string field(width, '?');
    StoreText(field.data(), width, DecryptField(stored, active));
    return field;
}

// Enciphers `text` into a field both ways, with the same draws from `start` on, then
// deciphers the stored field both ways: from the field itself (in place), from its value
// without blanks and from its value led by one.
void ExpectSameStores(const std::string& text, std::size_t width, bool active, std::size_t start) {
    SCOPED_TRACE("[" + text + "] width " + std::to_string(width) + (active ? " on" : " off"));
    Draws fast(start), plain(start);
    std::string field(width, '?'), expected(width, '?');
    StoreEncrypted(field.data(), width, text, active, fast.source());
    StoreText(expected.data(), width, EncryptField(text, active, plain.source()));
    ASSERT_EQ(field, expected);
    ASSERT_EQ(fast.used(), plain.used());

    std::string inPlace = field;
    StoreDecrypted(inPlace.data(), width, inPlace, active);
    EXPECT_EQ(inPlace, StoredDecipher(field, width, active));
    for (const std::string& stored : {Trim(field), " " + field}) {
        std::string into(width, '?');
        StoreDecrypted(into.data(), width, stored, active);
        EXPECT_EQ(into, StoredDecipher(stored, width, active));
    }
}

TEST(FieldCipherStore, StoringIntoAFieldGivesTheSameBytesAndDrawsAsTheStringForms) {
    std::vector<std::string> texts = {
        "", "   ", std::string("\0abc", 4), "x", "ab", "abc", "TRUE/FALSE", "MULTIPLE", "Hi!",
        "!!", "  indented", std::string("a\x01" "b", 3), "tab\there", "\xF8\xFE\xFF top codes",
        std::string(600, 'L')};
    for (std::size_t n : {6u, 7u, 8u, 9u, 15u, 16u, 17u, 197u, 198u, 199u, 200u, 497u, 498u})
        texts.push_back(std::string(n - 1, 'm') + "z");
    for (std::size_t width : {10u, 200u, 500u, 600u}) {
        for (const std::string& text : texts) {
            for (bool active : {true, false}) {
                ExpectSameStores(text, width, active, 0);  // first draw: shift 1
                ExpectSameStores(text, width, active, 1);  // first draw: shift 9
            }
        }
    }
}

TEST(FieldCipherStore, ValuesNotMadeByTheCipherDecipherAsTheStringFormDoes) {
    const std::string values[] = {
        Bytes({0xCB}), Bytes({0xCB, 0x5E}), Bytes({0xCB, 0x5E, 0x5F}),
        Bytes({0xFF, 0x10, 0xF0, 0x11, 0x12, 0x13, 0x14}),  // codes pushed above 255 dropped
        "plain text read as enciphered",                    // shift below zero
        Bytes({0xD1, 0xF7, 0xF6, 0xF8, 0xF5, 0xF4, 0xF3, 0xF2, 0xF1, 0xF0, 0x20, 0x41}),
    };
    for (const std::string& v : values) {
        std::string field(200, '?');
        StoreDecrypted(field.data(), 200, v, true);
        EXPECT_EQ(field, StoredDecipher(v, 200, true)) << v;
    }
}

}  // namespace
}  // namespace quorvel
