// How each question of a test did, from the attempts of its takers (read from the
// answers files): how many got it right, whether it told the stronger takers from the
// weaker ones, which choices were picked; and, per test, the scores and their
// reliability.
//
// For attempt a and question i, x(a,i) is 1 when a answered i correctly, 0 when not,
// and counted only over the attempts that drew i; T(a) is the number a got right, and
// the rest score r(a,i) = T(a) - x(a,i) is what a got right on its other questions.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "answers_read.h"
#include "question.h"

namespace quorvel {

struct QuestionFigures {
    int question = 0;  // the question's number in the test file
    QuestionKind kind = QuestionKind::TrueFalse;  // as the latest attempt that drew it says
    long attempts = 0;  // the attempts that drew it
    // 100 x the share of those attempts that got it right.
    double facility = 0;
    // Discrimination index: 100 x the correlation (Pearson) of x and r. None when either
    // is the same for every attempt.
    std::optional<double> discrimination;
    // Discriminative efficiency: 100 x cov(x, r) / the covariance of x and r each sorted
    // ascending, the most the same scores could give. None when that most is 0.
    std::optional<double> efficiency;
    // True/false and multiple choice: the attempts that picked each stored choice 1..5,
    // and those that answered nothing (lines of typed answers count in neither).
    std::array<long, 5> choices{};
    long blank = 0;
};

struct TestFigures {
    std::string test;
    long attempts = 0;
    // Of the attempts' scores, 100 x T(a) / the questions a drew, unrounded.
    double mean = 0, median = 0;
    std::optional<double> sd;  // divided by n - 1; none for one attempt
    // Cronbach's alpha, k/(k-1) x (1 - sum of var(x.i) / var(T)), every variance divided
    // by n - 1; only when every attempt drew the same k >= 2 questions, there are two
    // attempts or more and var(T) > 0.
    std::optional<double> alpha;
    // The attempts by score in ten bands of ten points: band b holds the scores from
    // 10 x b to under 10 x (b + 1), and the last band 100 too.
    std::array<long, 10> scoreBands{};
    std::vector<QuestionFigures> questions;  // by number
};

// What makes a question worth a second look: most got it right (facility above 90), few
// did (below 20), or the weaker takers got it right more often than the stronger (a
// discrimination index below 0, as shown to two decimals).
struct QuestionFlags {
    bool easy = false, hard = false, negative = false;
    bool any() const { return easy || hard || negative; }
};
QuestionFlags FlagsOf(const QuestionFigures& question);
// The flags in words, joined by "; ": "easy (facility above 90)", "hard (facility below
// 20)", "negative discrimination (weaker takers did better on it)". Empty for none.
std::string FlagWords(const QuestionFigures& question);

// The figures of every test the attempts are of, in the order of the tests' names.
// A question an attempt lists twice counts once, as first listed. Memory grows with the
// attempts and the questions they drew.
std::vector<TestFigures> ItemStatistics(const std::vector<Attempt>& attempts);

// A figure as the tables print it: two decimals, a dot as decimal sign whatever the
// locale, and no "-0.00".
std::string TwoDecimals(double value);

// The figures as CSV (RFC 4180, CR LF): the questions' table
//   test,question,kind,attempts,facility,discrimination_index,discriminative_efficiency,
//   choice1,choice2,choice3,choice4,choice5,blank
// (the choice and blank cells of typed questions empty), one empty line, then the tests'
//   test,attempts,mean,median,sd,alpha
std::string ItemStatisticsCsv(const std::vector<TestFigures>& tests);

// The figures as tables for a terminal: per test its figures, then a line per question,
// with words for a question most got right (facility above 90), one few got right (below
// 20), and one the weaker takers got right more often than the stronger (a negative
// discrimination index).
std::string ItemStatisticsTable(const std::vector<TestFigures>& tests);

// A test's questions as a table for a terminal (TextTable): a heading line, then a line
// per question whose last cell, headed `flagsHeading`, is `flags`' words for it.
std::string QuestionsTable(const TestFigures& test, const std::string& flagsHeading,
                           std::string (*flags)(const QuestionFigures&));

// One row per attempt, in the order they finished: attempt,finished,taker,test,score,
// q1,q2,... up to the highest question number any attempt drew; each question's cell 1,
// 0, or empty when the attempt did not draw it. The score is the percentage correct as
// the score log records it (ScorePercent). RFC 4180, CR LF.
std::string AttemptsCsv(const std::vector<Attempt>& attempts);

}  // namespace quorvel
