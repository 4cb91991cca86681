// Windows-1252 file text <-> UTF-8.
#include "codepage.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(Codepage, EveryByteRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = Cp1252ToUtf8(all);
    EXPECT_EQ(Utf8ToCp1252(utf8), all);
}

TEST(Codepage, BytesMapToTheirCharacters) {
    const struct {
        std::string byte;
        std::string utf8;
    } cases[] = {
        {"A", "A"},
        {"\x80", "\u20AC"},        // euro sign
        {"\x92", "\u2019"},        // right single quotation mark
        {"\x96", "\u2013"},        // en dash
        {"\x9F", "\u0178"},        // Y with diaeresis
        {"\xE9", "\u00E9"},        // e acute
        {"\xA0", "\u00A0"},
        {"\xFF", "\u00FF"},
        {"\x81", "\xC2\x81"},      // unassigned: the C1 control of the same value
        {"\x8D", "\xC2\x8D"},
        {"\x8F", "\xC2\x8F"},
        {"\x90", "\xC2\x90"},
        {"\x9D", "\xC2\x9D"},
        {std::string("\0", 1), std::string("\0", 1)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.byte), c.utf8);
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.byte);
    }
    EXPECT_EQ(Cp1252ToUtf8("Caf\xE9 \x93quoted\x94"), "Caf\u00E9 \u201Cquoted\u201D");
}

// Runs of ASCII are copied eight bytes at a time: a byte above 7F is converted wherever
// it stands among them, and what is appended follows what the text held.
TEST(Codepage, HighBytesAmongAsciiConvertWhereverTheyStand) {
    const std::string ascii = "abcdefghijklmnopqrstuvwxyz";
    for (int b = 0x80; b <= 0xFF; ++b) {
        for (std::size_t at = 0; at < ascii.size(); ++at) {
            std::string text = ascii;
            text[at] = static_cast<char>(b);
            const std::string expected =
                ascii.substr(0, at) + Cp1252ToUtf8(std::string(1, static_cast<char>(b))) + ascii.substr(at + 1);
            EXPECT_EQ(Cp1252ToUtf8(text), expected) << "byte " << b << " at " << at;
            std::string appended = "held ";
            AppendCp1252AsUtf8(&appended, text);
            EXPECT_EQ(appended, "held " + expected) << "byte " << b << " at " << at;
        }
    }
}

TEST(Codepage, CharactersOutsideTheCodePageAndInvalidBytesBecomeQuestionMarks) {
    const struct {
        std::string utf8;
        std::string bytes;
    } cases[] = {
        {"\u0410\u0411", "??"},                   // Cyrillic
        {"\u4E2D", "?"},                          // CJK
        {"\U0001F600", "?"},                      // outside the basic plane
        {"\xC2\x80", "?"},                        // a C1 control that 0x80 does not hold
        {"a\xFF" "b", "a?b"},                     // never valid in UTF-8
        {"\xE9t\xE9", "?t?"},                     // Windows-1252 bytes passed as UTF-8
        {"\xC3", "?"},                            // cut short at the end
        {"\xE2\x82", "??"},
        {"\xE2\x82" "a", "??a"},
        {"\x80" "x", "?x"},                       // stray continuation byte
        {"\xC0\xAF", "??"},                       // overlong form
        {"\xED\xA0\x80", "???"},                  // surrogate
        {"\xF4\x90\x80\x80", "????"},             // above U+10FFFF
        {"ok \u20AC5", "ok \x80" "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.bytes) << c.utf8;
}

}  // namespace
}  // namespace quorvel

TEST(Utf8Check, TakesShortestFormsUpToTheLastCodePointAndNoSurrogates) {
    const struct {
        const char* bytes;
        bool utf8;
    } cases[] = {
        {"plain", true},         {"caf\xC3\xA9", true},        {"\xF0\x9F\x98\x80", true},
        {"\xF4\x8F\xBF\xBF", true}, {"\xC0\x80", false},         {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false}, {"caf\xC3", false},
        {"caf\xE9", false},     {"\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(quorvel::IsUtf8(c.bytes), c.utf8) << c.bytes;
}
