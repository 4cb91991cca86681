#include "item_stats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <map>
#include <numeric>

#include "score_log.h"
#include "score_results.h"  // CsvField, TextTable
#include "test_record.h"

namespace quorvel {

namespace {

// Sums of squares and products of whole scores, exact: n times a sum of squares passes
// what 64 bits hold long before memory runs out.
using Wide = __int128;

constexpr std::size_t kQuestionSlots = static_cast<std::size_t>(kMaxTestRecords);

// Marks each question of one attempt as it comes, so that one listed twice counts once.
class FirstListing {
public:
    // True the first time `question` comes within the current attempt.
    bool First(int question) {
        std::uint32_t& seen = seen_[static_cast<std::size_t>(question) % kQuestionSlots];
        if (seen == round_) return false;
        seen = round_;
        return true;
    }
    void NextAttempt() { ++round_; }

private:
    std::vector<std::uint32_t> seen_ = std::vector<std::uint32_t>(kQuestionSlots, 0);
    std::uint32_t round_ = 1;
};

// What one question gathers over the attempts that drew it: for each attempt, x (1 for a
// right answer) and its total T, so that the rest score is r = T - x. While the room they
// take stays small, the attempts are tallied by T and x (the sums below worked out from
// the tallies at the end); else the sums are kept as they come, with the rest scores one
// by one.
struct QuestionSums {
    QuestionFigures figures;
    // The attempts by what they picked: stored choices 1..5, none, and a typed answer.
    std::array<long, 7> picks{};
    long long n = 0, x = 0, r = 0, rr = 0, xr = 0;
    // Where its tallies start in the tallies of all questions: 2 T + x counts the attempts
    // with total T and that x. kNoTallies when it has none (the sums are kept instead).
    std::size_t tallies = 0;
    std::vector<std::int32_t> rest;
};
constexpr std::size_t kNoTallies = static_cast<std::size_t>(-1);

// A finishing time YYYY-MM-DDTHH:MM:SS as the number YYYYMMDDHHMMSS: they order alike.
long long TimeKey(const std::string& finished) {
    long long key = 0;
    for (char c : finished)
        if (c >= '0' && c <= '9') key = key * 10 + (c - '0');
    return key;
}

// The middle of the values (the mean of the middle two for an even count).
double Median(std::vector<double> values) {
    const std::size_t n = values.size();
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(n / 2);
    std::nth_element(values.begin(), middle, values.end());
    if (n % 2 == 1) return *middle;
    return (*std::max_element(values.begin(), middle) + *middle) / 2;
}

// The attempts are read one after the other, each with texts and question lines of its
// own elsewhere in memory: those of the attempt kAhead places on are asked for early.
constexpr std::size_t kAhead = 4;
void Prefetch(const Attempt& attempt) {
    __builtin_prefetch(attempt.test.data());
    __builtin_prefetch(attempt.finished.data());
    __builtin_prefetch(attempt.marks.data());
    __builtin_prefetch(reinterpret_cast<const char*>(attempt.marks.data()) + 64);
}

// Where a question line counts in QuestionSums::picks.
std::size_t PickOf(const AnswerMark& mark) {
    const unsigned choice = static_cast<unsigned>(mark.choice) - 1;  // 0..4 for a stored choice
    const std::size_t pick = choice < 5 ? choice : 5;
    return mark.kind == QuestionKind::Typed ? 6 : pick;
}

// The attempts of one test, with their question lines in all and the most of one attempt + 1.
struct OfTest {
    std::vector<const Attempt*> attempts;
    std::size_t marks = 0, width = 1;
};

TestFigures FiguresOf(const std::string& test, const OfTest& ofTest) {
    const std::vector<const Attempt*>& attempts = ofTest.attempts;
    TestFigures figures;
    figures.test = test;
    figures.attempts = static_cast<long>(attempts.size());
    const long long n = figures.attempts;

    // Tallying by T and x takes 2 (highest T + 1) cells a question: done while the cells
    // stay within twice the marks, else the sums are kept as they come.
    const std::size_t width = ofTest.width;
    const std::size_t cellBudget = 2 * ofTest.marks + 4096;
    std::vector<long long> tallies;

    FirstListing listing;
    std::vector<int> slotOf(kQuestionSlots, -1);
    std::vector<QuestionSums> sums;
    // What each question's lines change as they come, apart from `sums` so that it takes
    // little room: where its tallies start, its picks, and the finishing time (as a
    // number) whose kind it takes, and that kind.
    struct alignas(64) Hot {
        std::size_t tallies = kNoTallies;
        long long latest = -1;
        QuestionKind kind = QuestionKind::TrueFalse;
        std::array<long, 7> picks{};
    };
    std::vector<Hot> hots;
    std::vector<int> total(attempts.size(), 0), drawn(attempts.size(), 0);
    for (std::size_t a = 0; a < attempts.size(); ++a) {
        const Attempt& attempt = *attempts[a];
        if (a + kAhead < attempts.size()) Prefetch(*attempts[a + kAhead]);
        // T(a) and the questions drawn, each question once.
        bool repeats = false;
        int right = 0, questions = 0;
        for (const AnswerMark& mark : attempt.marks) {
            if (mark.question < 1 || !listing.First(mark.question)) {
                repeats = true;
                continue;
            }
            ++questions;
            right += mark.correct ? 1 : 0;
        }
        total[a] = right;
        drawn[a] = questions;
        // x(a,i) and r(a,i) for each question it drew (a question listed twice, the first time).
        if (repeats) listing.NextAttempt();
        const long long key = TimeKey(attempt.finished);
        int* const slots = slotOf.data();
        Hot* hot = hots.data();
        long long* row = tallies.data() + 2 * static_cast<std::size_t>(right);
        for (const AnswerMark& mark : attempt.marks) {
            if (repeats && (mark.question < 1 || !listing.First(mark.question))) continue;
            int slot = slots[mark.question];
            if (slot < 0) {
                slot = static_cast<int>(sums.size());
                slots[mark.question] = slot;
                sums.emplace_back();
                sums.back().figures.question = mark.question;
                hots.emplace_back();
                if (tallies.size() + 2 * width <= cellBudget) {
                    hots.back().tallies = tallies.size();
                    tallies.resize(tallies.size() + 2 * width, 0);
                }
                hot = hots.data();
                row = tallies.data() + 2 * static_cast<std::size_t>(right);
            }
            Hot& h = hot[slot];
            const unsigned x = mark.correct ? 1 : 0;
            if (h.tallies != kNoTallies) {
                ++row[h.tallies + x];
            } else {
                QuestionSums& q = sums[static_cast<std::size_t>(slot)];
                const int r = right - static_cast<int>(x);
                ++q.n;
                q.x += x;
                q.r += r;
                q.rr += static_cast<long long>(r) * r;
                q.xr += static_cast<long long>(x) * r;
                q.rest.push_back(r);
            }
            ++h.picks[PickOf(mark)];
            if (key >= h.latest) {
                h.latest = key;
                h.kind = mark.kind;
            }
        }
        listing.NextAttempt();
    }

    for (std::size_t slot = 0; slot < sums.size(); ++slot) {
        sums[slot].tallies = hots[slot].tallies;
        sums[slot].picks = hots[slot].picks;
        sums[slot].figures.kind = hots[slot].kind;
    }
    std::vector<long long> counts;  // the attempts by rest score, for a question tallied
    for (QuestionSums& q : sums) {
        QuestionFigures& f = q.figures;
        for (std::size_t c = 0; c < 5; ++c) f.choices[c] = q.picks[c];
        f.blank = q.picks[5];
        if (q.tallies != kNoTallies) {
            // The sums from the tallies: x = 0 gives r = T, x = 1 gives r = T - 1.
            counts.assign(width, 0);
            for (std::size_t t = 0; t < width; ++t) {
                const long long wrong = tallies[q.tallies + 2 * t], right = tallies[q.tallies + 2 * t + 1];
                const long long r = static_cast<long long>(t);
                q.n += wrong + right;
                q.x += right;
                q.r += r * wrong + (r - 1) * right;
                q.rr += r * r * wrong + (r - 1) * (r - 1) * right;
                q.xr += (r - 1) * right;
                counts[t] += wrong;
                if (right > 0) counts[t - 1] += right;  // T >= x
            }
        }
        f.attempts = static_cast<long>(q.n);
        f.facility = 100.0 * static_cast<double>(q.x) / static_cast<double>(q.n);
        // n times each (co)variance: the n's cancel in every ratio below.
        const Wide sxx = Wide(q.n) * q.x - Wide(q.x) * q.x;
        const Wide srr = Wide(q.n) * q.rr - Wide(q.r) * q.r;
        const Wide sxr = Wide(q.n) * q.xr - Wide(q.x) * q.r;
        if (sxx > 0 && srr > 0)
            f.discrimination = 100.0 * static_cast<double>(sxr) /
                               (std::sqrt(static_cast<double>(sxx)) * std::sqrt(static_cast<double>(srr)));
        // Sorted ascending, the x(a,i) that are 1 pair with the highest rest scores.
        long long top = 0;
        if (q.tallies != kNoTallies) {
            long long left = q.x;
            for (std::size_t r = counts.size(); r-- > 0 && left > 0;) {
                const long long take = std::min<long long>(left, counts[r]);
                top += take * static_cast<long long>(r);
                left -= take;
            }
        } else {
            const auto ones = static_cast<std::ptrdiff_t>(q.x);
            std::nth_element(q.rest.begin(), q.rest.end() - ones, q.rest.end());
            top = std::accumulate(q.rest.end() - ones, q.rest.end(), 0LL);
            q.rest = {};
        }
        const Wide most = Wide(q.n) * top - Wide(q.x) * q.r;
        if (most > 0) f.efficiency = 100.0 * static_cast<double>(sxr) / static_cast<double>(most);
    }
    tallies = {};
    std::sort(sums.begin(), sums.end(),
              [](const QuestionSums& a, const QuestionSums& b) { return a.figures.question < b.figures.question; });

    std::vector<double> scores(attempts.size());
    long long totalSum = 0, totalSquares = 0;
    bool sameQuestions = true;
    for (std::size_t a = 0; a < attempts.size(); ++a) {
        scores[a] = drawn[a] > 0 ? 100.0 * total[a] / drawn[a] : 0.0;
        // In whole numbers, so that 70 percent lies in band 7 however the division rounds.
        const int band = drawn[a] > 0 ? std::min(9, 10 * total[a] / drawn[a]) : 0;
        ++figures.scoreBands[static_cast<std::size_t>(band)];
        totalSum += total[a];
        totalSquares += static_cast<long long>(total[a]) * total[a];
        // Each attempt draws each question once: as many as there are, and it drew all.
        sameQuestions = sameQuestions && static_cast<std::size_t>(drawn[a]) == sums.size();
    }
    figures.mean = std::accumulate(scores.begin(), scores.end(), 0.0) / static_cast<double>(n);
    figures.median = Median(scores);
    if (n >= 2) {
        double squares = 0;
        for (double s : scores) squares += (s - figures.mean) * (s - figures.mean);
        figures.sd = std::sqrt(squares / static_cast<double>(n - 1));
    }
    const long long k = static_cast<long long>(sums.size());
    const Wide totalVariance = Wide(n) * totalSquares - Wide(totalSum) * totalSum;
    if (sameQuestions && k >= 2 && n >= 2 && totalVariance > 0) {
        Wide itemVariances = 0;
        for (const QuestionSums& q : sums) itemVariances += Wide(n) * q.x - Wide(q.x) * q.x;
        figures.alpha = static_cast<double>(k) / static_cast<double>(k - 1) *
                        (1 - static_cast<double>(itemVariances) / static_cast<double>(totalVariance));
    }
    for (QuestionSums& q : sums) figures.questions.push_back(q.figures);
    return figures;
}

std::string Figure(const std::optional<double>& value) { return value ? TwoDecimals(*value) : std::string(); }

bool IsTyped(const QuestionFigures& q) { return q.kind == QuestionKind::Typed; }

}  // namespace

QuestionFlags FlagsOf(const QuestionFigures& q) {
    QuestionFlags flags;
    flags.easy = q.facility > 90;
    flags.hard = q.facility < 20;
    // As shown: a figure that rounds to 0.00 is not called negative.
    flags.negative = q.discrimination && TwoDecimals(*q.discrimination).front() == '-';
    return flags;
}

std::string FlagWords(const QuestionFigures& q) {
    const QuestionFlags flags = FlagsOf(q);
    std::string text;
    const auto add = [&text](const char* words) { text += (text.empty() ? "" : "; ") + std::string(words); };
    if (flags.easy) add("easy (facility above 90)");
    if (flags.hard) add("hard (facility below 20)");
    if (flags.negative) add("negative discrimination (weaker takers did better on it)");
    return text;
}

std::vector<TestFigures> ItemStatistics(const std::vector<Attempt>& attempts) {
    std::map<std::string, OfTest> byTest;
    for (std::size_t a = 0; a < attempts.size(); ++a) {
        if (a + 2 * kAhead < attempts.size()) __builtin_prefetch(attempts[a + 2 * kAhead].test.data());
        const Attempt& attempt = attempts[a];
        if (attempt.marks.empty()) continue;
        OfTest& ofTest = byTest[attempt.test];
        ofTest.attempts.push_back(&attempt);
        ofTest.marks += attempt.marks.size();
        ofTest.width = std::max(ofTest.width, attempt.marks.size() + 1);
    }
    std::vector<TestFigures> tests;
    for (const auto& [test, ofTest] : byTest) tests.push_back(FiguresOf(test, ofTest));
    return tests;
}

std::string TwoDecimals(double value) {
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
    if (error != std::errc()) return "?";
    std::string shown(text, end);
    if (shown == "-0.00") shown = "0.00";
    return shown;
}

std::string ItemStatisticsCsv(const std::vector<TestFigures>& tests) {
    std::string csv =
        "test,question,kind,attempts,facility,discrimination_index,discriminative_efficiency,"
        "choice1,choice2,choice3,choice4,choice5,blank\r\n";
    for (const TestFigures& t : tests) {
        for (const QuestionFigures& q : t.questions) {
            csv += CsvField(t.test) + ',' + std::to_string(q.question) + ',' + std::string(KindWord(q.kind)) + ',' +
                   std::to_string(q.attempts) + ',' + TwoDecimals(q.facility) + ',' + Figure(q.discrimination) +
                   ',' + Figure(q.efficiency);
            for (long count : q.choices) csv += ',' + (IsTyped(q) ? std::string() : std::to_string(count));
            csv += ',' + (IsTyped(q) ? std::string() : std::to_string(q.blank)) + "\r\n";
        }
    }
    csv += "\r\ntest,attempts,mean,median,sd,alpha\r\n";
    for (const TestFigures& t : tests)
        csv += CsvField(t.test) + ',' + std::to_string(t.attempts) + ',' + TwoDecimals(t.mean) + ',' +
               TwoDecimals(t.median) + ',' + Figure(t.sd) + ',' + Figure(t.alpha) + "\r\n";
    return csv;
}

std::string ItemStatisticsTable(const std::vector<TestFigures>& tests) {
    if (tests.empty()) return "No attempts.\n";
    std::string text;
    for (const TestFigures& t : tests) {
        if (!text.empty()) text += '\n';
        text += TextTable({{t.test}}, {true});
        text += "  Attempts: " + std::to_string(t.attempts) + "\n";
        text += "  Scores (percent correct): mean " + TwoDecimals(t.mean) + ", median " + TwoDecimals(t.median) +
                ", standard deviation " + (t.sd ? TwoDecimals(*t.sd) : "none (one attempt)") + "\n";
        text += "  Cronbach's alpha: " +
                (t.alpha ? TwoDecimals(*t.alpha)
                         : std::string("none (it needs two attempts or more that drew the same two questions or "
                                       "more, and scores that differ)")) +
                "\n\n";
        const std::string table = QuestionsTable(t, "Note", FlagWords);
        // Indented under the test's figures.
        std::size_t start = 0;
        while (start < table.size()) {
            const std::size_t end = table.find('\n', start);
            text += "  " + table.substr(start, end + 1 - start);
            start = end + 1;
        }
    }
    text += "\nFacility: percent of the attempts that got the question right.\n"
            "Discrimination: how getting it right goes with the rest of the test (by correlation), -100 to 100.\n"
            "Efficiency: the discrimination's covariance as a percent of the most those scores allow.\n"
            "1-5: attempts that picked each choice; Blank: attempts that answered nothing.\n";
    return text;
}

std::string QuestionsTable(const TestFigures& test, const std::string& flagsHeading,
                           std::string (*flags)(const QuestionFigures&)) {
    std::vector<std::vector<std::string>> rows = {{"Question", "Kind", "Attempts", "Facility", "Discrimination",
                                                   "Efficiency", "1", "2", "3", "4", "5", "Blank", flagsHeading}};
    for (const QuestionFigures& q : test.questions) {
        std::vector<std::string> row = {std::to_string(q.question), std::string(KindWord(q.kind)),
                                        std::to_string(q.attempts), TwoDecimals(q.facility),
                                        Figure(q.discrimination), Figure(q.efficiency)};
        for (long count : q.choices) row.push_back(IsTyped(q) ? std::string() : std::to_string(count));
        row.push_back(IsTyped(q) ? std::string() : std::to_string(q.blank));
        row.push_back(flags(q));
        rows.push_back(std::move(row));
    }
    return TextTable(std::move(rows),
                     {false, true, false, false, false, false, false, false, false, false, false, false, true});
}

std::string AttemptsCsv(const std::vector<Attempt>& attempts) {
    int highest = 0;
    for (const Attempt& attempt : attempts)
        for (const AnswerMark& mark : attempt.marks) highest = std::max<int>(highest, mark.question);
    std::vector<std::size_t> order(attempts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return attempts[a].finished < attempts[b].finished; });

    std::string csv = "attempt,finished,taker,test,score";
    for (int q = 1; q <= highest; ++q) csv += ",q" + std::to_string(q);
    csv += "\r\n";
    std::vector<char> cells(static_cast<std::size_t>(highest) + 1);
    for (const std::size_t a : order) {
        const Attempt& attempt = attempts[a];
        std::fill(cells.begin(), cells.end(), 0);
        long long correct = 0, drawn = 0;
        for (const AnswerMark& mark : attempt.marks) {
            if (mark.question < 1) continue;
            char& cell = cells[static_cast<std::size_t>(mark.question)];
            if (cell != 0) continue;  // listed twice: the first counts
            cell = mark.correct ? '1' : '0';
            ++drawn;
            correct += mark.correct ? 1 : 0;
        }
        csv += attempt.IdText() + ',' + CsvField(attempt.finished) + ',' + CsvField(attempt.taker) + ',' +
               CsvField(attempt.test) + ',' + std::to_string(ScorePercent(correct, drawn));
        for (int q = 1; q <= highest; ++q) {
            csv += ',';
            if (const char cell = cells[static_cast<std::size_t>(q)]; cell != 0) csv += cell;
        }
        csv += "\r\n";
    }
    return csv;
}

}  // namespace quorvel
