// The rules of a test run, as plain functions the test window calls: how many
// questions, which records in which order, the order of the choices, judging an
// answer, the feedback, the running score, the clock, the time limit and the log.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "answers_file.h"
#include "io_status.h"
#include "question.h"
#include "score_log.h"
#include "test_properties.h"
#include "test_record.h"
#include "test_settings.h"

namespace quorvel::presenter {

// ---- Texts of the test window and its messages (file text, plain ASCII) ----
inline constexpr const char* kNoQuestionsText = "This test has 0 questions!";
inline constexpr const char* kSelectAnswerText = "Please select an answer.";
inline constexpr const char* kTimeIsUpText = "Time is Up!\nTest is Over.";
inline constexpr const char* kConfirmExitText = "Are you sure you want to end the test?";
inline constexpr const char* kScoreNotSavedText = "Your score could not be saved to";
inline constexpr const char* kAnswersNotSavedText = "Your answers could not be saved to";
inline constexpr const char* kCorrectVerdict = "CORRECT!";        // small window
inline constexpr const char* kIncorrectVerdict = "INCORRECT!";
inline constexpr const char* kCorrectHeading = " CORRECT ANSWER";  // large window
inline constexpr const char* kIncorrectHeading = " INCORRECT ANSWER";
inline constexpr const char* kCorrectSound = "Correct.wav";
inline constexpr const char* kWrongSound = "wrong.wav";
inline constexpr const char* kNewQuestionSound = "NewQuestion.wav";

// Upper-cases Windows-1252 text: the ASCII letters and the accented letters
// (à..þ except ÷, š, œ, ž, ÿ) become their capitals; every other byte stays.
std::string UpperCase1252(const std::string& text);

// A test holds at most 32,767 questions: record numbers and the score log's question
// count are 16-bit. A longer file is taken as holding its first 32,767.
inline constexpr std::int32_t kMaxQuestions = 32767;
// The questions of a test file of `records` records, the header included: the count
// the run takes from the file, 0 .. kMaxQuestions.
std::int32_t AvailableQuestions(long records);

// Where a run's random numbers and the seconds of the clock come from.
struct RunSources {
    std::function<double()> random;   // uniform, 0 <= u < 1
    std::function<int()> clockSeconds;  // seconds of the current time of day, 0..59
};

// One question of a run as it was asked and, once its Next was pressed, answered.
struct AskedQuestion {
    std::int32_t record = 0;  // the question's record: question number + 1
    QuestionKind kind = QuestionKind::TrueFalse;  // as the answers file names it (RecordedKind)
    std::int32_t shownAt = 0;  // the run's ElapsedSeconds when it was shown
    bool answered = false;
    int choice = 0;            // the stored choice picked (true/false: 1 TRUE, 2 FALSE); 0 none
    std::string answer;        // as picked or typed (file text), trailing spaces removed
    bool correct = false;
    std::int32_t seconds = 0;  // from showing it to its Next
};

// The state of the test in progress.
struct TestRun {
    bool Running = false;       // from the start of a run's set-up until it ends
    std::string TestName;       // file name of the test without ".tst" (file path text)
    std::string OnCorrect;      // feedback codes, trailing spaces removed
    std::string OnIncorrect;
    std::int32_t AvailableCount = 0;
    std::int32_t QuestionCount = 0;
    std::int32_t AskedCount = 0;
    std::int32_t CurrentRecord = 0;
    std::vector<bool> DrawnRecords;  // by record 0 .. AvailableCount + 1: drawn (0, 1 always)
    std::int16_t AnswerOrder = 0;
    std::int32_t ShownNumber = 0;
    std::int32_t CorrectCount = 0;
    float ScorePercent = 0;
    std::string GivenAnswer;
    int Hours = 0, Minutes = 0, Seconds = 0;
    std::int32_t ElapsedSeconds = 0;  // seconds on the clock, measured against the time limit
    std::int16_t FinalScore = 0;      // the score logged and reported at the end
    std::vector<AskedQuestion> Asked;  // the questions shown, in the order asked
    bool Ended = false;  // the run has finished or was left: nothing more may happen
};

// Zeroes the counters, the clock and the answer of a run about to start; Running on.
void StartRun(TestRun& run);
// From the header: OnCorrect / OnIncorrect, and TestName from the test's path.
void TakeHeader(TestRun& run, const TestRecord& header, const std::string& testPath);

// ---- How many questions ----
// The count when no dialog is needed: the fixed count (SameNumQs and enough
// questions) or, without AllowSelectNumQs, all of them. -1 when the taker chooses.
std::int32_t FixedQuestionCount(const TestSettings& settings, std::int32_t available);
enum class CountChoice { All, Half, Custom };
std::int32_t CountFromChoice(CountChoice choice, std::int32_t available, std::int32_t custom);

// The question counter: " 3 of  12".
std::string CounterText(std::int32_t shownNumber, std::int32_t questionCount);

// ---- Drawing ----
void ResetDraws(TestRun& run);
// Draws `seconds` values and throws them away.
void DiscardRandoms(const RunSources& sources);
// The next record to ask: in stored order AskedCount + 2; at random, candidates
// floor(u × AvailableCount + 1) + 1 (kept within 2 .. AvailableCount + 1), each
// after DiscardRandoms, until one not yet asked comes up. Marks it and counts it.
// When every record has been asked it returns without drawing; a source that keeps
// giving asked records far beyond any uniform chance gets the first free record.
void DrawNextRecord(TestRun& run, const TestSettings& settings, const RunSources& sources);
// 1 unless RandomAnswers: then DiscardRandoms and floor(u × 8) + 1 (kept within 1..8).
std::int16_t DrawChoiceOrder(const TestSettings& settings, const RunSources& sources);
// The stored choice (1..5) shown at positions A..E for an order 1..8.
const std::array<int, 5>& ChoiceOrderRow(int answerOrder);
// Choice texts at positions A..E, deciphered when `encrypted`, blanks moved to the end.
std::array<std::string, 5> LayOutChoices(const TestRecord& question, int answerOrder,
                                         bool encrypted);
// The stored choice (1..5) whose text LayOutChoices puts at each position A..E; 0 at a
// position that shows no choice.
std::array<int, 5> ShownChoiceNumbers(const TestRecord& question, int answerOrder, bool encrypted);
bool IsBlank(const std::string& text);

// ---- Judging ----
// The answer as judged: the selected label's text (or, for a question JudgedAsTyped,
// the typed text), trailing spaces removed, upper-cased; leading spaces stay.
std::string GivenAnswerFor(const std::string& selectedLabelText, const std::string& typedText,
                           const std::string& decipheredKind);
// The expected answer: the Answer, deciphered when `encrypted`, trimmed at both ends,
// upper-cased.
std::string ExpectedAnswer(const TestRecord& question, bool encrypted);

// ---- Feedback ----
enum class FeedbackWindow { None, Small, Large };
struct Feedback {
    FeedbackWindow window = FeedbackWindow::None;
    bool playVerdictSound = false;  // "Correct.wav" / "wrong.wav"
    // For the large window:
    bool showHeading = false, showExplanation = false, showCorrectAnswer = false,
         showCount = false;
};
Feedback FeedbackFor(const std::string& code);
// The count line of the large feedback window: "# CORRECT:  3".
std::string CorrectCountText(std::int32_t correctCount);

// ---- Score ----
// CorrectCount / QuestionCount × 100, rounded down; 0 when nothing is correct: the
// score log's ScorePercent.
int ScoreFor(std::int32_t correct, std::int32_t questionCount);
// score × 58.95: 5895 twips at 100, the whole frame; a score outside 0..100 is
// kept inside the frame.
double ScoreBarTwips(int score);
// "Score: " + space-led score + "%".
std::string ScoreText(int score);

// ---- Clock and time limit ----
// One tick: Seconds, Minutes, Hours and the elapsed seconds go on.
void Tick(TestRun& run, std::int32_t& elapsedSeconds);
// "Elapsed Time: 0:01:05".
std::string ElapsedTimeText(const TestRun& run);
// True when the settings have a limit and it has been reached. 32-bit arithmetic.
bool TimeIsUp(const TestSettings& settings, std::int32_t questionCount,
              std::int32_t elapsedSeconds);

// ---- Recorded answers ----
// The kind the answers file records for a deciphered Kind: typed as judging reads it,
// else as the display reads it (true/false when it names none).
QuestionKind RecordedKind(const std::string& decipheredKind);
// The question just drawn (CurrentRecord) is shown now, at the run's ElapsedSeconds.
void NoteShown(TestRun& run, QuestionKind kind);
// Next on the question shown last: what was picked or typed, and the verdict.
void NoteAnswer(TestRun& run, int choice, const std::string& answer, bool correct);
// The lines of the finished run for the answers file, one per question shown, in the
// order asked; a question the time limit left unanswered has no choice and no answer
// and counts its seconds up to the end. `attemptId`, `finished`, `taker` and `test`
// are as the file holds them (UTF-8).
std::vector<AnswerLine> AttemptLines(const TestRun& run, const std::string& attemptId,
                                     const std::string& finished, const std::string& taker,
                                     const std::string& test);

// ---- End of test ----
std::string LogPathFor(const std::string& testsFolder, const std::string& takerName);
// The taker's answers file, beside the score log: "<taker>.answers.csv".
std::string AnswersPathFor(const std::string& testsFolder, const std::string& takerName);
// Appends the finished run's record (date and time texts as given) to the log. The
// log's 16-bit count holds at most kMaxQuestions: a larger count is written as that,
// never wrapped.
IoStatus LogFinishedRun(const std::string& logPath, const std::string& testName, int score,
                        std::int32_t questionCount, const std::string& dateText,
                        const std::string& timeText);

// ---- Score report ----
// The report's chart, in twips of the frame that holds it: bars start on the 0 % line
// with 15 twips and grow by 48 a percentage point, but never past the frame's right
// border, whatever the passing score stored in the test.
inline constexpr int kChartFrameWidth = 5280;
inline constexpr int kChartZeroLine = 240;
inline constexpr double kChartBarMinTwips = 15;
inline constexpr double kChartBarMaxTwips = kChartFrameWidth - kChartZeroLine - 15;
// 15 + 48 × percent, kept within kChartBarMinTwips .. kChartBarMaxTwips.
double ChartBarTwips(long long percent);

struct ScoreReport {
    int passingScore = 75;
    bool passed = false;
    double requiredBarTwips = 0;  // ChartBarTwips(p)
    double myScoreBarTwips = 0;   // ChartBarTwips(score)
    std::string requiredText;     // "Passing Score =  75%   ", p as stored
    std::string myScoreText;      // "Your Score =  75%     (PASS)    "
};
ScoreReport MakeScoreReport(int passingScore, int finalScore);

}  // namespace quorvel::presenter
