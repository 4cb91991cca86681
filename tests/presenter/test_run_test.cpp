// The rules of a test run: counts, draws, choice orders, judging, feedback, score,
// clock, time limit, the score log and the score report.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <unistd.h>

#include "field_cipher.h"
#include "paths.h"
#include "score_log.h"
#include "test_run.h"

namespace quorvel::presenter {
namespace {

// A random source that hands out scripted values and counts what it gave.
struct ScriptedSources {
    // Values are handed out front first; once the queue is empty every further draw returns the
    // fallback, which stays 0.0 unless a test sets it, so an unscripted source yields 0 forever.
    std::deque<double> values;
    double fallback = 0.0;
    // Counts every call to the random source, including discarded values and calls made after the
    // queue ran dry, so a test can check exactly how many values a draw consumed.
    int drawn = 0;
    // Returned by the clock source; the random-order tests use it to set how many values are
    // thrown away before each draw.
    int seconds = 0;
    // The lambdas capture this object, so it must outlive every use of the returned sources;
    // repeated calls share the same queue and counter, so drawn keeps adding up across draws.
    RunSources sources() {
        return RunSources{[this] {
                              ++drawn;
                              if (values.empty()) return fallback;
                              const double u = values.front();
                              values.pop_front();
                              return u;
                          },
                          [this] { return seconds; }};
    }
};

// StartRun comes first because it zeroes the run; the available count is set only afterwards so
// ResetDraws can size the drawn-record marks from it (5 available gives 7 marks).
TestRun RunWith(std::int32_t available) {
    TestRun run;
    StartRun(run);
    run.AvailableCount = available;
    ResetDraws(run);
    return run;
}

// ---------------------------------------------------------------- start of a run

TEST(StartOfRun, ZeroesTheRunAndTakesTheHeader) {
    // Every field is set to a non-zero value, and Running and Ended to the opposite of their fresh
    // state, so each expectation below shows StartRun really reset that field.
    TestRun run;
    run.Hours = 2; run.Minutes = 5; run.Seconds = 9;
    run.CorrectCount = 4; run.QuestionCount = 10; run.ShownNumber = 7; run.AnswerOrder = 3;
    run.ScorePercent = 40; run.AskedCount = 6; run.CurrentRecord = 8;
    run.GivenAnswer = "PARIS"; run.Ended = true; run.Running = 0;

    StartRun(run);
    EXPECT_EQ(run.Running, 1);
    EXPECT_FALSE(run.Ended);
    EXPECT_EQ(run.Hours + run.Minutes + run.Seconds, 0);
    EXPECT_EQ(run.CorrectCount, 0);
    EXPECT_EQ(run.QuestionCount, 0);
    EXPECT_EQ(run.ShownNumber, 0);
    EXPECT_EQ(run.AnswerOrder, 0);
    EXPECT_EQ(run.ScorePercent, 0);
    EXPECT_EQ(run.AskedCount, 0);
    EXPECT_EQ(run.CurrentRecord, 0);
    EXPECT_TRUE(run.GivenAnswer.empty());

    TestRecord header{};
    SetField(header::CorrectFeedback(header), "1001");
    SetField(header::IncorrectFeedback(header), "1110");
    // The expected name shows the test name comes from the file name alone: the folders and the
    // ".tst" extension are dropped and the inner space is kept.
    TakeHeader(run, header, "/home/ann/tests/Algebra 1.tst");
    EXPECT_EQ(run.OnCorrect, "1001");
    EXPECT_EQ(run.OnIncorrect, "1110");
    EXPECT_EQ(run.TestName, "Algebra 1");

    // A header whose feedback fields were never set gives empty codes.
    TakeHeader(run, TestRecord{}, "x/Quiz.tst");
    EXPECT_EQ(run.OnCorrect, "");
    EXPECT_EQ(run.OnIncorrect, "");
    EXPECT_EQ(run.TestName, "Quiz");
}

TEST(StartOfRun, CounterText) {
    // Both expected texts pad the shown number to two characters and the count to three.
    EXPECT_EQ(CounterText(1, 10), " 1 of  10");
    EXPECT_EQ(CounterText(3, 12), " 3 of  12");
}

// ---------------------------------------------------------------- question count

TEST(QuestionCount, FixedCountDialogOrAll) {
    // An expected value of -1 means the taker has to be asked for the count; any other value is
    // the count used without asking.
    struct Case {
        const char* name;
        std::int16_t sameNumQs;
        std::int32_t numOfQs;
        std::int16_t allowSelect;
        std::int32_t available;
        std::int32_t expected;
    };
    // A fixed count that fits is used whether or not choosing is allowed; a fixed count larger
    // than the pool asks when choosing is allowed and otherwise takes the whole pool; with no
    // fixed count the taker is asked if allowed, else the whole pool is used.
    const Case cases[] = {
        {"fixed 10 of 25", 1, 10, 0, 25, 10},
        {"fixed 10 of 25, choice allowed", 1, 10, 1, 25, 10},
        {"fixed 10 of 10", 1, 10, 0, 10, 10},
        {"fixed 10 of 8 asks", 1, 10, 1, 8, -1},
        {"fixed 10 of 8 takes all", 1, 10, 0, 8, 8},
        {"QuestionsToAsk 0", 1, 0, 1, 5, 0},
        {"no fixed count, choice allowed", 0, 10, 1, 25, -1},
        {"no fixed count, no choice", 0, 10, 0, 25, 25},
    };
    for (const Case& c : cases) {
        TestSettings settings;
        settings.SameNumQs = c.sameNumQs;
        settings.NumOfQs = c.numOfQs;
        settings.AllowSelectNumQs = c.allowSelect;
        EXPECT_EQ(FixedQuestionCount(settings, c.available), c.expected) << c.name;
    }
}

TEST(QuestionCount, AvailableFromTheRecordCountAtMost32767) {
    // The record count includes the header, so questions are records minus one, clamped to 0
    // through 32767: 501 records give 500, one record or a negative count gives 0.
    struct Case { long records; std::int32_t available; };
    const Case cases[] = {
        {0, 0}, {1, 0}, {2, 1}, {501, 500},
        {32768, 32767}, {32769, 32767},  // one question more than a run can number
        {65537, 32767},                  // would wrap to 0 questions in 16 bits
        {4'294'967'298L, 32767},         // would wrap to 1 question in 32 bits
        {std::numeric_limits<long>::max(), 32767}, {-1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AvailableQuestions(c.records), c.available) << c.records << " records";
}

TEST(QuestionCount, FromTheTakersChoice) {
    struct Case {
        CountChoice choice;
        std::int32_t available, custom, expected;
    };
    // Half rounds down (7 gives 3, 1 gives 0); a custom count is held between 1 and the pool size,
    // so 0 becomes 1 and 9 of 7 becomes 7.
    const Case cases[] = {
        {CountChoice::All, 7, 1, 7},    {CountChoice::Half, 1, 1, 0},
        {CountChoice::Half, 7, 1, 3},   {CountChoice::Half, 8, 1, 4},
        {CountChoice::Custom, 7, 1, 1},  // scroll bar untouched
        {CountChoice::Custom, 7, 5, 5}, {CountChoice::Custom, 7, 0, 1},
        {CountChoice::Custom, 7, 9, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CountFromChoice(c.choice, c.available, c.custom), c.expected)
            << static_cast<int>(c.choice) << " of " << c.available << " custom " << c.custom;
    }
}

// ---------------------------------------------------------------- drawing records

TEST(DrawNextRecord, ResetMarksNoRecordAndTheHeader) {
    // Marks 0 and 1 are set from the start so record numbers index the vector directly and the
    // first question, record 2, is the first unmarked entry; 5 questions need records 2 to 6.
    TestRun run = RunWith(5);
    ASSERT_EQ(run.DrawnRecords.size(), 7u);
    EXPECT_EQ(run.DrawnRecords, (std::vector<bool>{1, 1, 0, 0, 0, 0, 0}));
}

TEST(DrawNextRecord, StoredOrderAsksRecordsTwoThreeFour) {
    // A default-built settings object asks questions in stored order.
    TestSettings settings;  // RandomQuestions 0
    ScriptedSources script;
    // A non-zero clock second is set so the zero draw count below shows stored order ignores the
    // clock as well as the random source.
    script.seconds = 30;
    TestRun run = RunWith(5);
    run.QuestionCount = 3;
    std::vector<std::int32_t> asked;
    // Each call raises AskedCount by one, so this loop makes exactly QuestionCount draws.
    while (run.AskedCount < run.QuestionCount) {
        DrawNextRecord(run, settings, script.sources());
        asked.push_back(run.CurrentRecord);
    }
    EXPECT_EQ(asked, (std::vector<std::int32_t>{2, 3, 4}));
    EXPECT_EQ(run.AskedCount, 3);
    EXPECT_EQ(script.drawn, 0) << "stored order draws no random values";
    EXPECT_EQ(run.DrawnRecords, (std::vector<bool>{1, 1, 1, 1, 1, 0, 0}));
}

// A random draw maps u to record floor(u × available) + 2 after discarding as many values as the
// clock's seconds; a rejected repeat repeats the discards too, which is why the second draw
// consumes eight values.
TEST(DrawNextRecord, RandomOrderDiscardsTheClockSecondsBeforeEachDraw) {
    TestSettings settings;
    settings.RandomQuestions = 1;
    ScriptedSources script;
    script.seconds = 3;
    TestRun run = RunWith(4);

    // Three values thrown away, then u = 0 gives record 2.
    script.values = {0.9, 0.9, 0.9, 0.0};
    DrawNextRecord(run, settings, script.sources());
    EXPECT_EQ(run.CurrentRecord, 2);
    EXPECT_EQ(script.drawn, 4);
    EXPECT_EQ(run.AskedCount, 1);

    // Record 2 again is rejected and drawn anew: 0.99 × 4 + 1 → 4, record 5.
    script.values = {0.5, 0.5, 0.5, 0.1, 0.5, 0.5, 0.5, 0.99};
    DrawNextRecord(run, settings, script.sources());
    EXPECT_EQ(run.CurrentRecord, 5);
    EXPECT_EQ(script.drawn, 12);
    EXPECT_EQ(run.AskedCount, 2);

    // At second 0 nothing is discarded.
    script.seconds = 0;
    // Three draws into a pool of four records give a mark vector of six entries, with record 4 the
    // only question still unmarked.
    script.values = {0.3};  // 0.3 × 4 + 1 → 2, record 3
    DrawNextRecord(run, settings, script.sources());
    EXPECT_EQ(run.CurrentRecord, 3);
    EXPECT_EQ(script.drawn, 13);
    EXPECT_EQ(run.DrawnRecords, (std::vector<bool>{1, 1, 1, 1, 0, 1}));
}

TEST(DrawNextRecord, RandomOrderAsksEveryQuestionExactlyOnce) {
    TestSettings settings;
    settings.RandomQuestions = 1;
    ScriptedSources script;
    // Ten questions out of ten records means the last draws must find the few records still free,
    // which the repeat rejection has to handle.
    TestRun run = RunWith(10);
    run.QuestionCount = 10;

    // A small generator so the draws wander over the records and repeat some.
    std::uint32_t state = 12345;
    // A linear congruential step on an unsigned 32-bit value, which wraps by definition; sixteen
    // bits taken from above the low eight and divided by 65536 give a value in [0, 1).
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) & 0xFFFF) / 65536.0;
    };
    std::set<std::int32_t> asked;
    for (int k = 0; k < run.QuestionCount; ++k) {
        // Varying the clock second from 0 to 3 varies how many values each draw discards; 400
        // queued values leave ample room for discards and rejected repeats.
        script.seconds = k % 4;
        for (int i = 0; i < 400; ++i) script.values.push_back(next());
        DrawNextRecord(run, settings, script.sources());
        // insert() returns false as its second member when the record is already in the set, which
        // would mean a repeat slipped through.
        EXPECT_TRUE(asked.insert(run.CurrentRecord).second) << "record asked twice";
    }
    EXPECT_EQ(asked, (std::set<std::int32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(run.AskedCount, 10);

    // Nothing is left: another draw returns without looping or drawing.
    const std::int32_t last = run.CurrentRecord;
    DrawNextRecord(run, settings, script.sources());
    EXPECT_EQ(run.CurrentRecord, last);
    EXPECT_EQ(run.AskedCount, 10);
}

// A value of 1.0 would point one past the last record (floor(3) + 2 = 5) and is held to record 4;
// a negative value is held to the first question, record 2.
TEST(DrawNextRecord, ValuesOutsideTheUnitRangeStayAmongTheRecords) {
    TestSettings settings;
    settings.RandomQuestions = 1;
    ScriptedSources script;
    TestRun run = RunWith(3);
    script.values = {1.0};
    DrawNextRecord(run, settings, script.sources());
    EXPECT_EQ(run.CurrentRecord, 4);
    script.values = {-0.5};
    DrawNextRecord(run, settings, script.sources());
    EXPECT_EQ(run.CurrentRecord, 2);
}

// With every value 0 the second draw keeps landing on record 2, which is already asked, yet the
// draw still ends and yields the lowest record not yet asked.
TEST(DrawNextRecord, ASourceStuckOnOneValueStillEnds) {
    TestSettings settings;
    settings.RandomQuestions = 1;
    ScriptedSources script;  // always 0: always record 2
    TestRun run = RunWith(3);
    DrawNextRecord(run, settings, script.sources());
    EXPECT_EQ(run.CurrentRecord, 2);
    DrawNextRecord(run, settings, script.sources());
    EXPECT_EQ(run.CurrentRecord, 3) << "the first record not yet asked";
    EXPECT_EQ(run.AskedCount, 2);
}

// ---------------------------------------------------------------- choice order

TEST(ChoiceOrder, DrawnFromTheClockDiscardsAndOneValue) {
    // With shuffled choices off the order is 1 and no values are drawn, whatever the clock says.
    TestSettings fixed;  // RandomAnswers 0
    ScriptedSources script;
    script.seconds = 5;
    EXPECT_EQ(DrawChoiceOrder(fixed, script.sources()), 1);
    EXPECT_EQ(script.drawn, 0);

    TestSettings shuffled;
    shuffled.RandomAnswers = 1;
    struct Case { double u; int order; };
    // The order is floor(u × 8) + 1 held to 1 through 8: 0.124 gives 1, 0.125 gives exactly 1 and
    // so order 2, 0.5 gives 5, 1.0 would give 9 and is held to 8, and -0.1 is held to 1.
    const Case cases[] = {{0.0, 1}, {0.124, 1}, {0.125, 2}, {0.5, 5}, {0.999, 8}, {1.0, 8},
                          {-0.1, 1}};
    script.seconds = 2;
    for (const Case& c : cases) {
        script.drawn = 0;
        // At second 2 the first two values are discarded and the third decides the order, so each
        // case consumes three values.
        script.values = {0.7, 0.7, c.u};
        EXPECT_EQ(DrawChoiceOrder(shuffled, script.sources()), c.order) << c.u;
        EXPECT_EQ(script.drawn, 3);
    }
}

// Builds a multiple-choice record holding just the five given choice texts; every other field
// stays zeroed.
TestRecord QuestionWithChoices(const std::array<std::string, 5>& choices) {
    TestRecord q{};
    SetField(q.Kind, "MULTIPLE");
    SetField(q.Choice1, choices[0]);
    SetField(q.Choice2, choices[1]);
    SetField(q.Choice3, choices[2]);
    SetField(q.Choice4, choices[3]);
    SetField(q.Choice5, choices[4]);
    return q;
}

// Strips trailing spaces so comparisons don't depend on any padding the laid-out texts carry.
std::array<std::string, 5> Trimmed(const std::array<std::string, 5>& texts) {
    std::array<std::string, 5> out;
    for (std::size_t i = 0; i < 5; ++i) out[i] = TrimRight(texts[i]);
    return out;
}

TEST(ChoiceOrder, TheEightOrders) {
    const TestRecord q = QuestionWithChoices({"c1", "c2", "c3", "c4", "c5"});
    using Row = std::array<std::string, 5>;
    // Row n is the sequence of stored choices shown for order n: order 1 keeps the stored sequence
    // and order 4 reverses it.
    const Row expected[8] = {
        {"c1", "c2", "c3", "c4", "c5"}, {"c2", "c3", "c1", "c4", "c5"},
        {"c5", "c1", "c4", "c2", "c3"}, {"c5", "c4", "c3", "c2", "c1"},
        {"c3", "c5", "c2", "c1", "c4"}, {"c1", "c3", "c5", "c4", "c2"},
        {"c4", "c2", "c1", "c3", "c5"}, {"c3", "c1", "c4", "c5", "c2"},
    };
    for (int order = 1; order <= 8; ++order) {
        EXPECT_EQ(Trimmed(LayOutChoices(q, order, false)), expected[order - 1]) << "order " << order;
    }
}

TEST(ChoiceOrder, BlankChoicesMoveToTheEnd) {
    using Row = std::array<std::string, 5>;
    struct Case {
        const char* name;
        Row stored;
        int order;
        Row shown;
    };
    // Choices are first placed in the order's sequence and the non-blank ones then close up: order
    // 4 on Paris, Rome, blank, Oslo, blank reverses to blank, Oslo, blank, Rome, Paris and closes
    // to Oslo, Rome, Paris.
    const Case cases[] = {
        {"gaps closed in stored order", {"Paris", "Rome", "", "Oslo", ""}, 1,
         {"Paris", "Rome", "Oslo", "", ""}},
        {"reversed order", {"Paris", "Rome", "", "Oslo", ""}, 4,
         {"Oslo", "Rome", "Paris", "", ""}},
        {"a choice of spaces is blank", {"Paris", "   ", "Rome", "", "Oslo"}, 1,
         {"Paris", "Rome", "Oslo", "", ""}},
        {"only the last choice", {"", "", "", "", "Lima"}, 1, {"Lima", "", "", "", ""}},
        {"no choices", {"", "", "", "", ""}, 3, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Trimmed(LayOutChoices(QuestionWithChoices(c.stored), c.order, false)), c.shown)
            << c.name;
    }
}

// The answers file names the stored choice picked: each position's number is the one
// whose text it shows, in every order and with gaps anywhere.
TEST(ChoiceOrder, ShownChoicesKeepTheirStoredNumbers) {
    using Row = std::array<std::string, 5>;
    // The patterns put gaps at the start, middle and end, and one has no choices at all, so the
    // number mapping is checked against every way blanks can shift positions.
    const Row patterns[] = {{"c1", "c2", "c3", "c4", "c5"}, {"c1", "", "c3", "", "c5"},
                            {"", "", "c3", "c4", ""},      {"c1", "c2", "", "", ""},
                            {"", "", "", "", ""}};
    for (const Row& stored : patterns) {
        const TestRecord q = QuestionWithChoices(stored);
        for (int order = 1; order <= 8; ++order) {
            const auto texts = LayOutChoices(q, order, false);
            const auto numbers = ShownChoiceNumbers(q, order, false);
            for (std::size_t pos = 0; pos < 5; ++pos) {
                SCOPED_TRACE("order " + std::to_string(order) + ", position " + std::to_string(pos));
                // A blank position must carry number 0; any other must carry the stored number, 1
                // to 5, whose text it shows.
                if (IsBlank(texts[pos]))
                    EXPECT_EQ(numbers[pos], 0);
                else
                    ASSERT_TRUE(numbers[pos] >= 1 && numbers[pos] <= 5 &&
                                stored[static_cast<std::size_t>(numbers[pos] - 1)] == TrimRight(texts[pos]));
            }
        }
    }
}

TEST(ChoiceOrder, EncipheredChoicesAreDeciphered) {
    // A constant shift makes the encipherment repeatable; the true flag then has LayOutChoices
    // decipher each field before laying it out.
    const UnitRandom shift = [] { return 0.4; };
    const TestRecord q = QuestionWithChoices({EncryptField("Paris", true, shift),
                                              EncryptField("Rome", true, shift), "",
                                              EncryptField("Oslo", true, shift), ""});
    // Order 2 places c2, c3, c1, c4, c5, which here is Rome, blank, Paris, Oslo, blank and closes
    // up to Rome, Paris, Oslo.
    EXPECT_EQ(LayOutChoices(q, 2, true), (std::array<std::string, 5>{"Rome", "Paris", "Oslo", "", ""}));
}

// ---------------------------------------------------------------- judging

TEST(Judging, UpperCasesWindows1252Letters) {
    // Digits, spaces and punctuation pass through unchanged; only letters change case.
    EXPECT_EQ(UpperCase1252("paris 42!"), "PARIS 42!");
    // à é þ ÷ ß ÿ š œ ž µ
    EXPECT_EQ(UpperCase1252("\xE0\xE9\xFE\xF7\xDF\xFF\x9A\x9C\x9E\xB5"),
              "\xC0\xC9\xDE\xF7\xDF\x9F\x8A\x8C\x8E\xB5");
}

TEST(Judging, GivenAgainstExpected) {
    struct Case {
        const char* name;
        std::string kind, label, typed, answer;
        bool correct;
    };
    // The given answer takes the typed text for a TYPED question and the chosen label otherwise,
    // upper-cased with trailing spaces dropped but leading ones kept; the expected answer is
    // upper-cased and trimmed on both sides, so "  paris" fails while a padded stored answer still
    // matches.
    const Case cases[] = {
        {"typed in small letters", "TYPED", "", "paris", "Paris", true},
        {"typed with trailing spaces", "TYPED", "", "paris   ", "Paris", true},
        {"typed with leading spaces", "TYPED", "", "  paris", "Paris", false},
        {"typed empty", "TYPED", "", "", "Paris", false},
        {"typed empty, blank answer", "TYPED", "", "", "", true},
        {"typed ignores the label", "TYPED", "Paris", "Rome", "Paris", false},
        {"true/false ignoring case", "TRUE/FALSE", "TRUE", "", "true", true},
        {"true/false wrong", "TRUE/FALSE", "FALSE", "", "TRUE", false},
        {"choice with padding", "MULTIPLE", "Oslo    ", "", "  Oslo ", true},
        {"choice differing in case", "MULTIPLE", "OSLO", "", "oslo", true},
        {"accented letters", "MULTIPLE", "caf\xE9", "", "CAF\xC9", true},
        {"a different choice", "MULTIPLE", "Rome", "", "Oslo", false},
    };
    for (const Case& c : cases) {
        TestRecord q{};
        SetField(q.Answer, c.answer);
        const std::string given = GivenAnswerFor(c.label, c.typed, c.kind);
        EXPECT_EQ(given == ExpectedAnswer(q, false), c.correct)
            << c.name << ": given \"" << given << "\" expected \"" << ExpectedAnswer(q, false) << '"';
    }
}

TEST(Judging, GivenKeepsLeadingSpacesAndEncipheredAnswerIsDeciphered) {
    // The kind is compared after trimming its trailing spaces, so padded "TYPED" reads the typed
    // text; any other kind, even a truncated one, reads the label.
    EXPECT_EQ(GivenAnswerFor("", "  paris  ", "TYPED     "), "  PARIS");
    EXPECT_EQ(GivenAnswerFor("Rome  ", "ignored", "MULTIPL"), "ROME");

    TestRecord q{};
    // ExpectedAnswer with the true flag deciphers the stored field before upper-casing it.
    SetField(q.Answer, EncryptField("Oslo", true, [] { return 0.7; }));
    EXPECT_EQ(ExpectedAnswer(q, true), "OSLO");
}

// ---------------------------------------------------------------- feedback

TEST(Feedback, WhatEachCodeShows) {
    struct Case {
        std::string code;
        FeedbackWindow window;
        bool sound, heading, explanation, correctAnswer, count;
    };
    using W = FeedbackWindow;
    // The code "0000" shows nothing and "1000" only a small window; every other code, including
    // empty and short ones, opens the large window with the verdict sound on.
    const Case cases[] = {
        {"0000", W::None, false, false, false, false, false},
        {"1000", W::Small, true, false, false, false, false},
        {"1110", W::Large, true, true, true, true, false},
        {"1001", W::Large, true, true, false, false, true},
        {"1111", W::Large, true, true, true, true, true},
        {"0100", W::Large, true, false, true, false, false},
        {"", W::Large, true, false, false, false, false},
        {"11", W::Large, true, true, true, false, true},  // the last character counts
    };
    for (const Case& c : cases) {
        const Feedback f = FeedbackFor(c.code);
        EXPECT_EQ(f.window, c.window) << '"' << c.code << '"';
        EXPECT_EQ(f.playVerdictSound, c.sound) << '"' << c.code << '"';
        // The small window and no window have no parts to show, so only window and sound are
        // checked for them.
        if (c.window != W::Large) continue;
        EXPECT_EQ(f.showHeading, c.heading) << '"' << c.code << '"';
        EXPECT_EQ(f.showExplanation, c.explanation) << '"' << c.code << '"';
        EXPECT_EQ(f.showCorrectAnswer, c.correctAnswer) << '"' << c.code << '"';
        EXPECT_EQ(f.showCount, c.count) << '"' << c.code << '"';
    }
    EXPECT_EQ(CorrectCountText(3), "# CORRECT:  3");
}

// ---------------------------------------------------------------- score

TEST(Score, RoundedDownShareOfTheRun) {
    struct Case { std::int32_t correct, count; int score; const char* text; };
    // The score is 100 × correct / count rounded down in whole numbers, so 2 of 3 gives 66 rather
    // than 67, and a count of 0 gives 0 instead of dividing by zero.
    const Case cases[] = {
        {3, 10, 30, "Score:  30%"}, {1, 3, 33, "Score:  33%"}, {2, 3, 66, "Score:  66%"},
        {0, 0, 0, "Score:  0%"},    {0, 10, 0, "Score:  0%"},  {4, 10, 40, "Score:  40%"},
        {10, 10, 100, "Score:  100%"},
        // Shares that floating point puts just below a whole percent.
        {29, 100, 29, "Score:  29%"}, {57, 100, 57, "Score:  57%"}, {7, 25, 28, "Score:  28%"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreFor(c.correct, c.count), c.score) << c.correct << "/" << c.count;
        EXPECT_EQ(ScoreText(ScoreFor(c.correct, c.count)), c.text);
    }
    // The bar is 58.95 twips per percent (30 gives 1768.5) and is held between 0 and the 5895 of a
    // full score.
    EXPECT_DOUBLE_EQ(ScoreBarTwips(30), 1768.5);
    EXPECT_DOUBLE_EQ(ScoreBarTwips(100), 5895.0);
    // The bar never leaves its frame.
    EXPECT_DOUBLE_EQ(ScoreBarTwips(101), 5895.0);
    EXPECT_DOUBLE_EQ(ScoreBarTwips(std::numeric_limits<int>::max()), 5895.0);
    EXPECT_DOUBLE_EQ(ScoreBarTwips(-1), 0.0);
}

// ---------------------------------------------------------------- clock and limit

TEST(Clock, TicksAndElapsedText) {
    struct Case { int ticks; const char* text; };
    const Case cases[] = {{0, "Elapsed Time: 0:00:00"},  {9, "Elapsed Time: 0:00:09"},
                          {65, "Elapsed Time: 0:01:05"}, {3599, "Elapsed Time: 0:59:59"},
                          {3600, "Elapsed Time: 1:00:00"}, {3661, "Elapsed Time: 1:01:01"},
                          {36000, "Elapsed Time: 10:00:00"}};
    for (const Case& c : cases) {
        TestRun run;
        StartRun(run);
        std::int32_t elapsed = 0;
        // Each tick advances the run's clock by one second and raises the caller's elapsed counter
        // by one.
        for (int i = 0; i < c.ticks; ++i) Tick(run, elapsed);
        EXPECT_EQ(ElapsedTimeText(run), c.text);
        EXPECT_EQ(elapsed, c.ticks);
    }
}

TEST(TimeLimit, ReachedWhenElapsedMeetsSecondsTimesQuestions) {
    struct Case {
        const char* name;
        std::int16_t timeLimit;
        std::int32_t secondsPerQ, count, elapsed;
        bool up;
    };
    // Time is up once elapsed reaches SecondsPerQ × count with the limit on: 60 × 10 is reached at
    // 600, 9000 × 500 at 4,500,000, and SecondsPerQ 0 makes the limit 0, reached at the first
    // tick; with the limit off nothing is ever up.
    const Case cases[] = {
        {"60 s x 10 at 599", 1, 60, 10, 599, false},
        {"60 s x 10 at 600", 1, 60, 10, 600, true},
        {"60 s x 10 at 601", 1, 60, 10, 601, true},
        {"SecondsPerQ 0 at the first tick", 1, 0, 10, 1, true},
        {"9000 s x 500 not yet", 1, 9000, 500, 4'499'999, false},
        {"9000 s x 500 reached", 1, 9000, 500, 4'500'000, true},
        {"9000 s x 4 beyond 16 bits", 1, 9000, 4, 32767, false},
        {"no limit", 0, 60, 10, 100000, false},
        {"no limit, SecondsPerQ 0", 0, 0, 10, 1, false},
    };
    for (const Case& c : cases) {
        TestSettings settings;
        settings.TimeLimit = c.timeLimit;
        settings.SecondsPerQ = c.secondsPerQ;
        EXPECT_EQ(TimeIsUp(settings, c.count, c.elapsed), c.up) << c.name;
    }
}

// ---------------------------------------------------------------- score log

TEST(ScoreLog, EachFinishedRunAppendsOneRecord) {
    // The temporary folder and everything in it are removed when dir goes out of scope.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    const std::string path = LogPathFor(folder, "Ann Lee");
    EXPECT_EQ(path, folder + "/Ann Lee.log");

    ASSERT_TRUE(LogFinishedRun(path, "Algebra 1", 40, 10, "03/14/26", "3:45:12 PM").ok);
    // Each finished run appends one fixed 113-byte record, so two runs make 226 bytes and nothing
    // earlier is rewritten.
    EXPECT_EQ(std::filesystem::file_size(path), 113u);
    ASSERT_TRUE(LogFinishedRun(path, "Caf\xE9 quiz", 0, 0, "03/15/26", "9:01:02 AM").ok);
    EXPECT_EQ(std::filesystem::file_size(path), 226u);

    std::vector<ScoreLogRecord> records;
    ASSERT_TRUE(ReadScoreLog(path, &records).ok);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(TrimRight(FieldText(records[0].LogTestName)), "Algebra 1");
    EXPECT_EQ(TrimRight(FieldText(records[0].LogDate)), "03/14/26");
    EXPECT_EQ(TrimRight(FieldText(records[0].LogTime)), "3:45:12 PM");
    EXPECT_EQ(TrimRight(FieldText(records[0].LogScore)), "40");
    EXPECT_EQ(records[0].LogQuestions, 10);
    // The reserved field is written as 30 zero bytes.
    EXPECT_EQ(FieldText(records[0].LogReserved), std::string(30, '\0'));
    EXPECT_EQ(TrimRight(FieldText(records[1].LogTestName)), "Caf\xE9 quiz");
    EXPECT_EQ(TrimRight(FieldText(records[1].LogScore)), "0");
    EXPECT_EQ(records[1].LogQuestions, 0);
}

TEST(ScoreLog, TheQuestionCountNeverWraps) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = LogPathFor(dir.path().toStdString(), "Ann");
    // Counts above 32767 are all stored as 32767 rather than wrapping into 16 bits.
    const std::int32_t counts[] = {32767, 32768, 40000, std::numeric_limits<std::int32_t>::max()};
    for (std::int32_t count : counts) ASSERT_TRUE(LogFinishedRun(path, "T", 0, count, "d", "t").ok);
    std::vector<ScoreLogRecord> records;
    ASSERT_TRUE(ReadScoreLog(path, &records).ok);
    ASSERT_EQ(records.size(), std::size(counts));
    for (std::size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(records[i].LogQuestions, 32767) << counts[i];
}

TEST(ScoreLog, AFailureIsReported) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();

    // A log in a folder that does not exist fails with a non-empty message rather than creating
    // the folder.
    const IoStatus missing = LogFinishedRun(LogPathFor(folder + "/gone", "Ann"), "T", 50, 2, "d", "t");
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.message.empty());

    // A log path that is a folder cannot be written either.
    std::filesystem::create_directory(folder + "/Bob.log");
    EXPECT_FALSE(LogFinishedRun(LogPathFor(folder, "Bob"), "T", 50, 2, "d", "t").ok);

    if (geteuid() != 0) {  // the superuser writes into read-only folders
        const std::string readOnly = folder + "/ro";
        std::filesystem::create_directory(readOnly);
        std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::owner_exec);
        EXPECT_FALSE(LogFinishedRun(LogPathFor(readOnly, "Cy"), "T", 50, 2, "d", "t").ok);
        // Write permission is restored so the temporary folder can be removed.
        std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);
    }
}

// ---------------------------------------------------------------- score report

TEST(ScoreReport, PassingScoreFromTheHeader) {
    struct Case { const char* stored; int passing; };
    // A stored number is read even with a leading space and kept however large; empty text,
    // non-numeric text and 0 all fall back to 75.
    const Case cases[] = {{" 80", 80}, {" 75", 75}, {"100", 100}, {"", 75}, {"0", 75},
                          {"abc", 75}, {" 999999999", 999999999}};
    for (const Case& c : cases) {
        TestRecord header{};
        SetField(header::PassingScore(header), c.stored);
        EXPECT_EQ(PassingScoreOf(header), c.passing) << '"' << c.stored << '"';
    }
    EXPECT_EQ(PassingScoreOf(TestRecord{}), 75) << "a field never written";
}

TEST(ScoreReport, PassOrFailTextsAndBars) {
    // A chart bar is 15 + 48 × percent twips, so 75 gives 15 + 3600 = 3615; passing needs the
    // score to reach the passing score, and equal counts as a pass.
    const ScoreReport equal = MakeScoreReport(75, 75);
    EXPECT_TRUE(equal.passed);
    EXPECT_EQ(equal.requiredText, "Passing Score =  75%   ");
    EXPECT_EQ(equal.myScoreText, "Your Score =  75%     (PASS)    ");
    EXPECT_DOUBLE_EQ(equal.requiredBarTwips, 3615);
    EXPECT_DOUBLE_EQ(equal.myScoreBarTwips, 3615);

    const ScoreReport fail = MakeScoreReport(75, 74);
    EXPECT_FALSE(fail.passed);
    EXPECT_EQ(fail.myScoreText, "Your Score =  74%     (FAIL)    ");
    EXPECT_DOUBLE_EQ(fail.myScoreBarTwips, 15 + 48 * 74);

    // A score of 0 still draws the 15-twip stub.
    const ScoreReport none = MakeScoreReport(50, 0);
    EXPECT_FALSE(none.passed);
    EXPECT_EQ(none.myScoreText, "Your Score =  0%     (FAIL)    ");
    EXPECT_DOUBLE_EQ(none.myScoreBarTwips, 15);
}

TEST(ScoreReport, BarsStayInsideTheChartAndTextsKeepTheStoredNumber) {
    // The frame is 5280 twips wide and the bars start at 240: at most 5025 twips.
    EXPECT_DOUBLE_EQ(kChartBarMaxTwips, 5025);
    struct Case { int passing; double requiredTwips; const char* text; };
    // 104 gives 15 + 4992 = 5007, inside the frame; 105 would give 5055 and is held to 5025; a
    // negative passing score is held to the 15-twip stub, while the texts keep the stored number
    // as it is.
    const Case cases[] = {
        {104, 15 + 48 * 104, "Passing Score =  104%   "},
        {105, 5025, "Passing Score =  105%   "},
        {999999999, 5025, "Passing Score =  999999999%   "},
        {std::numeric_limits<int>::max(), 5025, "Passing Score =  2147483647%   "},
        {-7, 15, "Passing Score = -7%   "},
    };
    for (const Case& c : cases) {
        const ScoreReport report = MakeScoreReport(c.passing, 100);
        EXPECT_DOUBLE_EQ(report.requiredBarTwips, c.requiredTwips) << c.passing;
        EXPECT_EQ(report.requiredText, c.text);
        EXPECT_EQ(report.passed, 100 >= c.passing) << c.passing;
        // The taker's score is 100 in every case, so its bar is always 15 + 4800 = 4815.
        EXPECT_DOUBLE_EQ(report.myScoreBarTwips, 4815) << c.passing;
    }
    // The extremes of long long still clamp to the two ends, so the bar arithmetic cannot
    // overflow.
    EXPECT_DOUBLE_EQ(ChartBarTwips(std::numeric_limits<long long>::max()), 5025);
    EXPECT_DOUBLE_EQ(ChartBarTwips(std::numeric_limits<long long>::min()), 15);
}

}  // namespace
}  // namespace quorvel::presenter
