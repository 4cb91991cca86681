// Answers files read back: what the presenter appends comes back as written (sealed
// cells opened), every kind of damage skips its line with a warning naming file and
// line, and an attempt is counted whole or not at all.
#include <gtest/gtest.h>

#include <random>

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "answers_read.h"
#include "temp_folder.h"

namespace quorvel {
namespace {

using testing::TempFolder;
using testing::WriteRawBytes;

const std::string kHeader = std::string(kAnswersHeader) + "\r\n";
const std::string kA = "00000000000000a1", kB = "00000000000000b2", kC = "00000000000000c3";

// An attempt at "Capitals.tst" of `questions` questions, numbered as drawn; every
// other one answered correctly.
std::vector<AnswerLine> AttemptLines(const std::string& id, const std::string& taker,
                                     const std::vector<long>& questions, const std::string& finished =
                                                                             "2026-12-13T09:41:07") {
    std::vector<AnswerLine> lines;
    for (std::size_t i = 0; i < questions.size(); ++i) {
        AnswerLine line;
        line.attempt = id;
        line.finished = finished;
        line.taker = taker;
        line.test = "Capitals.tst";
        line.question = questions[i];
        line.kind = QuestionKind::MultipleChoice;
        line.choice = static_cast<int>(i % 5) + 1;
        line.answer = "Choice " + std::to_string(line.choice);
        line.correct = i % 2 == 0;
        line.seconds = static_cast<long>(10 + i);
        lines.push_back(line);
    }
    return lines;
}

std::string Text(const std::vector<AnswerLine>& lines) { return AnswerLinesText(lines, false); }

// The lines of a text without their CR LF.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::vector<std::string> IdsOf(const AnswersRead& read) {
    std::vector<std::string> ids;
    for (const Attempt& a : read.attempts) ids.push_back(a.IdText());
    return ids;
}

std::string WarningsOf(const AnswersRead& read) {
    std::string text;
    for (const AnswersWarning& w : read.warnings) text += w.file + ":" + std::to_string(w.line) + ": " + w.text + "\n";
    return text;
}

bool Holds(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

AnswersRead ReadFile(const std::string& path) {
    AnswersRead read;
    EXPECT_TRUE(ReadAnswersFile(path, &read));
    return read;
}

// The marks an attempt's lines should read back as.
std::vector<AnswerMark> MarksOf(const std::vector<AnswerLine>& lines) {
    std::vector<AnswerMark> marks;
    for (const AnswerLine& line : lines) {
        AnswerMark m;
        m.question = static_cast<std::int16_t>(line.question);
        m.kind = line.kind;
        m.choice = static_cast<std::int8_t>(line.choice);
        m.correct = line.correct;
        m.seconds = line.seconds ? static_cast<std::int32_t>(*line.seconds) : -1;
        marks.push_back(m);
    }
    return marks;
}

bool SameMarks(const std::vector<AnswerMark>& a, const std::vector<AnswerMark>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const AnswerMark& x, const AnswerMark& y) {
        return x.question == y.question && x.kind == y.kind && x.choice == y.choice && x.correct == y.correct &&
               x.seconds == y.seconds;
    });
}

// Every kind of line the presenter writes: quotes and commas, a leading "~", a line
// break in a typed answer, a question left unanswered, an attempt not timed.
std::vector<AnswerLine> Awkward(const std::string& id) {
    std::vector<AnswerLine> lines = AttemptLines(id, "Zo\xC3\xAB \"Z\", Park", {3, 1, 2, 4});
    lines[0].kind = QuestionKind::TrueFalse;
    lines[0].choice = 2;
    lines[0].answer = "FALSE";
    lines[1].kind = QuestionKind::Typed;
    lines[1].choice = 0;
    lines[1].answer = "~two\r\nlines, \"quoted\"";
    lines[2].choice = 0;  // the time ran out
    lines[2].answer.clear();
    lines[2].correct = false;
    for (AnswerLine& line : lines) line.seconds.reset();
    lines[3].answer = "~";
    return lines;
}

TEST(AnswersRead, WhatTheWriterAppendsReadsBackPlainAndSealed) {
    for (const bool sealed : {false, true}) {
        SCOPED_TRACE(sealed ? "sealed" : "plain");
        TempFolder dir;
        const std::string path = dir / "Zoe.answers.csv";
        const std::vector<AnswerLine> first = Awkward(kA);
        const std::vector<AnswerLine> second = AttemptLines(kB, "Zoe", {5, 6});
        ASSERT_TRUE(AppendAttempt(path, first, sealed));
        ASSERT_TRUE(AppendAttempt(path, second, sealed));

        const AnswersRead read = ReadFile(path);
        EXPECT_EQ(WarningsOf(read), "");
        ASSERT_EQ(IdsOf(read), (std::vector<std::string>{kA, kB}));
        const Attempt& a = read.attempts[0];
        EXPECT_EQ(a.finished, "2026-12-13T09:41:07");
        EXPECT_EQ(a.taker, "Zo\xC3\xAB \"Z\", Park");
        EXPECT_EQ(a.test, "Capitals.tst");
        EXPECT_EQ(read.files.at(a.file), path);
        EXPECT_TRUE(SameMarks(a.marks, MarksOf(first)));
        EXPECT_TRUE(SameMarks(read.attempts[1].marks, MarksOf(second)));
        EXPECT_EQ(a.CorrectCount(), 1);

        // Line by line, every value comes back, the answers' texts too.
        std::vector<AnswerLine> all = first;
        all.insert(all.end(), second.begin(), second.end());
        const std::string text = AnswerLinesText(all, sealed);
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {  // a quoted CR LF is no line end
            std::size_t end = start;
            bool quoted = false;
            while (quoted || text.compare(end, 2, "\r\n") != 0) quoted ^= text[end++] == '"';
            lines.push_back(text.substr(start, end - start));
            start = end + 2;
        }
        ASSERT_EQ(lines.size(), all.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            std::string why;
            const std::optional<AnswerLine> parsed = ParseAnswerLine(lines[i], &why);
            ASSERT_TRUE(parsed) << lines[i] << ": " << why;
            EXPECT_EQ(*parsed, all[i]) << lines[i];
        }
    }
}

TEST(AnswersRead, LineEndsHeaderAndByteOrderMark) {
    const std::string lines = Text(AttemptLines(kA, "Ann", {1, 2})) + Text(AttemptLines(kB, "Ben", {2, 1}));
    std::string lf = lines;
    for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"CR LF with the header", kHeader + lines},
        {"LF with the header", std::string(kAnswersHeader) + "\n" + lf},
        {"without the header", lines},
        {"a byte-order mark before the header", "\xEF\xBB\xBF" + kHeader + lines},
        {"a byte-order mark, no header", "\xEF\xBB\xBF" + lf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteRawBytes(dir / "Ann.answers.csv", c.bytes);
        const AnswersRead read = ReadFile(dir / "Ann.answers.csv");
        EXPECT_EQ(WarningsOf(read), "");
        EXPECT_EQ(IdsOf(read), (std::vector<std::string>{kA, kB}));
        for (const Attempt& a : read.attempts) EXPECT_EQ(a.marks.size(), 2u);
    }
}

// Three attempts of three lines each; the middle line of the second (line 6, after the
// header) is replaced. The second attempt is left out whole, the others are kept.
TEST(AnswersRead, ALineThatDoesNotParseIsSkippedAndItsAttemptLeftOutWhole) {
    const std::string good = "00000000000000b2,2026-12-13T09:41:07,Ben,Capitals.tst,";
    const struct {
        const char* name;
        std::string line;
        const char* why;
    } cases[] = {
        {"nine cells", good + "5,MULTIPLE,1,Paris,1", "9 cells where 10 are expected"},
        {"eleven cells", good + "5,MULTIPLE,1,Paris,1,12,", "more than 10 cells"},
        {"an id in capitals", "00000000000000B2,2026-12-13T09:41:07,Ben,Capitals.tst,5,MULTIPLE,1,Paris,1,12",
         "16 lowercase hexadecimal"},
        {"an id of 15 digits", "0000000000000b2,2026-12-13T09:41:07,Ben,Capitals.tst,5,MULTIPLE,1,Paris,1,12",
         "16 lowercase hexadecimal"},
        {"the 30th of February", "00000000000000b2,2026-02-30T09:41:07,Ben,Capitals.tst,5,MULTIPLE,1,x,1,12",
         "finishing time"},
        {"a space for the T", "00000000000000b2,2026-12-13 09:41:07,Ben,Capitals.tst,5,MULTIPLE,1,x,1,12",
         "finishing time"},
        {"hour 24", "00000000000000b2,2026-12-13T24:00:00,Ben,Capitals.tst,5,MULTIPLE,1,x,1,12", "finishing time"},
        {"no test", "00000000000000b2,2026-12-13T09:41:07,Ben,,5,MULTIPLE,1,x,1,12", "test's name is empty"},
        {"question 0", good + "0,MULTIPLE,1,Paris,1,12", "question number"},
        {"question 32768", good + "32768,MULTIPLE,1,Paris,1,12", "question number"},
        {"a question in words", good + "five,MULTIPLE,1,Paris,1,12", "question number"},
        {"an unknown kind", good + "5,ESSAY,1,Paris,1,12", "kind"},
        {"a kind in small letters", good + "5,multiple,1,Paris,1,12", "kind"},
        {"choice 6", good + "5,MULTIPLE,6,Paris,1,12", "one of 1 to 5"},
        {"choice 0", good + "5,MULTIPLE,0,Paris,1,12", "one of 1 to 5"},
        {"true/false choice 3", good + "5,TRUE/FALSE,3,TRUE,1,12", "true/false"},
        {"a typed answer with a choice", good + "5,TYPED,2,Paris,1,12", "typed answer has a choice"},
        {"correct 2", good + "5,MULTIPLE,1,Paris,2,12", "correct cell"},
        {"correct empty", good + "5,MULTIPLE,1,Paris,,12", "correct cell"},
        {"negative seconds", good + "5,MULTIPLE,1,Paris,1,-3", "seconds"},
        {"seconds with a fraction", good + "5,MULTIPLE,1,Paris,1,1.5", "seconds"},
        {"a choice seal that does not open", good + "5,MULTIPLE,~zz,Paris,1,12", "sealed choice"},
        {"an answer seal that does not open", good + "5,MULTIPLE,1,~4142,1,12", "sealed answer"},
        {"a stray quote, the next line read again", good + "5,MULTIPLE,1,Pa\"ris,1,12", "quote"},
        {"a quote after a quoted cell", good + "5,MULTIPLE,1,\"Paris\"x,1,12", "not doubled"},
        {"another finishing time", "00000000000000b2,2026-12-13T09:41:08,Ben,Capitals.tst,5,MULTIPLE,1,x,1,12",
         "differs from line 5"},
        {"another taker", "00000000000000b2,2026-12-13T09:41:07,Bea,Capitals.tst,5,MULTIPLE,1,x,1,12",
         "differs from line 5"},
        {"a question twice", good + "4,MULTIPLE,1,Paris,1,12", "question 4 is there twice"},
        {"garbage", std::string("\x01\x02\0\xFF garbage", 12), "1 cell where 10 are expected"},
    };
    for (const auto& c : cases) {
        // A line that still names its attempt does the same as its first or last line (read
        // another way: the first line of an attempt tells it, the others follow it).
        const bool named = c.line.compare(0, 17, kB + ",") == 0 && !Holds(c.why, "differs") && !Holds(c.why, "twice");
        for (const std::size_t at : named ? std::vector<std::size_t>{3, 4, 5} : std::vector<std::size_t>{4}) {
            SCOPED_TRACE(std::string(c.name) + ", line " + std::to_string(at + 2));
            TempFolder dir;
            const std::string path = dir / "Ben.answers.csv";
            std::vector<std::string> lines = Split(Text(AttemptLines(kA, "Ann", {1, 2, 3})) +
                                                   Text(AttemptLines(kB, "Ben", {4, 5, 6})) +
                                                   Text(AttemptLines(kC, "Cy", {7, 8, 9})));
            lines[at] = c.line;
            WriteRawBytes(path, kHeader + Join(lines));
            const AnswersRead read = ReadFile(path);
            EXPECT_EQ(IdsOf(read), (std::vector<std::string>{kA, kC}));
            const std::string warnings = WarningsOf(read);
            EXPECT_TRUE(std::any_of(read.warnings.begin(), read.warnings.end(), [&](const AnswersWarning& w) {
                return w.file == path && w.line == static_cast<long>(at + 2) && Holds(w.text, c.why);
            })) << warnings;
            EXPECT_TRUE(Holds(warnings, path + ":0: attempt " + kB +
                                            " (Ben, Capitals.tst, 2026-12-13T09:41:07) left out whole"))
                << warnings;
            for (const Attempt& a : read.attempts) EXPECT_EQ(a.marks.size(), 3u);
        }
    }
}

TEST(AnswersRead, ALineThatNamesNoAttemptLeavesOutTheAttemptsBesideIt) {
    const std::string a = Text(AttemptLines(kA, "Ann", {1, 2})), b = Text(AttemptLines(kB, "Ben", {1, 2})),
                      c = Text(AttemptLines(kC, "Cy", {1, 2}));
    const struct {
        const char* name;
        std::string bytes;
        std::vector<std::string> kept;
        std::string warning;
    } cases[] = {
        {"between two attempts", kHeader + a + "\xFF\xFE,,\r\n" + b + c, {kC}, ":4: "},
        {"before the first attempt", "#,#\r\n" + a + b, {kB}, ":1: "},
        {"at the end, cut short", kHeader + a + b + "00000", {kA}, ":6: the last line has no line end"},
        {"an attempt's line cut short", kHeader + a + b.substr(0, b.size() - 10), {kA}, ":5: the last line has no line end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteRawBytes(dir / "x.answers.csv", c.bytes);
        const AnswersRead read = ReadFile(dir / "x.answers.csv");
        EXPECT_EQ(IdsOf(read), c.kept);
        EXPECT_TRUE(Holds(WarningsOf(read), c.warning)) << WarningsOf(read);
    }
}

TEST(AnswersRead, HarmlessOddLinesWarnButLeaveNoAttemptOut) {
    const std::string a = Text(AttemptLines(kA, "Ann", {1, 2})), b = Text(AttemptLines(kB, "Ben", {1, 2}));
    const struct {
        const char* name;
        std::string bytes;
        std::string warning;
    } cases[] = {
        {"an empty line", kHeader + a + "\r\n" + b, ":4: an empty line"},
        {"another header", "attempt,finished,taker,test,question\r\n" + a + b, ":1: the first line is not the header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteRawBytes(dir / "x.answers.csv", c.bytes);
        const AnswersRead read = ReadFile(dir / "x.answers.csv");
        EXPECT_EQ(IdsOf(read), (std::vector<std::string>{kA, kB}));
        EXPECT_TRUE(Holds(WarningsOf(read), c.warning)) << WarningsOf(read);
    }
}

TEST(AnswersRead, LinesOfAttemptsInterleavedAreGroupedAndARepeatedQuestionStillFound) {
    const std::vector<std::string> a = Split(Text(AttemptLines(kA, "Ann", {1, 2, 3})));
    const std::vector<std::string> b = Split(Text(AttemptLines(kB, "Ben", {3, 1})));
    TempFolder dir;
    WriteRawBytes(dir / "x.answers.csv", Join({a[0], b[0], a[1], b[1], a[2]}));
    AnswersRead read = ReadFile(dir / "x.answers.csv");
    EXPECT_EQ(WarningsOf(read), "");
    ASSERT_EQ(IdsOf(read), (std::vector<std::string>{kA, kB}));
    EXPECT_EQ(read.attempts[0].marks.size(), 3u);
    EXPECT_EQ(read.attempts[1].marks.size(), 2u);

    // Ann's question 1 again after Ben's lines came between.
    WriteRawBytes(dir / "x.answers.csv", Join({a[0], b[0], a[1], b[1], a[0]}));
    read = ReadFile(dir / "x.answers.csv");
    EXPECT_EQ(IdsOf(read), (std::vector<std::string>{kB}));
    EXPECT_TRUE(Holds(WarningsOf(read), "attempt " + kA + " holds question 1 twice")) << WarningsOf(read);
}

// Further lines of an attempt, the question cells varied one at a time around a line as
// the presenter writes it: each is kept with the values it parses to alone, or left out
// with its attempt, wherever it lies in the file (the reader takes most further lines of
// an attempt at a glance, and the last ones of the file, or of a block, line by line).
TEST(AnswersRead, FurtherLinesOfEveryShapeReadAsEachLineParsesAlone) {
    const std::string tall(100, 'a');
    const std::vector<std::vector<std::string>> cells = {
        {"7", "07", "40", "123", "32767", "32768", "0", "00", "", "1a", "123456", " 7", "\xEF\xBC\x97"},
        {"MULTIPLE", "TRUE/FALSE", "TYPED", "multiple", "TRUE/FALS", "TRUE/FALSEX", "TYPE", "TYPEDX", "MULTIPLEX", ""},
        {"3", "", "1", "2", "5", "6", "0", "12", "~", "~~", "a"},
        {"Paris", "", "\"Nice\"\"s, France\"", "\"\"", "\"\"\"\"", "\"a\"b\"", "\"a\"\"\"", "~~x", "~", "~x",
         "x\ry", "a\"b", "\"~x\"", "\"a,b", "\"a\r\"", tall, "\"" + tall + "\"\"" + tall + "\""},
        {"1", "0", "2", "", "01", "1 "},
        {"12", "", "5", "1234567", "12345678", "123456789", "1234567890", "x", "5\r", "-1", "0"},
    };
    // The line as the presenter writes it, and the variations of one cell.
    std::vector<std::vector<std::string>> tails;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        for (const std::string& value : cells[cell]) {
            std::vector<std::string> tail;
            for (std::size_t c = 0; c < cells.size(); ++c) tail.push_back(c == cell ? value : cells[c][0]);
            tails.push_back(tail);
        }
    }
    // A typed answer and a true/false one, each with every choice.
    for (const std::string& choice : cells[2]) {
        tails.push_back({"8", "TYPED", choice, "Paris", "1", "9"});
        tails.push_back({"8", "TRUE/FALSE", choice, "Paris", "1", "9"});
    }

    // Where the varied line stands among its attempt's lines.
    enum class Place { Second, First, LastInFile };
    for (const bool crLf : {true, false}) {
        for (const Place place : {Place::Second, Place::First, Place::LastInFile}) {
            const bool last = place == Place::LastInFile;
            SCOPED_TRACE(std::string(crLf ? "CR LF" : "LF") + (last                     ? ", each varied line last in a file"
                                                               : place == Place::First ? ", the varied lines first"
                                                                                       : ""));
            const std::string end = crLf ? "\r\n" : "\n";
            // Attempt i: question 900 as written, the varied line, question 901 as written; or
            // the varied line first; or in a file of its own, 900 and 901, then the varied line.
            TempFolder dir;
            std::string text = kHeader;
            std::vector<std::string> ids;
            std::vector<std::optional<AnswerLine>> varied;
            for (std::size_t i = 0; i < tails.size(); ++i) {
                char id[17];
                std::snprintf(id, sizeof id, "%016zx", 0xabc000 + i);
                ids.push_back(id);
                const std::vector<std::string> around =
                    Split(Text(AttemptLines(id, "Taker " + std::to_string(i), {900, 901})));
                std::string line = around[0].substr(0, around[0].find(",900,") + 1);
                for (std::size_t c = 0; c < tails[i].size(); ++c) line += (c > 0 ? "," : "") + tails[i][c];
                // The line as read: without its line end, a CR before its LF included.
                varied.push_back(ParseAnswerLine(!crLf && line.back() == '\r' ? line.substr(0, line.size() - 1) : line));
                if (last)
                    WriteRawBytes(dir / (std::string(id) + ".answers.csv"),
                                  around[0] + end + around[1] + end + line + end);
                else if (place == Place::First)
                    text += line + end + around[0] + end + around[1] + end;
                else
                    text += around[0] + end + line + end + around[1] + end;
            }
            // More lines after them, so that no varied line comes near the end of the file.
            for (const std::string& line : Split(Text(AttemptLines("0000000000fff000", "Tail", {1, 2, 3, 4}))))
                text += line + end;
            if (!last) WriteRawBytes(dir / "x.answers.csv", text);
            AnswersRead read;
            ASSERT_TRUE(ReadAnswersFolder(dir.path(), &read));
            for (std::size_t i = 0; i < tails.size(); ++i) {
                std::string shown;
                for (const std::string& cell : tails[i]) shown += "[" + cell + "]";
                SCOPED_TRACE(shown);
                const auto kept = std::find_if(read.attempts.begin(), read.attempts.end(),
                                               [&](const Attempt& a) { return a.IdText() == ids[i]; });
                ASSERT_EQ(kept != read.attempts.end(), varied[i].has_value()) << WarningsOf(read);
                if (!varied[i]) continue;
                ASSERT_EQ(kept->marks.size(), 3u);
                // Where the varied line's question stands, and those of 900 and 901.
                const std::array<std::size_t, 3> at = place == Place::Second  ? std::array<std::size_t, 3>{1, 0, 2}
                                                      : place == Place::First ? std::array<std::size_t, 3>{0, 1, 2}
                                                                              : std::array<std::size_t, 3>{2, 0, 1};
                EXPECT_TRUE(SameMarks({kept->marks[at[0]]}, MarksOf({*varied[i]})));
                EXPECT_EQ(kept->marks[at[1]].question, 900);
                EXPECT_EQ(kept->marks[at[2]].question, 901);
            }
        }
    }
}

TEST(AnswersRead, TheLineLimitHoldsToTheByteAndReadingGoesOnAfterALongerLine) {
    // An answer that makes the line, its end not counted, just as long as the limit, or one
    // byte more: on the first line of its attempt or a later one, with CR LF or LF.
    for (const std::size_t length : {kMaxAnswerLineBytes, kMaxAnswerLineBytes + 1}) {
        for (const bool crLf : {true, false}) {
            for (const std::size_t at : {0, 1}) {
                SCOPED_TRACE(std::to_string(length) + (crLf ? " CR LF" : " LF") + ", line " + std::to_string(at + 1));
                std::vector<AnswerLine> ben = AttemptLines(kB, "Ben", {1, 2});
                ben[at].answer.clear();
                ben[at].answer.assign(length - Split(Text({ben[at]}))[0].size(), 'n');
                std::string text = Text(AttemptLines(kA, "Ann", {1})) + Text(ben) + Text(AttemptLines(kC, "Cy", {1}));
                if (!crLf)
                    for (std::size_t cr; (cr = text.find("\r\n")) != std::string::npos;) text.erase(cr, 1);
                TempFolder dir;
                WriteRawBytes(dir / "x.answers.csv", text);
                const AnswersRead read = ReadFile(dir / "x.answers.csv");
                const bool kept = length <= kMaxAnswerLineBytes;
                const std::vector<std::string> ids =
                    kept ? std::vector<std::string>{kA, kB, kC} : std::vector<std::string>{kA, kC};
                EXPECT_EQ(IdsOf(read), ids);
                EXPECT_EQ(Holds(WarningsOf(read), ":" + std::to_string(at + 2) + ": longer than 65536 bytes"), !kept)
                    << WarningsOf(read);
            }
        }
    }
}

TEST(AnswersRead, AFileOfManyBlocksIsReadWholeWhereverItsLinesBreak) {
    // Some 3 MB: lines fall across the reader's blocks at every offset.
    std::string text = kHeader;
    std::vector<std::string> ids;
    for (int i = 0; i < 6000; ++i) {
        char id[17];
        std::snprintf(id, sizeof id, "%016x", i + 1);
        ids.push_back(id);
        text += Text(AttemptLines(id, "Taker " + std::string(static_cast<std::size_t>(i % 37), 't'), {1, 2, 3, 4, 5}));
    }
    TempFolder dir;
    WriteRawBytes(dir / "x.answers.csv", text);
    const AnswersRead read = ReadFile(dir / "x.answers.csv");
    EXPECT_EQ(WarningsOf(read), "");
    EXPECT_EQ(IdsOf(read), ids);
    EXPECT_EQ(read.marks, 30000u);
}

// Files no program wrote: each is read to its end or to the limit without a stall, with
// warnings, and the attempts away from the damage are still counted. (A line that names
// no attempt leaves out the attempts beside it.)
TEST(AnswersRead, HostileFilesGiveWarningsAndKeepTheAttemptsAwayFromTheDamage) {
    std::string binary;
    std::mt19937 bytes(11);
    for (int i = 0; i < 1 << 20; ++i) binary.push_back(static_cast<char>(bytes()));
    const std::string ann = Text(AttemptLines(kA, "Ann", {1, 2}));
    const std::string ben = Text(AttemptLines(kB, "Ben", {1}));
    const std::string cy = Text(AttemptLines(kC, "Cy", {1, 2}));
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> ids;
        const char* warning;
    } cases[] = {
        {"binary bytes", binary, {}, ": "},
        {"binary bytes between attempts", ann + binary + "\n" + ben + cy, {kC}, ": "},
        {"a line of 10 MB", ann + std::string(10 << 20, 'x') + "\r\n" + ben + cy, {kC}, ":3: longer than 65536 bytes"},
        {"one endless line", std::string(3 << 20, ','), {}, ":1: longer than 65536 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        WriteRawBytes(dir / "x.answers.csv", c.text);
        const AnswersRead read = ReadFile(dir / "x.answers.csv");
        EXPECT_EQ(IdsOf(read), c.ids);
        EXPECT_TRUE(Holds(WarningsOf(read), c.warning)) << WarningsOf(read);
        EXPECT_LE(read.warnings.size(), kMaxAnswersWarningsPerFile + 1);
    }

    // A file far longer than any class fills (sparse: it takes no room on the disk) is
    // read up to the limit, and the warning says so.
    TempFolder dir;
    const std::string sparse = dir / "sparse.answers.csv";
    WriteRawBytes(sparse, ann + ben);
    ASSERT_EQ(::truncate(sparse.c_str(), 4 * kMaxAnswersFileBytes), 0);
    const AnswersRead read = ReadFile(sparse);
    EXPECT_EQ(IdsOf(read), std::vector<std::string>{kA});
    EXPECT_TRUE(Holds(WarningsOf(read), ":4: longer than 65536 bytes")) << WarningsOf(read);
    EXPECT_TRUE(Holds(WarningsOf(read), ":0: longer than 1024 MB: read up to there")) << WarningsOf(read);
}

TEST(AnswersRead, AFolderReadsItsAnswersFilesInNameOrderAndEachAttemptOnce) {
    TempFolder dir;
    const std::vector<AnswerLine> ann = AttemptLines(kA, "Ann", {1, 2});
    ASSERT_TRUE(AppendAttempt(dir / "Ann.answers.csv", ann, false));
    ASSERT_TRUE(AppendAttempt(dir / "Ben.ANSWERS.CSV", AttemptLines(kB, "Ben", {1}), false));
    ASSERT_TRUE(AppendAttempt(dir / "Ann copy.answers.csv", ann, false));  // the same attempt again
    ASSERT_TRUE(AppendAttempt(dir / "Cy.answers.csv.old", AttemptLines(kC, "Cy", {1}), false));
    ASSERT_EQ(::mkdir((dir / "old.answers.csv").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo((dir / "pipe.answers.csv").c_str(), 0644), 0);  // never opened

    AnswersRead read;
    ASSERT_TRUE(ReadAnswersFolder(dir.path(), &read));
    EXPECT_EQ(IdsOf(read), (std::vector<std::string>{kA, kB}));
    EXPECT_EQ(read.files.at(read.attempts[0].file), dir / "Ann copy.answers.csv");
    EXPECT_EQ(WarningsOf(read), dir / "Ann.answers.csv:0: attempt " + kA + " was read already from " +
                                    dir / "Ann copy.answers.csv: left out here\n");

    AnswersRead none;
    EXPECT_FALSE(ReadAnswersFolder(dir / "missing", &none));
    EXPECT_FALSE(ReadAnswersFile(dir / "missing.answers.csv", &none));
    EXPECT_TRUE(none.attempts.empty());
}

}  // namespace
}  // namespace quorvel
