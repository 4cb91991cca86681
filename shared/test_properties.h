// The test's settings as the properties view shows them, and the rules that carry
// them between the view and the header record (record 1) of a test file.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "io_status.h"
#include "question.h"
#include "test_conversion.h"
#include "test_record.h"

namespace quorvel {

// The ranges of the view's three scroll bars.
constexpr int kMinQuestionsToAsk = 0, kMaxQuestionsToAsk = 500;
constexpr int kMinSecondsPerQuestion = 5, kMaxSecondsPerQuestion = 9000;
constexpr int kMinPassingScore = 50, kMaxPassingScore = 100;
// The longest owner or password the view takes: an enciphered value is three
// characters longer than its text and the fields hold 200.
constexpr int kMaxOwnerLength = 197;

// Every value the properties view shows. Texts are the file's single-byte
// (Windows-1252) characters; the defaults are those of a view that loaded nothing.
struct PropertiesValues {
    std::string owner;     // plain, as shown
    std::string password;  // plain, as shown
    bool shuffleAnswers = true;  // optShuffle; false is optNoShuffle
    // Options 1 to 11, flags[0] being option 1 (see the Option enum).
    std::array<bool, 11> flags = {false, false, false, true, true, true, true, true,
                                  false, false, false};
    int questionsToAsk = 1;
    int secondsPerQuestion = 30;
    int passingScore = 75;
    std::array<bool, 4> correctFeedback = {true, false, false, false};
    std::array<bool, 4> incorrectFeedback = {true, true, true, false};
    std::string instructionsFile;  // the instructions file's full path

    bool flag(Option option) const { return flags[static_cast<std::size_t>(option) - 1]; }
    void setFlag(Option option, bool on) { flags[static_cast<std::size_t>(option) - 1] = on; }
    bool operator==(const PropertiesValues& o) const;
};

// The header of a new test: every byte 0 but Owner and Password (plain, as typed),
// CorrectFeedback "1000", IncorrectFeedback "1110" and ShuffleAnswers 1.
TestRecord NewTestHeader(const std::string& owner, const std::string& password);

// The passing score a header sets: PassingScore read as a number, 75 when it is 0
// or empty (a test whose properties were never saved).
int PassingScoreOf(const TestRecord& header);

// True when the header was written by a save of the properties: the first three
// characters of VersionMark, lower-cased, are "ver".
bool HasVersionMark(const TestRecord& header);

// Whether the records of a test are stored enciphered: its Options 10.
bool StoredEncrypted(const TestRecord& header);

// Whether the test's records are read and written enciphered once its header is
// loaded: the marker and Options 10.
bool LoadsEncrypted(const TestRecord& header);

// The values the view shows for the test at `testPath` whose header is `header`.
// The options and seconds are read only from a header with the version marker (a
// header without it shows the defaults); blank seconds show 5. Owner and password
// are deciphered when LoadsEncrypted. A passing score below 50 shows 75. Stored
// numbers outside the bars' ranges are clamped into them; a text that holds a zero
// byte is shown up to it. The instructions file is always the test's own path with
// ".txt", as file text.
PropertiesValues PropertiesFromHeader(const TestRecord& header, const std::string& testPath);

// Writes `values` into `header`: Options, QuestionsToAsk, ShuffleAnswers, both
// feedbacks, PassingScore and VersionMark; Owner and Password only when not empty,
// enciphered when the Encrypt option is on; InstructionsFile only when its text
// without surrounding blanks is not empty. Every other field keeps its value.
void WritePropertiesInto(const PropertiesValues& values, TestRecord* header);

// Rewrite every record of the test at `path` through EncryptField / DecryptField
// in one pass that leaves the test as it was when it fails.
// `finishHeader`, when given, changes the converted header in the same pass.
IoStatus EncipherTestFile(const std::string& path, const HeaderChange& finishHeader = {});
IoStatus DecipherTestFile(const std::string& path, const HeaderChange& finishHeader = {});

enum class EncryptionChange { Unchanged, Converted, Failed };

// Compares `encrypt` with Options 10 of the stored test and, when they differ,
// converts the whole test, the header finished by `finishHeader` in the same pass.
// `status` (when given) receives the outcome of the read or the conversion:
// Converted may come with `unflushed`.
EncryptionChange ApplyEncryptionChange(const std::string& path, bool encrypt,
                                       const HeaderChange& finishHeader = {},
                                       IoStatus* status = nullptr);

// The whole save of the properties into the test at `path`. When the Encrypt option
// differs from the stored one, the records are converted and the new header written
// in one replacement of the file (ConvertTestFile); otherwise record 1 alone is read
// afresh, filled from `values` and written back in place (WriteTestRecord). A failure
// leaves the test as it was (but for a header whose putting back failed as well:
// restoreFailed); success may come with `unflushed`.
//
// Whatever the outcome, `*encryptionActive` afterwards follows the header the test
// holds now, as loading it would (LoadsEncrypted), so that the next question saved is
// stored as the test's other records are: the header is read back after the save. When
// that read fails, the outcome tells what the test holds: the header the save wrote
// once it is in place, else the header read before the save (when no header could be
// read at all, `*encryptionActive` is left as it was).
IoStatus SavePropertiesToTest(const std::string& path, const PropertiesValues& values,
                              bool* encryptionActive);

// The records of a new test at `testPath` that holds `questions`: the new test's header
// with the properties' defaults saved into it (the Encrypt option as `encrypt`), then
// the questions numbered from 1. Owner, password and texts enciphered when `encrypt`.
std::vector<TestRecord> NewTestRecords(const std::vector<QuestionValues>& questions,
                                       const std::string& owner, const std::string& password,
                                       bool encrypt, const std::string& testPath);

}  // namespace quorvel
