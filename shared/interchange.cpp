// Question banks: what the formats offer alike.
#include "interchange.h"

#include <limits>
#include <utility>

#include "test_record.h"

namespace quorvel {

std::string DescribeMessage(const BankMessage& message) {
    return message.line > 0 ? "line " + std::to_string(message.line) + ": " + message.text : message.text;
}

namespace {

// Where a message goes among those of both sorts: messages tied to no line keep their
// place, at the start of their list or after its lines (the count of those left out).
std::vector<std::pair<long, const BankMessage*>> PlacesOf(const std::vector<BankMessage>& messages) {
    std::vector<std::pair<long, const BankMessage*>> places;
    bool sawLine = false;
    for (const BankMessage& m : messages) {
        // Once any message has had a line, sawLine stays true, so a lineless message keys 0 before
        // the first lined one and the largest long after it: lines {0, 4, 0} key as {0, 4, max}.
        sawLine = sawLine || m.line > 0;
        places.emplace_back(m.line > 0 ? m.line : sawLine ? std::numeric_limits<long>::max() : 0, &m);
    }
    return places;
}

}  // namespace

std::vector<ImportMessage> MessagesInLineOrder(const ImportResult& result) {
    const auto errors = PlacesOf(result.errors);
    const auto warnings = PlacesOf(result.warnings);
    std::vector<ImportMessage> all;
    std::size_t e = 0;
    std::size_t w = 0;
    // A two-way merge that takes each list as already in line order and puts the error first on
    // equal keys; errors keyed {3, max} and warnings keyed {0, 5} come out as warning 0, error 3,
    // warning 5, error max.
    while (e < errors.size() || w < warnings.size()) {
        if (w == warnings.size() || (e < errors.size() && errors[e].first <= warnings[w].first)) {
            all.push_back({*errors[e++].second, false});
        } else {
            all.push_back({*warnings[w++].second, true});
        }
    }
    return all;
}

std::string QuestionCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " question" : " questions");
}

std::optional<BankFormat> BankFormatForPath(const std::string& path) {
    // The extension is sought only in the last path part, so a dot in a folder name, as in
    // "a.b/notes", finds no format; a name ending in a dot gives "." and no format.
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string extension = ToUpperAscii(name.substr(dot));
    if (extension == ".GIFT") return BankFormat::Gift;
    if (extension == ".TXT" || extension == ".AIKEN") return BankFormat::Aiken;
    if (extension == ".XML") return BankFormat::MoodleXml;
    return std::nullopt;
}

std::optional<BankFormat> BankFormatNamed(std::string_view name) {
    if (name == "gift") return BankFormat::Gift;
    if (name == "aiken") return BankFormat::Aiken;
    if (name == "moodle") return BankFormat::MoodleXml;
    if (name == "qti12") return BankFormat::Qti12;
    if (name == "qti21") return BankFormat::Qti21;
    return std::nullopt;
}

bool CanImportBank(BankFormat format) {
    return format == BankFormat::Gift || format == BankFormat::Aiken || format == BankFormat::MoodleXml;
}

ImportResult ImportBank(BankFormat format, std::string_view bytes, const ImportOptions& options) {
    switch (format) {
    case BankFormat::Gift: return ImportGift(bytes, options);
    case BankFormat::Aiken: return ImportAiken(bytes, options);
    case BankFormat::MoodleXml: return ImportMoodleXml(bytes, options);
    case BankFormat::Qti12:
    case BankFormat::Qti21: break;
    }
    ImportResult refused;
    refused.errors.push_back({0, "questions are not read from QTI packages"});
    return refused;
}

std::string ExportBank(BankFormat format, const std::vector<QuestionValues>& questions,
                       std::vector<BankMessage>* warnings, std::size_t* written, const ExportOptions& options) {
    // Only the QTI writers take options; a value outside the five cases leaves the switch and
    // yields empty text.
    switch (format) {
    case BankFormat::Gift: return ExportGift(questions, warnings, written);
    case BankFormat::Aiken: return ExportAiken(questions, warnings, written);
    case BankFormat::MoodleXml: return ExportMoodleXml(questions, warnings, written);
    case BankFormat::Qti12: return ExportQti12(questions, options, warnings, written);
    case BankFormat::Qti21: return ExportQti21(questions, options, warnings, written);
    }
    return {};
}

// The number is compared as well, so two questions alike in every text but numbered differently
// are not the same.
bool SameQuestion(const QuestionValues& a, const QuestionValues& b) {
    return a.kind == b.kind && a.question == b.question && a.choices == b.choices && a.correct == b.correct &&
           a.explanation == b.explanation && a.number == b.number;
}

}  // namespace quorvel
