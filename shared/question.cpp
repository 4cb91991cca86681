/*
 * Carries questions between QuestionValues and a TestRecord's fixed-width fields, passing each
 * field through EncryptField or DecryptField when the record is encrypted. It also reads a stored
 * kind word in each program's own way. StoreQuestion and LoadQuestionValues are a pair: the first
 * writes KindWord's word and the correct choice's text as Answer, and the second finds that text
 * among the choices to mark it again.
 */
#include "question.h"

#include "field_cipher.h"

namespace quorvel {

namespace {

template <std::size_t N>
std::string Deciphered(const char (&field)[N], bool encrypted) {
    // Trailing blanks are cut before deciphering, so padding in the field never reaches
    // DecryptField.
    return DecryptField(TrimRight(FieldText(field)), encrypted);
}

constexpr std::size_t kChoiceWidth = sizeof(TestRecord::Choice1);

// `i` must be 0 to 4; nothing here checks it.
char* ChoiceField(TestRecord& r, int i) {
    char* fields[5] = {r.Choice1, r.Choice2, r.Choice3, r.Choice4, r.Choice5};
    return fields[i];
}

std::string ChoiceText(const TestRecord& r, int i) {
    const char* fields[5] = {r.Choice1, r.Choice2, r.Choice3, r.Choice4, r.Choice5};
    // Takes the choice field's full width, not stopping at a zero byte; the caller trims after
    // deciphering.
    return std::string(fields[i], kChoiceWidth);
}

}  // namespace

std::string_view KindWord(QuestionKind kind) {
    switch (kind) {
    case QuestionKind::Typed: return "TYPED";
    case QuestionKind::MultipleChoice: return "MULTIPLE";
    case QuestionKind::TrueFalse: break;
    }
    return "TRUE/FALSE";
}

std::optional<QuestionKind> RecognizeKind(std::string_view kindText) {
    const std::string k = ToUpperAscii(kindText);
    // Text shorter than the prefix compares unequal, so "TRUE" alone is not recognised.
    const auto startsWith = [&k](std::string_view prefix) { return k.compare(0, prefix.size(), prefix) == 0; };
    if (startsWith("TRUE/FA")) return QuestionKind::TrueFalse;
    if (startsWith("TYPED")) return QuestionKind::Typed;
    if (startsWith("MULTIPL")) return QuestionKind::MultipleChoice;
    return std::nullopt;
}

std::optional<QuestionKind> DisplayedKind(std::string_view kindText) {
    // Unlike RecognizeKind, letter case counts here: "mult" gives nothing.
    const auto startsWith = [kindText](std::string_view prefix) { return kindText.substr(0, prefix.size()) == prefix; };
    if (startsWith("MULT")) return QuestionKind::MultipleChoice;
    if (startsWith("TRUE")) return QuestionKind::TrueFalse;
    if (startsWith("TYPED")) return QuestionKind::Typed;
    return std::nullopt;
}

bool JudgedAsTyped(std::string_view kindText) { return ToUpperAscii(TrimRight(kindText)) == "TYPED"; }

bool PrintedAsTyped(std::string_view kindText) { return ToUpperAscii(kindText.substr(0, 4)) == "TYPE"; }

void StoreQuestion(const QuestionValues& values, bool encrypted, TestRecord* record) {
    const auto stored = [encrypted](std::string_view text) { return EncryptField(text, encrypted); };
    SetField(record->Question, stored(values.question));
    record->Number = values.number;
    SetField(record->Explanation, stored(values.explanation));
    SetField(record->Kind, stored(KindWord(values.kind)));
    for (int i = 0; i < 5; ++i) StoreText(ChoiceField(*record, i), kChoiceWidth, stored(values.choices[i]));
    // A marked choice outside 0 to 4 falls back to the first: correct = 7 stores choices[0] as
    // Answer.
    const int correct = values.correct >= 0 && values.correct < 5 ? values.correct : 0;
    SetField(record->Answer, stored(values.choices[correct]));
}

LoadOutcome LoadQuestionValues(const TestRecord& record, bool encrypted, QuestionValues* values) {
    LoadOutcome outcome;
    values->number = record.Number;
    values->explanation = Deciphered(record.Explanation, encrypted);
    if (const auto kind = RecognizeKind(Deciphered(record.Kind, encrypted))) {
        outcome.kindRecognized = true;
        values->kind = *kind;
        // Choice 1 is marked first so that a matching answer found below can still override it.
        if (*kind != QuestionKind::MultipleChoice) values->correct = 0;
    }
    const std::string answer = Trim(DecryptField(FieldText(record.Answer), encrypted));
    for (int i = 0; i < 5; ++i) {
        values->choices[i] = Trim(DecryptField(ChoiceText(record, i), encrypted));
        // A later match replaces an earlier one: if choices 2 and 4 both equal the answer, correct
        // ends as 3.
        if (values->choices[i] == answer) {
            values->correct = i;
            outcome.correctFound = true;
        }
    }
    values->question = TrimRight(Deciphered(record.Question, encrypted));
    return outcome;
}

}  // namespace quorvel
