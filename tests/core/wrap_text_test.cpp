// Wrapping texts into indented printout lines.
#include "wrap_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvel {
namespace {

// This is one expected printout line: the number of leading blanks and the text after them.
struct Line {
    int blanks;
    std::string content;
};

// Builds the text WrapText is expected to return: lines joined by CR LF, with no separator after
// the last line.
std::string Join(const std::vector<Line>& lines) {
    std::string out;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) out += "\r\n";
        out += std::string(static_cast<std::size_t>(lines[i].blanks), ' ') + lines[i].content;
    }
    return out;
}

// 43 characters with blanks at uneven places, so each width tried breaks at a different point.
const std::string kFox = "The quick brown fox jumps over the lazy dog";

struct WrapCase {
    const char* name;
    std::string text;
    std::int16_t width;
    std::int16_t indent;
    std::vector<Line> lines;
};

// The cases show a margin of 4 blanks on every line. A positive indent adds to every line, while a
// negative indent adds its size only to the lines after the first. The break comes at the first
// blank in the last ten places of the width (positions 11 to 20 here), and that blank is dropped.
TEST(WrapText, WorkedExamples) {
    const std::string alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::vector<WrapCase> cases = {
        {"fox", kFox, 20, 0, {{4, "The quick brown"}, {4, "fox jumps over"}, {4, "the lazy dog"}}},
        {"fox hanging", kFox, 20, -6, {{4, "The quick brown"}, {10, "fox jumps over"}, {10, "the lazy dog"}}},
        {"fox indented", kFox, 20, 2, {{6, "The quick brown"}, {6, "fox jumps over"}, {6, "the lazy dog"}}},
        {"no blank", alphabet, 20, 0, {{4, "abcdefghijklmnopqrst"}, {4, "uvwxyz0123456789"}}},
        {"blank at 11", "abcdefghij klmnopqrstuvwxyz", 20, 0, {{4, "abcdefghij"}, {4, "klmnopqrstuvwxyz"}}},
        {"short indented", "Short text", 20, 3, {{7, "Short text"}}},
        {"short hanging", "Short text", 20, -3, {{4, "Short text"}}},
        {"empty", "", 0, 0, {{4, ""}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapText(c.text, c.width, c.indent), Join(c.lines)) << c.name;
    }
}

TEST(WrapText, EdgesOfTheLine) {
    const std::vector<WrapCase> cases = {
        {"exactly width", std::string(20, 'x'), 20, 0, {{4, std::string(20, 'x')}}},
        {"width + 1", std::string(21, 'x'), 20, 0, {{4, std::string(20, 'x')}, {4, "x"}}},
        {"blank at width - 9", "abcdefghij" " " "klmnopqrstu", 20, 0, {{4, "abcdefghij"}, {4, "klmnopqrstu"}}},
        {"blank at width", std::string(19, 'a') + " " + "bcd", 20, 0, {{4, std::string(19, 'a')}, {4, "bcd"}}},
        {"blank before the last ten places is no break",
         "abc def" + std::string(20, 'g'), 20, 0, {{4, "abc def" + std::string(13, 'g')}, {4, std::string(7, 'g')}}},
        {"second blank opens the next line", "abcdefghijklmn  opqrstuvwxyz", 20, 0,
         {{4, "abcdefghijklmn"}, {4, " opqrstuvwxyz"}}},
        {"blanks at the end stay", "abc   ", 20, 0, {{4, "abc   "}}},
        {"line breaks are ordinary characters", "ab\r\ncd", 20, 0, {{4, "ab\r\ncd"}}},
        {"empty indented", "", 20, 5, {{9, ""}}},
        {"empty hanging", "", 20, -5, {{4, ""}}},
        {"hanging on one break", std::string(25, 'x'), 20, -2, {{4, std::string(20, 'x')}, {6, "xxxxx"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WrapText(c.text, c.width, c.indent), Join(c.lines)) << c.name;
    }
}

// A width of 0 gives the same result as 75, for every indent.
TEST(WrapText, WidthZeroIsSeventyFive) {
    std::string text;
    for (int i = 0; i < 40; ++i) text += "word" + std::to_string(i) + " ";
    for (std::int16_t indent : {0, 3, -3}) {
        EXPECT_EQ(WrapText(text, 0, indent), WrapText(text, 75, indent)) << indent;
    }
    // 75 characters fill exactly one line at the default width.
    EXPECT_EQ(WrapText(std::string(75, 'z'), 0, 0), "    " + std::string(75, 'z'));
}

TEST(WrapText, LongTextKeepsEveryCharacterButTheBreakingBlanks) {
    std::string text;
    // A blank comes at least every six characters, so every line has a blank in its last ten
    // places to break at.
    for (int i = 0; i < 120; ++i) text += (i % 7 == 3) ? "x " : "wordy ";
    const std::string wrapped = WrapText(text, 60, -4);
    std::string rebuilt;
    std::size_t start = 0;
    int lineNo = 0;
    while (true) {
        const std::size_t end = wrapped.find("\r\n", start);
        const std::string line = wrapped.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The first line has the 4-blank margin, and the later lines have 4 more from the hanging
        // indent of -4.
        const std::size_t lead = lineNo == 0 ? 4 : 8;
        ASSERT_EQ(line.substr(0, lead), std::string(lead, ' ')) << lineNo;
        const std::string content = line.substr(lead);
        EXPECT_LE(content.size(), 60u) << lineNo;
        if (end == std::string::npos) {
            rebuilt += content;
            break;
        }
        // Every line but the last has at least 50 characters, which shows the break falls within
        // the last ten places.
        EXPECT_GE(content.size(), 50u) << lineNo;
        rebuilt += content + " ";  // every break here is at a blank
        start = end + 2;
        ++lineNo;
    }
    EXPECT_GT(lineNo, 5);
    EXPECT_EQ(rebuilt, text);
}

TEST(WrapText, WidthsBelowTenAndNegativeWidthsEndAndLoseNothingButBlanks) {
    const std::string text = "ab cdefghijk lm n  op";
    // Below a width of ten, the case checks that the loop ends and drops only blanks.
    for (std::int16_t width : {1, 2, 5, 9, 10}) {
        const std::string wrapped = WrapText(text, width, 0);
        std::string letters;
        for (char c : wrapped) {
            if (c != ' ' && c != '\r' && c != '\n') letters += c;
        }
        EXPECT_EQ(letters, "abcdefghijklmnop") << width;
    }
    // Width 1 gives one character per line.
    EXPECT_EQ(WrapText("abc", 1, 0), "    a\r\n    b\r\n    c");
    // A negative width is taken like 0.
    for (std::int16_t width : {-1, -10, INT16_MIN}) {
        // The tests expect a negative width to give the same result as 75.
        EXPECT_EQ(WrapText(kFox + kFox + kFox, width, 2), WrapText(kFox + kFox + kFox, 75, 2)) << width;
    }
    // Extreme indents.
    EXPECT_EQ(WrapText("ab", 20, INT16_MIN), "    ab");
    // The margin of 4 plus 32767 indent blanks plus the two characters.
    EXPECT_EQ(WrapText("ab", 20, INT16_MAX).size(), 4u + 32767u + 2u);
}

}  // namespace
}  // namespace quorvel
