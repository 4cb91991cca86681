// Question banks in the formats of learning platforms: GIFT and Aiken (plain text) and
// Moodle XML read and written; QTI 1.2 and QTI 2.1 content packages (zip) written.
//
// Bank files are UTF-8 (or, from old editors, Windows-1252); questions hold file text
// (Windows-1252). A letter written as a base letter and a combining accent becomes the
// one composed letter; a character that Windows-1252 cannot hold, or a control
// character, becomes "?" with a warning. Nothing is cut, dropped or changed without a
// message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "question.h"

namespace quorvel {

// A message about a bank file. `text` does not repeat the line.
struct BankMessage {
    long line = 0;  // from 1; 0 = not tied to a line
    std::string text;
};

// "line 7: skipped: ..." for a message tied to a line, the text alone otherwise.
std::string DescribeMessage(const BankMessage& message);

struct ImportOptions {
    bool encrypt = false;  // the questions go into an encrypted test: 3 fewer characters a field
    bool cut = false;      // cut a text longer than its field (with a warning) instead of skipping
};

struct ImportResult {
    std::vector<QuestionValues> questions;  // file text (Windows-1252), number left 0
    std::vector<long> questionLines;        // the line each question starts on, parallel to questions
    std::vector<BankMessage> warnings;      // every skip, drop, cut or "?" replacement, in line order
    std::vector<BankMessage> errors;        // malformed input; the faulty question is skipped; in line order
};

// The errors and warnings of an import together, in line order: those tied to no line
// first, then by line (an error before a warning of the same line), the counts of
// messages left out last.
struct ImportMessage {
    BankMessage message;
    bool warning = false;
};
std::vector<ImportMessage> MessagesInLineOrder(const ImportResult& result);

// "1 question", "3 questions".
std::string QuestionCount(std::size_t count);

enum class BankFormat { Gift, Aiken, MoodleXml, Qti12, Qti21 };

// ".gift" -> Gift; ".txt" / ".aiken" -> Aiken; ".xml" -> MoodleXml (case-insensitive);
// nothing otherwise (a ".zip" package needs its format named).
std::optional<BankFormat> BankFormatForPath(const std::string& path);

// "gift", "aiken", "moodle", "qti12", "qti21" -> the format; nothing otherwise.
std::optional<BankFormat> BankFormatNamed(std::string_view name);

// Whether questions are read from the format: GIFT, Aiken and Moodle XML. QTI packages
// are only written.
bool CanImportBank(BankFormat format);

// Reads a bank (UTF-8, with or without a byte-order mark, CR LF or LF line ends; a bank
// that is not UTF-8 is read as Windows-1252 with a warning, and UTF-16 is refused).
// Questions a test cannot hold are skipped, each with a warning naming its line.
ImportResult ImportGift(std::string_view bytes, const ImportOptions& options = {});
ImportResult ImportAiken(std::string_view bytes, const ImportOptions& options = {});
// Moodle XML: messages name the line of the <question> element they are about. HTML
// texts are read as the plain text a browser shows; a DOCTYPE's entities are never
// expanded nor fetched; a bank over 64 MB is refused.
ImportResult ImportMoodleXml(std::string_view bytes, const ImportOptions& options = {});
// A format CanImportBank refuses gives an error and no question.
ImportResult ImportBank(BankFormat format, std::string_view bytes, const ImportOptions& options = {});

// What a package says of the test as a whole, besides its questions.
struct ExportOptions {
    std::string title;            // the test's name (UTF-8): the assessment's title
    bool shuffleChoices = true;   // multiple choice shown in a random order (the test's setting)
    // The time stamped on the zip's entries, in seconds since 1970 (UTC); 0 = the time of
    // the export. Two exports of the same questions with the same time are the same bytes.
    std::int64_t zipTime = 0;
};

// UTF-8 text (LF line ends) of the questions; questions the format cannot hold are
// left out, each with a warning naming its number (line = 0, text like "question 3: ...").
// Questions are named by their number, or by their place in `questions` (from 1) when
// they have none; GIFT titles them "Q<number>".
// `written` (when given) is set to the number of questions written.
std::string ExportGift(const std::vector<QuestionValues>& questions, std::vector<BankMessage>* warnings = nullptr,
                       std::size_t* written = nullptr);
std::string ExportAiken(const std::vector<QuestionValues>& questions, std::vector<BankMessage>* warnings = nullptr,
                        std::size_t* written = nullptr);
// Moodle XML (UTF-8 text): texts as HTML (line breaks as <br>), or as plain text where
// HTML would fold their white space; a typed answer's "*" written "\*".
std::string ExportMoodleXml(const std::vector<QuestionValues>& questions,
                            std::vector<BankMessage>* warnings = nullptr, std::size_t* written = nullptr);
// The bytes of a zip file: an IMS content package holding one QTI assessment. Line
// breaks in texts become <br/>. The package's identifiers are worked out from the test's
// name and the questions' numbers, so an export made again names everything the same.
// Empty, with a warning, only when memory runs out while zipping.
std::string ExportQti12(const std::vector<QuestionValues>& questions, const ExportOptions& options,
                        std::vector<BankMessage>* warnings = nullptr, std::size_t* written = nullptr);
std::string ExportQti21(const std::vector<QuestionValues>& questions, const ExportOptions& options,
                        std::vector<BankMessage>* warnings = nullptr, std::size_t* written = nullptr);
std::string ExportBank(BankFormat format, const std::vector<QuestionValues>& questions,
                       std::vector<BankMessage>* warnings = nullptr, std::size_t* written = nullptr,
                       const ExportOptions& options = {});

// True when every value of the two questions is the same (number included).
bool SameQuestion(const QuestionValues& a, const QuestionValues& b);

}  // namespace quorvel
