/*
 * Turns a test's header into the settings a properties view shows and writes them back, and builds
 * the records of a new test. PropertiesFromHeader reads the header and WritePropertiesInto writes
 * it. A header counts as encrypted for reading only when it carries both the version mark and the
 * Encrypt option. SavePropertiesToTest sends a save either through a whole-file conversion, when
 * the Encrypt option changes, or through a rewrite of the header record alone. It then rereads the
 * header to report how the records are now stored.
 */
#include "test_properties.h"

#include <algorithm>
#include <cctype>

#include "codepage.h"
#include "field_cipher.h"
#include "paths.h"
#include "test_conversion.h"

namespace quorvel {

namespace {

// A text field as the view shows it: up to its first zero byte (a header cut short
// reads zero bytes), without surrounding blanks.
std::string ShownText(const std::string& field) {
    // Cut at the first zero byte before trimming, so padding after a terminator never shows.
    return Trim(field.substr(0, field.find('\0')));
}

// Character i of the field sets box i; any character but '1' leaves it off, so "1010" gives on,
// off, on, off.
std::array<bool, 4> FeedbackFrom(const std::string& field) {
    std::array<bool, 4> boxes{};
    for (std::size_t i = 0; i < boxes.size(); ++i) boxes[i] = field[i] == '1';
    return boxes;
}

// The inverse of FeedbackFrom: each box becomes '1' or '0', always four characters.
std::string FeedbackText(const std::array<bool, 4>& boxes) {
    std::string text;
    for (bool on : boxes) text += on ? '1' : '0';
    return text;
}

// Positions 12 to 15 of Options; blank shows 5.
int SecondsFrom(const TestRecord& header) {
    // Options + 11 is the twelfth character, so these are the four characters from position 12 on;
    // a stored time outside the limits is pulled to the nearer one.
    const std::string digits(header.Options + 11, 4);
    if (Trim(digits).empty()) return kMinSecondsPerQuestion;
    return std::clamp<int>(SecondsPerQuestion(header), kMinSecondsPerQuestion,
                           kMaxSecondsPerQuestion);
}

// Any stored score below the minimum, a blank field included, shows as 75; one above the maximum
// is cut to it.
int PassingScoreFrom(const TestRecord& header) {
    const int stored = ReadNumber(FieldText(header::PassingScore(header)));
    if (stored < kMinPassingScore) return 75;
    return std::min(stored, kMaxPassingScore);
}

}  // namespace

bool PropertiesValues::operator==(const PropertiesValues& o) const {
    return owner == o.owner && password == o.password && shuffleAnswers == o.shuffleAnswers &&
           flags == o.flags && questionsToAsk == o.questionsToAsk &&
           secondsPerQuestion == o.secondsPerQuestion && passingScore == o.passingScore &&
           correctFeedback == o.correctFeedback && incorrectFeedback == o.incorrectFeedback &&
           instructionsFile == o.instructionsFile;
}

// Owner and password go in as given, unenciphered; by default only the first correct-feedback box
// and the first three incorrect-feedback boxes are on, and answers are shuffled.
TestRecord NewTestHeader(const std::string& owner, const std::string& password) {
    TestRecord header{};
    SetField(header::Owner(header), owner);
    SetField(header::Password(header), password);
    SetField(header::CorrectFeedback(header), "1000");
    SetField(header::IncorrectFeedback(header), "1110");
    header.ShuffleAnswers = 1;
    return header;
}

// Unlike PassingScoreFrom, only a stored 0 becomes 75; other values pass unclamped.
int PassingScoreOf(const TestRecord& header) {
    const std::int32_t passing = ReadNumber(FieldText(header::PassingScore(header)));
    return passing == 0 ? 75 : passing;
}

// Only the first three characters count, in any case, so "VER", "Ver1" and "version" all match.
bool HasVersionMark(const TestRecord& header) {
    std::string start(header.VersionMark, 3);
    for (char& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return start == "ver";
}

// The Encrypt option alone, with or without the version mark; ApplyEncryptionChange compares
// against this.
bool StoredEncrypted(const TestRecord& header) { return OptionOn(header, kEncrypt); }

bool LoadsEncrypted(const TestRecord& header) {
    return HasVersionMark(header) && StoredEncrypted(header);
}

// Without the version mark, the flags, questions to ask and seconds keep the defaults of
// PropertiesValues; owner, password, feedback, shuffle and passing score are always read.
PropertiesValues PropertiesFromHeader(const TestRecord& header, const std::string& testPath) {
    PropertiesValues v;
    v.instructionsFile = Utf8ToCp1252(WithExtension(testPath, ".txt"));
    if (HasVersionMark(header)) {
        for (int p = kDontShuffle; p <= kTimeLimit; ++p)
            v.setFlag(static_cast<Option>(p), OptionOn(header, p));
        v.questionsToAsk = std::clamp<int>(ReadNumber(FieldText(header::QuestionsToAsk(header))),
                                           kMinQuestionsToAsk, kMaxQuestionsToAsk);
        v.secondsPerQuestion = SecondsFrom(header);
    }
    // Owner and password are deciphered only when the header would load as encrypted.
    const bool encrypted = LoadsEncrypted(header);
    v.owner = ShownText(DecryptField(FieldText(header::Owner(header)), encrypted));
    v.password = ShownText(DecryptField(FieldText(header::Password(header)), encrypted));
    v.shuffleAnswers = header.ShuffleAnswers != 0;
    v.correctFeedback = FeedbackFrom(FieldText(header::CorrectFeedback(header)));
    v.incorrectFeedback = FeedbackFrom(FieldText(header::IncorrectFeedback(header)));
    v.passingScore = PassingScoreFrom(header);
    return v;
}

// An empty owner, password or instructions name leaves the stored field as it is; the version mark
// is written last, so the header then always loads by its own options.
void WritePropertiesInto(const PropertiesValues& values, TestRecord* header) {
    SetField(header->Options, BuildOptions(values.flags, values.secondsPerQuestion));
    const bool encrypt = values.flag(kEncrypt);
    if (!values.owner.empty()) SetField(header::Owner(*header), EncryptField(values.owner, encrypt));
    if (!values.password.empty())
        SetField(header::Password(*header), EncryptField(values.password, encrypt));
    const std::string instructions = Trim(values.instructionsFile);
    if (!instructions.empty()) SetField(header::InstructionsFile(*header), instructions);
    SetField(header::QuestionsToAsk(*header), std::to_string(values.questionsToAsk));
    header->ShuffleAnswers = values.shuffleAnswers ? 1 : 0;
    SetField(header::CorrectFeedback(*header), FeedbackText(values.correctFeedback));
    SetField(header::IncorrectFeedback(*header), FeedbackText(values.incorrectFeedback));
    SetField(header::PassingScore(*header), SpaceLed(values.passingScore));
    SetField(header->VersionMark, kVersionMark);
}

IoStatus EncipherTestFile(const std::string& path, const HeaderChange& finishHeader) {
    return ConvertTestFile(path, Conversion::Encipher, {}, finishHeader);
}

IoStatus DecipherTestFile(const std::string& path, const HeaderChange& finishHeader) {
    return ConvertTestFile(path, Conversion::Decipher, {}, finishHeader);
}

// With a null `status` the outcome still comes back; only the failure text is lost.
EncryptionChange ApplyEncryptionChange(const std::string& path, bool encrypt,
                                       const HeaderChange& finishHeader, IoStatus* status) {
    IoStatus ignored;
    IoStatus& result = status ? *status : ignored;
    TestRecord stored{};
    // A test whose header cannot be read is never converted.
    if (result = ReadTestRecord(path, 1, &stored); !result) return EncryptionChange::Failed;
    if (StoredEncrypted(stored) == encrypt) return EncryptionChange::Unchanged;
    result = encrypt ? EncipherTestFile(path, finishHeader) : DecipherTestFile(path, finishHeader);
    return result ? EncryptionChange::Converted : EncryptionChange::Failed;
}

IoStatus SavePropertiesToTest(const std::string& path, const PropertiesValues& values,
                              bool* encryptionActive) {
    const bool encrypt = values.flag(kEncrypt);
    TestRecord before{};
    const bool readBefore = ReadTestRecord(path, 1, &before).ok;

    // The new settings go into the header the way a save writes them: owner and
    // password enciphered as the Encrypt option now says. `written` keeps the header
    // as the save wrote it.
    TestRecord written{};
    // Called either inside the conversion on the converted header or on a freshly read header, and
    // records in `written` whatever went to the disk.
    const auto fill = [&](TestRecord& header) {
        WritePropertiesInto(values, &header);
        written = header;
    };
    // A change of encryption writes the header with the converted records, in one
    // replacement of the file; otherwise only the header is written.
    IoStatus saved;
    // On Failed, `saved` already holds the failure, and nothing more is written.
    switch (ApplyEncryptionChange(path, encrypt, fill, &saved)) {
    case EncryptionChange::Converted:
    case EncryptionChange::Failed:
        break;
    case EncryptionChange::Unchanged: {
        TestRecord header{};
        if (saved = ReadTestRecord(path, 1, &header); saved) {
            fill(header);
            saved = WriteTestRecord(path, 1, header);
        }
        break;
    }
    }

    // The test's records are stored as its header says now, whatever the save did.
    TestRecord now{};
    // Falls back to the header just written when the reread fails after a good save, then to the
    // header read first; when all three are missing, `encryptionActive` is left unset.
    if (ReadTestRecord(path, 1, &now)) {
        *encryptionActive = LoadsEncrypted(now);
    } else if (saved) {
        *encryptionActive = LoadsEncrypted(written);
    } else if (readBefore) {
        *encryptionActive = LoadsEncrypted(before);
    }
    return saved;
}

std::vector<TestRecord> NewTestRecords(const std::vector<QuestionValues>& questions,
                                       const std::string& owner, const std::string& password,
                                       bool encrypt, const std::string& testPath) {
    PropertiesValues values;
    values.owner = owner;
    values.password = password;
    values.setFlag(kEncrypt, encrypt);
    values.instructionsFile = Utf8ToCp1252(WithExtension(testPath, ".txt"));
    // The header's plain owner and password are overwritten by WritePropertiesInto, enciphered
    // when `encrypt` is set.
    std::vector<TestRecord> records(1, NewTestHeader(owner, password));
    WritePropertiesInto(values, &records[0]);
    for (const QuestionValues& question : questions) {
        QuestionValues numbered = question;
        // Read before the record is added, so the first question gets 1 and question n lands in
        // record n + 1.
        numbered.number = static_cast<std::int16_t>(records.size());
        records.emplace_back();
        StoreQuestion(numbered, encrypt, &records.back());
    }
    return records;
}

}  // namespace quorvel
