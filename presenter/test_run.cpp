// The rules of a test run.
#include "test_run.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "codepage.h"
#include "field_cipher.h"
#include "paths.h"
#include "question.h"

namespace quorvel::presenter {

namespace {

// Which stored choice (1..5) stands at positions A..E, for the orders 1..8.
const std::array<std::array<int, 5>, 8> kChoiceOrders = {{
    {1, 2, 3, 4, 5},
    {2, 3, 1, 4, 5},
    {5, 1, 4, 2, 3},
    {5, 4, 3, 2, 1},
    {3, 5, 2, 1, 4},
    {1, 3, 5, 4, 2},
    {4, 2, 1, 3, 5},
    {3, 1, 4, 5, 2},
}};

// A header text field: empty when it starts with a zero byte (no value was ever
// stored), otherwise the whole field without its trailing spaces.
template <std::size_t N>
std::string HeaderText(const char (&field)[N]) {
    // A first zero byte marks a field that was never written, so nothing after it is read.
    // Otherwise the whole field is taken and only its trailing spaces are dropped, so leading
    // spaces stay.
    if (field[0] == '\0') return {};
    return TrimRight(FieldText(field));
}

// Pads to at least two digits for the clock's minutes and seconds: 5 gives "05" and 12 stays "12".
std::string TwoDigits(int value) {
    std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace

// Works byte by byte on a copy. Each branch maps a lower-case byte to its capital by a fixed
// offset. ASCII and the 0xE0..0xFE block sit 0x20 above their capitals, so 'a' (0x61) becomes 'A'
// (0x41). 0xF7 is skipped because it is the division sign, not a letter.
std::string UpperCase1252(const std::string& text) {
    std::string result = text;
    for (char& ch : result) {
        const auto c = static_cast<unsigned char>(ch);
        unsigned char upper = c;
        if (c >= 'a' && c <= 'z') {
            upper = static_cast<unsigned char>(c - 0x20);
        } else if (c >= 0xE0 && c <= 0xFE && c != 0xF7) {  // à..þ, not ÷
            upper = static_cast<unsigned char>(c - 0x20);
        } else if (c == 0x9A || c == 0x9C || c == 0x9E) {  // š œ ž
            // These three sit 0x10 above their capitals, so 0x9A becomes 0x8A.
            upper = static_cast<unsigned char>(c - 0x10);
        } else if (c == 0xFF) {  // ÿ
            // The capital of ÿ lies outside the 0xE0 block, so it needs a mapping of its own.
            upper = 0x9F;
        }
        ch = static_cast<char>(upper);
    }
    return result;
}

// ---- Start of a run ----

void StartRun(TestRun& run) {
    // Only counters, the clock, the answer and the history are reset here. AvailableCount,
    // DrawnRecords, TestName, the feedback codes, ElapsedSeconds and FinalScore are not touched.
    run.Hours = 0;
    run.Minutes = 0;
    run.Seconds = 0;
    run.Running = true;
    run.CorrectCount = 0;
    run.QuestionCount = 0;
    run.ShownNumber = 0;
    run.AnswerOrder = 0;
    run.ScorePercent = 0;
    run.AskedCount = 0;
    run.CurrentRecord = 0;
    run.GivenAnswer.clear();
    run.Asked.clear();
    run.Ended = false;
}

void TakeHeader(TestRun& run, const TestRecord& header, const std::string& testPath) {
    // An unwritten field gives an empty code. FeedbackFor treats that as a large window with a
    // sound and every part switched off.
    run.OnCorrect = HeaderText(header::CorrectFeedback(header));
    run.OnIncorrect = HeaderText(header::IncorrectFeedback(header));
    run.TestName = TestNameOf(testPath);
}

// ---- How many questions ----

std::int32_t AvailableQuestions(long records) {
    // Compared as long, before any narrowing: a file of billions of records must not
    // wrap into a small or negative count.
    if (records <= 1) return 0;
    // records - 1 drops the header record, so a file of 13 records holds 12 questions. Above
    // kMaxQuestions + 1 records the count stops at 32,767.
    return static_cast<std::int32_t>(std::min<long>(records - 1, kMaxQuestions));
}

std::int32_t FixedQuestionCount(const TestSettings& settings, std::int32_t available) {
    // The fixed count is used only when the file has that many questions. Otherwise it falls
    // through: with NumOfQs 20, 15 available and AllowSelectNumQs off, the result is 15.
    if (settings.SameNumQs && available >= settings.NumOfQs) return settings.NumOfQs;
    if (settings.AllowSelectNumQs) return -1;
    return available;
}

std::int32_t CountFromChoice(CountChoice choice, std::int32_t available, std::int32_t custom) {
    switch (choice) {
    case CountChoice::All:
        return available;
    // Integer halving rounds down: 7 available gives 3, and 1 gives 0.
    case CountChoice::Half:
        return available / 2;
    case CountChoice::Custom:
        // std::clamp needs 1 <= available, which this guard ensures. After it, a typed 0 or a
        // negative number becomes 1, and 50 out of 12 available becomes 12.
        if (available < 1) return 0;
        return std::clamp(custom, std::int32_t{1}, available);
    }
    // Reached only for a value outside the three enumerators, which then counts as All.
    return available;
}

std::string CounterText(std::int32_t shownNumber, std::int32_t questionCount) {
    return SpaceLed(shownNumber) + " of " + SpaceLed(questionCount);
}

// ---- Drawing ----

namespace {
// The records a run can draw from: AvailableCount, which the run never sets above
// kMaxQuestions, so that record numbers up to AvailableCount + 1 cannot overflow.
std::int32_t DrawableCount(const TestRun& run) {
    // A negative AvailableCount counts as 0, leaving a table of just records 0 and 1.
    return std::clamp<std::int32_t>(run.AvailableCount, 0, kMaxQuestions);
}
}  // namespace

void ResetDraws(TestRun& run) {
    const std::int32_t available = DrawableCount(run);
    // Has slots 0..available+1, so record numbers index it directly. Records 0 and 1 are never
    // questions (question n is record n + 1), so they start out marked, leaving 2..available+1
    // free.
    run.DrawnRecords.assign(static_cast<std::size_t>(available) + 2, false);
    run.DrawnRecords[0] = true;
    run.DrawnRecords[1] = true;
}

void DiscardRandoms(const RunSources& sources) {
    // Burning clockSeconds() values before each draw makes the draw depend on the time: at 37
    // seconds past the minute, 37 values are discarded. If either source is missing, nothing is
    // discarded.
    if (!sources.clockSeconds || !sources.random) return;
    const int seconds = sources.clockSeconds();
    for (int i = 0; i < seconds; ++i) sources.random();
}

void DrawNextRecord(TestRun& run, const TestSettings& settings, const RunSources& sources) {
    const std::int32_t available = DrawableCount(run);
    const std::size_t tableSize = static_cast<std::size_t>(available) + 2;
    // Grows the table if ResetDraws was not called or AvailableCount has risen since. A newly
    // created table gets 0 and 1 marked; an existing table keeps its marks.
    if (run.DrawnRecords.size() < tableSize) {
        const bool fresh = run.DrawnRecords.empty();
        run.DrawnRecords.resize(tableSize, false);
        if (fresh) run.DrawnRecords[0] = run.DrawnRecords[1] = true;
    }
    // Anything outside the table counts as drawn, so an out-of-range CurrentRecord always forces a
    // new candidate.
    auto isDrawn = [&run](std::int32_t record) {
        return record < 0 || static_cast<std::size_t>(record) >= run.DrawnRecords.size() ||
               run.DrawnRecords[static_cast<std::size_t>(record)];
    };

    if (settings.RandomQuestions) {
        bool anyLeft = false;
        // Checks that a free record exists before drawing, so the rejection loop below only runs
        // when it can succeed.
        for (std::int32_t r = 2; r <= available + 1 && !anyLeft; ++r) anyLeft = !isDrawn(r);
        if (!anyLeft || !sources.random) return;  // nothing left to draw
        // A uniform source finds a free record long before this many rejections
        // (for the last free record the chance of missing it every time is below
        // e^-200); a source stuck on one value would otherwise never let go.
        const long long maxDraws = 1000 + 200LL * available;
        long long draws = 0;
        // CurrentRecord still holds the previous record, which is marked (or 0 after StartRun,
        // also marked), so at least one candidate is drawn.
        while (isDrawn(run.CurrentRecord)) {
            if (++draws > maxDraws) {
                // The first free record from 2 upward. anyLeft has shown that one exists, so this
                // scan ends inside the table.
                std::int32_t r = 2;
                while (isDrawn(r)) ++r;
                run.CurrentRecord = r;
                break;
            }
            DiscardRandoms(sources);
            const double u = sources.random();
            // Maps u in [0,1) to 2..available+1: with available 10, u 0.0 gives 2 and u 0.95 gives
            // floor(10.5) + 1 = 11. The clamp only acts on values outside [0,1).
            const double candidate = std::floor(u * available + 1) + 1;
            run.CurrentRecord = static_cast<std::int32_t>(
                std::clamp(candidate, 2.0, static_cast<double>(available) + 1));
        }
    } else {
        // In stored order the first question is record 2 (AskedCount 0), and each later question
        // takes the next record. Drawn marks are set but not consulted.
        run.CurrentRecord = run.AskedCount + 2;
    }

    // An in-order record beyond the table is left unmarked rather than indexed out of range.
    if (run.CurrentRecord >= 0 &&
        static_cast<std::size_t>(run.CurrentRecord) < run.DrawnRecords.size()) {
        run.DrawnRecords[static_cast<std::size_t>(run.CurrentRecord)] = true;
    }
    // The early return above leaves AskedCount and CurrentRecord unchanged. Every other call
    // counts here, and that count sets the next in-order record.
    ++run.AskedCount;
}

std::int16_t DrawChoiceOrder(const TestSettings& settings, const RunSources& sources) {
    if (!settings.RandomAnswers || !sources.random) return 1;
    DiscardRandoms(sources);
    // u × 8 lies in [0,8) and floors to 0..7, so orders 1..8 come out evenly; u 0.5 gives order 5.
    const double order = std::floor(sources.random() * 8) + 1;
    return static_cast<std::int16_t>(std::clamp(order, 1.0, 8.0));
}

const std::array<int, 5>& ChoiceOrderRow(int answerOrder) {
    // Any order outside 1..8, such as the 0 that StartRun leaves, reads as the first row, the
    // stored order.
    if (answerOrder < 1 || answerOrder > 8) answerOrder = 1;
    return kChoiceOrders[static_cast<std::size_t>(answerOrder - 1)];
}

bool IsBlank(const std::string& text) { return Trim(text).empty(); }

namespace {

// The choices at positions A..E, each with the number of its stored choice: in the
// order's row, then the blanks moved to the end as LayOutChoices moves them.
std::array<std::pair<std::string, int>, 5> LaidOutChoices(const TestRecord& question, int answerOrder,
                                                          bool encrypted) {
    // All five choices are deciphered, blank or not, because blankness is judged on the deciphered
    // text.
    const std::array<std::string, 5> stored = {
        DecryptField(FieldText(question.Choice1), encrypted),
        DecryptField(FieldText(question.Choice2), encrypted),
        DecryptField(FieldText(question.Choice3), encrypted),
        DecryptField(FieldText(question.Choice4), encrypted),
        DecryptField(FieldText(question.Choice5), encrypted)};

    std::array<std::pair<std::string, int>, 5> shown;
    const auto& row = ChoiceOrderRow(answerOrder);
    // Position pos shows stored choice row[pos]. With order 3 the row is {5,1,4,2,3}, so A shows
    // Choice5 and B shows Choice1.
    for (std::size_t pos = 0; pos < 5; ++pos) shown[pos] = {stored[row[pos] - 1], row[pos]};

    // Close the gaps: four passes of D<-E, C<-D, B<-C, A<-B.
    for (int pass = 0; pass < 4; ++pass) {
        // Each pass pulls a position down over a blank one, working right to left, and four passes
        // move any blank past all five slots: {"", "x", "", "y", ""} becomes {"x", "y", "", "",
        // ""}.
        for (std::size_t pos = 4; pos >= 1; --pos) {
            if (IsBlank(shown[pos - 1].first)) {
                shown[pos - 1] = shown[pos];
                shown[pos] = {std::string(), 0};
            }
        }
    }
    return shown;
}

}  // namespace

// Both this and ShownChoiceNumbers lay out the question afresh, so for the same question and order
// they agree position by position.
std::array<std::string, 5> LayOutChoices(const TestRecord& question, int answerOrder,
                                         bool encrypted) {
    std::array<std::string, 5> texts;
    const auto shown = LaidOutChoices(question, answerOrder, encrypted);
    for (std::size_t pos = 0; pos < 5; ++pos) texts[pos] = shown[pos].first;
    return texts;
}

std::array<int, 5> ShownChoiceNumbers(const TestRecord& question, int answerOrder, bool encrypted) {
    std::array<int, 5> numbers{};
    const auto shown = LaidOutChoices(question, answerOrder, encrypted);
    for (std::size_t pos = 0; pos < 5; ++pos)
        numbers[pos] = IsBlank(shown[pos].first) ? 0 : shown[pos].second;
    return numbers;
}

// ---- Judging ----

std::string GivenAnswerFor(const std::string& selectedLabelText, const std::string& typedText,
                           const std::string& decipheredKind) {
    // Which text is judged depends only on the deciphered Kind, not on the control the taker used.
    const std::string& given =
        JudgedAsTyped(decipheredKind) ? typedText : selectedLabelText;
    // Upper-cased like ExpectedAnswer, so both sides are in the same case.
    return UpperCase1252(TrimRight(given));
}

std::string ExpectedAnswer(const TestRecord& question, bool encrypted) {
    return UpperCase1252(Trim(DecryptField(FieldText(question.Answer), encrypted)));
}

// ---- Feedback ----

Feedback FeedbackFor(const std::string& code) {
    Feedback feedback;
    // "0000" means no feedback at all: no window and no sound. "1000" gives only the small verdict
    // window. Every other code, including an empty or shorter one, opens the large window with a
    // sound.
    if (code == "0000") return feedback;
    feedback.playVerdictSound = true;
    if (code == "1000") {
        feedback.window = FeedbackWindow::Small;
        return feedback;
    }
    feedback.window = FeedbackWindow::Large;
    // Characters 0..2 switch on the heading, the explanation and the correct answer; a code too
    // short to reach a position leaves that part off. The count follows the last character, so
    // "11" shows the heading, the explanation and the count.
    auto on = [&code](std::size_t i) { return i < code.size() && code[i] == '1'; };
    feedback.showHeading = on(0);
    feedback.showExplanation = on(1);
    feedback.showCorrectAnswer = on(2);
    feedback.showCount = !code.empty() && code.back() == '1';
    return feedback;
}

std::string CorrectCountText(std::int32_t correctCount) {
    return "# CORRECT: " + SpaceLed(correctCount);
}

// ---- Score ----

int ScoreFor(std::int32_t correct, std::int32_t questionCount) { return ScorePercent(correct, questionCount); }

// Clamped first so the bar stays inside the 5895-twip frame: 50 gives 2947.5, and 120 gives 5895.
double ScoreBarTwips(int score) { return std::clamp(score, 0, 100) * 58.95; }

std::string ScoreText(int score) { return "Score: " + SpaceLed(score) + "%"; }

// ---- Clock and time limit ----

void Tick(TestRun& run, std::int32_t& elapsedSeconds) {
    // elapsedSeconds advances by the same second as the clock but never rolls over.
    ++run.Seconds;
    ++elapsedSeconds;
    if (run.Seconds == 60) {
        run.Seconds = 0;
        ++run.Minutes;
    }
    // Checked after the seconds carry, so 0:59:59 ticks to 1:00:00 in one call.
    if (run.Minutes == 60) {
        ++run.Hours;
        run.Minutes = 0;
    }
}

std::string ElapsedTimeText(const TestRun& run) {
    // Hours are not padded: 1 hour, 5 minutes and 3 seconds reads "1:05:03".
    return "Elapsed Time: " + std::to_string(run.Hours) + ":" + TwoDigits(run.Minutes) + ":" +
           TwoDigits(run.Seconds);
}

bool TimeIsUp(const TestSettings& settings, std::int32_t questionCount,
              std::int32_t elapsedSeconds) {
    if (!settings.TimeLimit) return false;
    // Widened to 64 bits before multiplying: 60 seconds for each of 32,767 questions is 1,966,020.
    // A limit of 0 is already reached at elapsed second 0.
    const std::int64_t limit =
        static_cast<std::int64_t>(settings.SecondsPerQ) * static_cast<std::int64_t>(questionCount);
    return static_cast<std::int64_t>(elapsedSeconds) >= limit;
}

// ---- Recorded answers ----

QuestionKind RecordedKind(const std::string& decipheredKind) {
    // Typed wins. A Kind the display cannot name is recorded as true/false.
    if (JudgedAsTyped(decipheredKind)) return QuestionKind::Typed;
    return DisplayedKind(decipheredKind).value_or(QuestionKind::TrueFalse);
}

void NoteShown(TestRun& run, QuestionKind kind) {
    AskedQuestion asked;
    // Stores CurrentRecord, so DrawNextRecord has to run first for the new question. shownAt is
    // the starting point that NoteAnswer and AttemptLines subtract from.
    asked.record = run.CurrentRecord;
    asked.kind = kind;
    asked.shownAt = run.ElapsedSeconds;
    run.Asked.push_back(asked);
}

void NoteAnswer(TestRun& run, int choice, const std::string& answer, bool correct) {
    // With nothing shown the call is ignored. Otherwise it fills the last question shown,
    // replacing any answer already noted there.
    if (run.Asked.empty()) return;
    AskedQuestion& asked = run.Asked.back();
    asked.answered = true;
    asked.choice = choice;
    asked.answer = TrimRight(answer);
    asked.correct = correct;
    // Never negative: if ElapsedSeconds is below shownAt, the time counts as 0.
    asked.seconds = std::max(0, run.ElapsedSeconds - asked.shownAt);
}

std::vector<AnswerLine> AttemptLines(const TestRun& run, const std::string& attemptId,
                                     const std::string& finished, const std::string& taker,
                                     const std::string& test) {
    std::vector<AnswerLine> lines;
    lines.reserve(run.Asked.size());
    for (const AskedQuestion& asked : run.Asked) {
        AnswerLine line;
        line.attempt = attemptId;
        line.finished = finished;
        line.taker = taker;
        line.test = test;
        // Question numbers count from 1, so record 2 is question 1.
        line.question = asked.record - 1;
        line.kind = asked.kind;
        line.choice = asked.answered ? asked.choice : 0;
        // Answers are kept as Windows-1252 file text and converted for the UTF-8 answers file.
        line.answer = asked.answered ? Cp1252ToUtf8(asked.answer) : std::string();
        line.correct = asked.answered && asked.correct;
        // For an unanswered question the stored choice, answer and verdict are ignored. Its
        // seconds run up to the run's ElapsedSeconds at the time of this call.
        line.seconds = asked.answered ? asked.seconds : std::max(0, run.ElapsedSeconds - asked.shownAt);
        lines.push_back(std::move(line));
    }
    return lines;
}

// ---- End of test ----

std::string LogPathFor(const std::string& testsFolder, const std::string& takerName) {
    // Named after the taker, not the test, so one "<taker>.log" collects every run by that taker.
    return JoinPath(testsFolder, takerName + ".log");
}

std::string AnswersPathFor(const std::string& testsFolder, const std::string& takerName) {
    return JoinPath(testsFolder, takerName + ".answers.csv");
}

IoStatus LogFinishedRun(const std::string& logPath, const std::string& testName, int score,
                        std::int32_t questionCount, const std::string& dateText,
                        const std::string& timeText) {
    // A negative count is logged as 0.
    const int loggedCount = std::clamp<std::int32_t>(questionCount, 0, kMaxQuestions);
    return AppendScoreLog(logPath,
                          MakeScoreLogRecord(testName, dateText, timeText, score, loggedCount));
}

// ---- Score report ----

double ChartBarTwips(long long percent) {
    // In double precision, so that 48 × a stored number of any size cannot overflow.
    return std::clamp(kChartBarMinTwips + 48.0 * static_cast<double>(percent), kChartBarMinTwips,
                      kChartBarMaxTwips);
}

ScoreReport MakeScoreReport(int passingScore, int finalScore) {
    ScoreReport report;
    report.passingScore = passingScore;
    // Passing is inclusive: with a passing score of 75, a final score of 75 passes and 74 fails.
    report.passed = finalScore >= passingScore;
    // 15 + 48 × 75 gives 3615 twips, and 100 % gives 4815. A stored passing score of 200 would
    // give 9615, which is held at 5280 - 240 - 15 = 5025.
    report.requiredBarTwips = ChartBarTwips(passingScore);
    report.myScoreBarTwips = ChartBarTwips(finalScore);
    report.requiredText = "Passing Score = " + SpaceLed(passingScore) + "%   ";
    // The verdict words carry fixed padding inside the text.
    report.myScoreText = "Your Score = " + SpaceLed(finalScore) + "%   " +
                         (report.passed ? "  (PASS)    " : "  (FAIL)    ");
    return report;
}

}  // namespace quorvel::presenter
