// The item statistics against a small class worked by hand, their CSV and table, and
// the attempts' table of `qvtool answers`.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "item_stats.h"

namespace quorvel {
namespace {

struct Drawn {
    int question;
    bool correct;
    int choice;  // 0: none
    QuestionKind kind;
};
Drawn TF(int q, int choice, bool correct) { return {q, correct, choice, QuestionKind::TrueFalse}; }
Drawn MC(int q, int choice, bool correct) { return {q, correct, choice, QuestionKind::MultipleChoice}; }
Drawn Typed(int q, bool correct) { return {q, correct, 0, QuestionKind::Typed}; }

Attempt Took(std::uint64_t id, const std::string& taker, const std::string& test, const std::string& finished,
             const std::vector<Drawn>& drawn) {
    Attempt a;
    a.id = id;
    a.taker = taker;
    a.test = test;
    a.finished = finished;
    for (const Drawn& d : drawn) {
        AnswerMark m;
        m.question = static_cast<std::int16_t>(d.question);
        m.kind = d.kind;
        m.choice = static_cast<std::int8_t>(d.choice);
        m.correct = d.correct;
        a.marks.push_back(m);
    }
    return a;
}

// The class, worked by hand. x = 1 for a question answered correctly, T = the number
// right, r = T - x the rest score; n the attempts that drew the question. With sums
// over them, n.cov(x,r) = n.Sxr - Sx.Sr, n.var = n.Sxx - Sx^2 (x^2 = x), and the most
// covariance (x and r each sorted ascending: the Sx ones pair with the Sx highest r)
// times n = n.top - Sx.Sr. The n's cancel in every ratio.
//
// "Capitals.tst": question 4 (typed) drawn by the first three attempts only.
//              q1 q2 q3 q4   T  drawn  score
//   Ann         1  0  0  0   1    4    25
//   Ben         1  0  1  0   2    4    50
//   Cy          1  1  0  1   3    4    75
//   Dee         1  0  0  -   1    3    33.33
//   Eve         1  1  0  -   2    3    66.67
// q1, nobody missed it: F = 100; x never varies: no D, no E.
// q2: x = 0 0 1 0 1, r = 1 2 2 1 1: Sx = 2, Sr = 7, Sxr = 3, Srr = 11.
//     n.cov = 15 - 14 = 1; n.var x = 10 - 4 = 6; n.var r = 55 - 49 = 6.
//     D = 1 / sqrt(6 x 6) = 16.67. Sorted r 1 1 1 2 2, top 2 = 4: most = 20 - 14 = 6, E = 1/6 = 16.67.
// q3: x = 0 1 0 0 0, r = 1 1 3 1 2: Sx = 1, Sr = 8, Sxr = 1, Srr = 16.
//     n.cov = 5 - 8 = -3; n.var x = 5 - 1 = 4; n.var r = 80 - 64 = 16.
//     D = -3 / sqrt(64) = -37.50 (the weaker took it). Top 1 = 3: most = 15 - 8 = 7, E = -3/7 = -42.86.
// q4 (n = 3): x = 0 0 1, r = 1 2 2: Sx = 1, Sr = 5, Sxr = 2, Srr = 9.
//     n.cov = 6 - 5 = 1; n.var x = 3 - 1 = 2; n.var r = 27 - 25 = 2. D = 1/2 = 50.
//     Top 1 = 2: most = 6 - 5 = 1, E = 100. F = 33.33.
// Scores 25, 50, 75, 33.33, 66.67: mean 250/5 = 50, median 50; deviations -25 0 25
// -16.67 16.67, squares 625 + 625 + 2 x 277.78 = 1805.56, /4 = 451.39, sd = 21.25.
// No alpha: the attempts drew different questions.
// Choices: q1 all five TRUE (1); q2 1 2 3 1 3; q3 2 4 (none) 2 5.
//
// "Quiz.tst": six attempts, all drew the same three questions.
//              q1 q2 q3   T
//   Ann         1  1  1   3
//   Ben         1  1  0   2
//   Cy          1  0  0   1
//   Dee         0  0  0   0
//   Eve         1  1  0   2
//   Fay         1  0  0   1
// q1: r = 2 1 0 0 1 0: Sx = 5, Sr = 4, Sxr = 4, Srr = 6. n.cov = 24 - 20 = 4,
//     n.var x = 30 - 25 = 5, n.var r = 36 - 16 = 20: D = 4/10 = 40. Top 5 of 0 0 0 1 1 2
//     = 4: most = 24 - 20 = 4, E = 100 (the only miss has the lowest rest score). F = 83.33.
// q2: r = 2 1 1 0 1 1: Sx = 3, Sr = 6, Sxr = 4, Srr = 8. n.cov = 24 - 18 = 6,
//     n.var x = 18 - 9 = 9, n.var r = 48 - 36 = 12: D = 6 / sqrt(108) = 57.74. Top 3 = 4:
//     most = 24 - 18 = 6, E = 100. F = 50.
// q3: r = 2 2 1 0 2 1: Sx = 1, Sr = 8, Sxr = 2, Srr = 14. n.cov = 12 - 8 = 4,
//     n.var x = 5, n.var r = 84 - 64 = 20: D = 40; top 1 = 2: most = 4, E = 100. F = 16.67.
// Alpha: item variances (n - 1) 5/30, 9/30, 5/30, sum 19/30; T sums 9, squares 19:
//     var T = (19 - 81/6) / 5 = 11/10. Alpha = 3/2 x (1 - 19/33) = 7/11 = 0.64.
// Scores 100 66.67 33.33 0 66.67 33.33: mean 50, median (33.33 + 66.67)/2 = 50;
//     squares of the deviations 2500 + 4 x 277.78 + 2500 = 6111.11, /5, sd = 34.96.
//
// "Even.tst": Ann 1 0, Ben 0 1. Each question: x = 1 0, r = 0 1: D = -100; sorted, the
// one pairs with r = 1: most = 2 x 1 - 1 x 1 = 1, n.cov = 0 - 1 = -1, E = -100.
// Both score 50: sd 0, and no alpha (var T = 0).
//
// "Solo.tst": one attempt, 1 0: F 100 and 0, no D, E, sd or alpha; mean = median = 50.
std::vector<Attempt> Class() {
    const std::string t = "2026-12-13T09:";
    return {
        Took(0xa1, "Ann", "Capitals.tst", t + "10:00", {TF(1, 1, true), MC(2, 1, false), MC(3, 2, false), Typed(4, false)}),
        Took(0xa2, "Ben", "Capitals.tst", t + "11:00", {MC(2, 2, false), TF(1, 1, true), MC(3, 4, true), Typed(4, false)}),
        Took(0xa3, "Cy", "Capitals.tst", t + "12:00", {TF(1, 1, true), MC(2, 3, true), MC(3, 0, false), Typed(4, true)}),
        Took(0xa4, "Dee", "Capitals.tst", t + "13:00", {MC(3, 2, false), MC(2, 1, false), TF(1, 1, true)}),
        Took(0xa5, "Eve", "Capitals.tst", t + "14:00", {TF(1, 1, true), MC(2, 3, true), MC(3, 5, false)}),
        Took(0xb1, "Ann", "Quiz.tst", t + "20:00", {MC(1, 1, true), MC(2, 2, true), MC(3, 3, true)}),
        Took(0xb2, "Ben", "Quiz.tst", t + "21:00", {MC(1, 1, true), MC(2, 2, true), MC(3, 1, false)}),
        Took(0xb3, "Cy", "Quiz.tst", t + "22:00", {MC(1, 1, true), MC(2, 1, false), MC(3, 1, false)}),
        Took(0xb4, "Dee", "Quiz.tst", t + "23:00", {MC(1, 2, false), MC(2, 1, false), MC(3, 0, false)}),
        Took(0xb5, "Eve", "Quiz.tst", t + "24:00", {MC(1, 1, true), MC(2, 2, true), MC(3, 2, false)}),
        Took(0xb6, "Fay", "Quiz.tst", t + "25:00", {MC(1, 1, true), MC(2, 3, false), MC(3, 2, false)}),
        Took(0xe1, "Ann", "Even.tst", t + "30:00", {TF(1, 1, true), TF(2, 1, false)}),
        Took(0xe2, "Ben", "Even.tst", t + "31:00", {TF(1, 2, false), TF(2, 2, true)}),
        Took(0x51, "Ann", "Solo.tst", t + "40:00", {Typed(1, true), Typed(2, false)}),
    };
}

constexpr double kNear = 1e-9;

void ExpectFigure(const std::optional<double>& value, const std::optional<double>& expected, const char* what) {
    ASSERT_EQ(value.has_value(), expected.has_value()) << what;
    if (expected) {
        EXPECT_NEAR(*value, *expected, kNear) << what;
    }
}

TEST(ItemStatistics, TheHandWorkedClassQuestionByQuestion) {
    const std::vector<TestFigures> tests = ItemStatistics(Class());
    const std::optional<double> none;
    const struct {
        std::size_t test;
        int question;
        QuestionKind kind;
        long attempts;
        double facility;
        std::optional<double> discrimination, efficiency;
        std::array<long, 5> choices;
        long blank;
    } cases[] = {
        {0, 1, QuestionKind::TrueFalse, 5, 100, none, none, {5, 0, 0, 0, 0}, 0},
        {0, 2, QuestionKind::MultipleChoice, 5, 40, 100.0 / 6, 100.0 / 6, {2, 1, 2, 0, 0}, 0},
        {0, 3, QuestionKind::MultipleChoice, 5, 20, -37.5, -300.0 / 7, {0, 2, 0, 1, 1}, 1},
        {0, 4, QuestionKind::Typed, 3, 100.0 / 3, 50, 100, {0, 0, 0, 0, 0}, 0},
        {1, 1, QuestionKind::TrueFalse, 2, 50, -100, -100, {1, 1, 0, 0, 0}, 0},
        {1, 2, QuestionKind::TrueFalse, 2, 50, -100, -100, {1, 1, 0, 0, 0}, 0},
        {2, 1, QuestionKind::MultipleChoice, 6, 500.0 / 6, 40, 100, {5, 1, 0, 0, 0}, 0},
        {2, 2, QuestionKind::MultipleChoice, 6, 50, 600 / std::sqrt(108.0), 100, {2, 3, 1, 0, 0}, 0},
        {2, 3, QuestionKind::MultipleChoice, 6, 100.0 / 6, 40, 100, {2, 2, 1, 0, 0}, 1},
        {3, 1, QuestionKind::Typed, 1, 100, none, none, {0, 0, 0, 0, 0}, 0},
        {3, 2, QuestionKind::Typed, 1, 0, none, none, {0, 0, 0, 0, 0}, 0},
    };
    ASSERT_EQ(tests.size(), 4u);
    EXPECT_EQ(tests[0].test, "Capitals.tst");  // in the order of the names
    EXPECT_EQ(tests[1].test, "Even.tst");
    EXPECT_EQ(tests[2].test, "Quiz.tst");
    EXPECT_EQ(tests[3].test, "Solo.tst");
    std::size_t seen = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(tests[c.test].test + " question " + std::to_string(c.question));
        const std::vector<QuestionFigures>& questions = tests[c.test].questions;
        const auto q = std::find_if(questions.begin(), questions.end(),
                                    [&](const QuestionFigures& f) { return f.question == c.question; });
        ASSERT_NE(q, questions.end());
        ++seen;
        EXPECT_EQ(q->kind, c.kind);
        EXPECT_EQ(q->attempts, c.attempts);
        EXPECT_NEAR(q->facility, c.facility, kNear);
        ExpectFigure(q->discrimination, c.discrimination, "discrimination");
        ExpectFigure(q->efficiency, c.efficiency, "efficiency");
        EXPECT_EQ(q->choices, c.choices);
        EXPECT_EQ(q->blank, c.blank);
    }
    std::size_t all = 0;
    for (const TestFigures& t : tests) all += t.questions.size();
    EXPECT_EQ(all, seen) << "no question more";
}

TEST(ItemStatistics, TheHandWorkedClassTestByTest) {
    const std::vector<TestFigures> tests = ItemStatistics(Class());
    const std::optional<double> none;
    const struct {
        const char* test;
        long attempts;
        double mean, median;
        std::optional<double> sd, alpha;
        std::array<long, 10> bands;  // a score on a band's edge (50, 100) counts in the band above
    } cases[] = {
        {"Capitals.tst", 5, 50, 50, std::sqrt((625 + 625 + 2 * (50.0 / 3) * (50.0 / 3)) / 4), none,
         {0, 0, 1, 1, 0, 1, 1, 1, 0, 0}},
        {"Even.tst", 2, 50, 50, 0.0, none, {0, 0, 0, 0, 0, 2, 0, 0, 0, 0}},
        {"Quiz.tst", 6, 50, 50, std::sqrt((5000 + 4 * (50.0 / 3) * (50.0 / 3)) / 5), 7.0 / 11,
         {1, 0, 0, 2, 0, 0, 2, 0, 0, 1}},
        {"Solo.tst", 1, 50, 50, none, none, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0}},
    };
    ASSERT_EQ(tests.size(), std::size(cases));
    for (std::size_t i = 0; i < tests.size(); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.test);
        EXPECT_EQ(tests[i].test, c.test);
        EXPECT_EQ(tests[i].attempts, c.attempts);
        EXPECT_NEAR(tests[i].mean, c.mean, kNear);
        EXPECT_NEAR(tests[i].median, c.median, kNear);
        ExpectFigure(tests[i].sd, c.sd, "sd");
        ExpectFigure(tests[i].alpha, c.alpha, "alpha");
        EXPECT_EQ(tests[i].scoreBands, c.bands);
    }
}

// Questions every attempt got right add the same to every rest score: the covariances,
// and with them the discrimination and efficiency of the others, do not change. With a
// hundred of them the rest scores are too many to count in a table of their own and are
// kept one by one instead; the figures are the same either way.
TEST(ItemStatistics, QuestionsEveryoneGotRightChangeNoOtherQuestionsFigures) {
    std::vector<Attempt> padded;
    for (const Attempt& a : Class()) {
        if (a.test != "Quiz.tst") continue;
        Attempt more = a;
        for (int q = 101; q <= 200; ++q) {
            AnswerMark m;
            m.question = static_cast<std::int16_t>(q);
            m.kind = QuestionKind::Typed;
            m.correct = true;
            more.marks.push_back(m);
        }
        padded.push_back(more);
    }
    const std::vector<TestFigures> plain = ItemStatistics(Class());
    const std::vector<TestFigures> tests = ItemStatistics(padded);
    ASSERT_EQ(tests.size(), 1u);
    ASSERT_EQ(tests[0].questions.size(), 103u);
    for (std::size_t i = 0; i < 3; ++i) {
        const QuestionFigures& q = tests[0].questions[i];
        const QuestionFigures& before = plain[2].questions[i];
        SCOPED_TRACE(q.question);
        EXPECT_NEAR(q.facility, before.facility, kNear);
        ExpectFigure(q.discrimination, before.discrimination, "discrimination");
        ExpectFigure(q.efficiency, before.efficiency, "efficiency");
    }
    EXPECT_FALSE(tests[0].questions[50].discrimination);
}

TEST(ItemStatistics, AQuestionEditedBetweenAttemptsShowsTheKindItWasLastAskedAs) {
    // Listed out of order: the typed question became a multiple-choice one.
    const std::vector<TestFigures> tests = ItemStatistics({
        Took(0xf3, "Cy", "Quiz.tst", "2026-12-14T09:00:00", {MC(1, 3, true)}),
        Took(0xf2, "Ben", "Quiz.tst", "2026-12-13T10:00:00", {MC(1, 0, false)}),
        Took(0xf1, "Ann", "Quiz.tst", "2026-12-13T09:00:00", {Typed(1, false)}),
    });
    ASSERT_EQ(tests.size(), 1u);
    ASSERT_EQ(tests[0].questions.size(), 1u);
    const QuestionFigures& q = tests[0].questions[0];
    EXPECT_EQ(q.kind, QuestionKind::MultipleChoice);
    EXPECT_EQ(q.attempts, 3);
    EXPECT_EQ(q.choices, (std::array<long, 5>{0, 0, 1, 0, 0}));  // the typed answer counts in neither
    EXPECT_EQ(q.blank, 1);
}

TEST(ItemStatistics, TheCsvRoundsToTwoDecimalsAndLeavesTypedChoicesEmpty) {
    EXPECT_EQ(ItemStatisticsCsv(ItemStatistics(Class())),
              "test,question,kind,attempts,facility,discrimination_index,discriminative_efficiency,"
              "choice1,choice2,choice3,choice4,choice5,blank\r\n"
              "Capitals.tst,1,TRUE/FALSE,5,100.00,,,5,0,0,0,0,0\r\n"
              "Capitals.tst,2,MULTIPLE,5,40.00,16.67,16.67,2,1,2,0,0,0\r\n"
              "Capitals.tst,3,MULTIPLE,5,20.00,-37.50,-42.86,0,2,0,1,1,1\r\n"
              "Capitals.tst,4,TYPED,3,33.33,50.00,100.00,,,,,,\r\n"
              "Even.tst,1,TRUE/FALSE,2,50.00,-100.00,-100.00,1,1,0,0,0,0\r\n"
              "Even.tst,2,TRUE/FALSE,2,50.00,-100.00,-100.00,1,1,0,0,0,0\r\n"
              "Quiz.tst,1,MULTIPLE,6,83.33,40.00,100.00,5,1,0,0,0,0\r\n"
              "Quiz.tst,2,MULTIPLE,6,50.00,57.74,100.00,2,3,1,0,0,0\r\n"
              "Quiz.tst,3,MULTIPLE,6,16.67,40.00,100.00,2,2,1,0,0,1\r\n"
              "Solo.tst,1,TYPED,1,100.00,,,,,,,,\r\n"
              "Solo.tst,2,TYPED,1,0.00,,,,,,,,\r\n"
              "\r\n"
              "test,attempts,mean,median,sd,alpha\r\n"
              "Capitals.tst,5,50.00,50.00,21.25,\r\n"
              "Even.tst,2,50.00,50.00,0.00,\r\n"
              "Quiz.tst,6,50.00,50.00,34.96,0.64\r\n"
              "Solo.tst,1,50.00,50.00,,\r\n");
    EXPECT_EQ(ItemStatisticsCsv({}),
              "test,question,kind,attempts,facility,discrimination_index,discriminative_efficiency,"
              "choice1,choice2,choice3,choice4,choice5,blank\r\n\r\ntest,attempts,mean,median,sd,alpha\r\n");
}

TEST(ItemStatistics, TwoDecimalsWithADotAndNoNegativeZero) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {{0, "0.00"},        {100, "100.00"},       {100.0 / 6, "16.67"}, {-300.0 / 7, "-42.86"},
                 {-0.004, "0.00"},   {-0.005001, "-0.01"},  {0.125, "0.12"},      {0.375, "0.38"},
                 {1e9 / 3, "333333333.33"}};
    for (const auto& c : cases) EXPECT_EQ(TwoDecimals(c.value), c.shown) << c.value;
}

// The line of the table that shows `question` of the test whose block starts with `test`.
std::string RowOf(const std::string& table, const std::string& test, int question) {
    std::size_t at = table.find(test + "\n");
    if (at == std::string::npos) return {};
    at = table.find("Question", at);
    const std::string lead = "\n  " + std::string(8 - std::to_string(question).size(), ' ') + std::to_string(question) + "  ";
    at = table.find(lead, at);
    if (at == std::string::npos) return {};
    return table.substr(at + 1, table.find('\n', at + 1) - at - 1);
}

TEST(ItemStatistics, TheTableFlagsEasyHardAndNegativelyDiscriminatingQuestionsInWords) {
    const std::string table = ItemStatisticsTable(ItemStatistics(Class()));
    const struct {
        const char* test;
        int question;
        bool easy, hard, negative;
    } cases[] = {
        {"Capitals.tst", 1, true, false, false},  {"Capitals.tst", 2, false, false, false},
        {"Capitals.tst", 3, false, false, true},  // facility 20 is not below 20
        {"Capitals.tst", 4, false, false, false}, {"Even.tst", 1, false, false, true},
        {"Quiz.tst", 1, false, false, false},     {"Quiz.tst", 3, false, true, false},
        {"Solo.tst", 1, true, false, false},      {"Solo.tst", 2, false, true, false},
    };
    for (const auto& c : cases) {
        const std::string row = RowOf(table, c.test, c.question);
        SCOPED_TRACE(std::string(c.test) + " question " + std::to_string(c.question) + ": " + row);
        ASSERT_FALSE(row.empty()) << table;
        EXPECT_EQ(row.find("facility above 90") != std::string::npos, c.easy);
        EXPECT_EQ(row.find("facility below 20") != std::string::npos, c.hard);
        EXPECT_EQ(row.find("negative discrimination") != std::string::npos, c.negative);
    }
    EXPECT_NE(table.find("Cronbach's alpha: 0.64"), std::string::npos) << table;
    EXPECT_NE(table.find("mean 50.00, median 50.00, standard deviation 21.25"), std::string::npos) << table;
    EXPECT_NE(table.find("-37.50"), std::string::npos) << table;
}

TEST(ItemStatistics, AttemptsAsRowsInTheOrderTheyFinishedWithTheLoggedScore) {
    const std::vector<Attempt> attempts = {
        Took(0xc1, "Ann, Jr", "Quiz.tst", "2026-12-14T08:00:00", {MC(3, 1, true), MC(1, 1, false), MC(2, 1, true)}),
        Took(0xc2, "Ben", "Capitals.tst", "2026-12-13T08:00:00", {MC(5, 1, true), MC(1, 1, false), MC(2, 1, false)}),
        Took(0xc3, "Cy", "Quiz.tst", "2026-12-13T09:00:00", {MC(1, 1, false)}),
    };
    EXPECT_EQ(AttemptsCsv(attempts),
              "attempt,finished,taker,test,score,q1,q2,q3,q4,q5\r\n"
              "00000000000000c2,2026-12-13T08:00:00,Ben,Capitals.tst,33,0,0,,,1\r\n"
              "00000000000000c3,2026-12-13T09:00:00,Cy,Quiz.tst,0,0,,,,\r\n"
              "00000000000000c1,2026-12-14T08:00:00,\"Ann, Jr\",Quiz.tst,66,0,1,1,,\r\n");
    EXPECT_EQ(AttemptsCsv({}), "attempt,finished,taker,test,score\r\n");
}

}  // namespace
}  // namespace quorvel
