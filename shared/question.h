// A question as the programs handle it: its kind, texts and marked choice, and the
// rules that carry it into and out of its test record through the field cipher.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "test_record.h"

namespace quorvel {

enum class QuestionKind { TrueFalse, Typed, MultipleChoice };

// One question. Texts are file text (Windows-1252 bytes).
struct QuestionValues {
    QuestionKind kind = QuestionKind::TrueFalse;
    std::string question;
    std::array<std::string, 5> choices;
    int correct = 0;  // index (0..4) of the choice marked correct
    std::string explanation;
    std::int16_t number = 0;
};

// The kind words written into `Kind`: "TRUE/FALSE", "TYPED", "MULTIPLE".
std::string_view KindWord(QuestionKind kind);

// ---- Reading a stored kind ----------------------------------------------------
// Each program reads the deciphered `Kind` field its own way. The readings agree on
// the words the builder writes (enciphered words come back cut: "TRUE/FA", "MULTIPL")
// and differ on other words, as the tests already written are read.

// The question editor, question banks and the test check: the upper-cased text
// starts with "TRUE/FA", "TYPED" or "MULTIPL". Nothing when it names none.
std::optional<QuestionKind> RecognizeKind(std::string_view kindText);
// The presenter's question display: the text as it stands starts with "MULT",
// "TRUE" or "TYPED" (letter case counts). Nothing when it names none.
std::optional<QuestionKind> DisplayedKind(std::string_view kindText);
// The presenter's judging of an answer: typed exactly when the text, upper-cased and
// without trailing spaces, is "TYPED" (the typed box's text is then the answer).
bool JudgedAsTyped(std::string_view kindText);
// The paper test: typed when the first four characters, upper-cased, are "TYPE"
// (the answer is then printed on a line of its own, without choices).
bool PrintedAsTyped(std::string_view kindText);

// Puts the question into the record's question fields, each enciphered when
// `encrypted`; `Answer` is the text of the choice marked correct. The fields questions
// do not use keep what the record holds.
void StoreQuestion(const QuestionValues& values, bool encrypted, TestRecord* record);

// What a loaded record settles. A kind the record does not name, or an answer that
// matches none of the choices, leaves those values as they were.
struct LoadOutcome {
    bool kindRecognized = false;
    bool correctFound = false;
};

// Reads a question record, deciphered when `encrypted`, into `values`: number,
// question (trailing spaces removed), explanation, choices (spaces removed at both
// ends) and, when recognised, the kind.
// A recognised True/False or typed kind marks choice 1 first, as choosing the kind
// does; then the last choice equal to the answer (exactly, case counts) is marked.
LoadOutcome LoadQuestionValues(const TestRecord& record, bool encrypted, QuestionValues* values);

}  // namespace quorvel
