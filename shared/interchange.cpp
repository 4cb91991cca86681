// Question banks: what the formats offer alike.
#include "interchange.h"

#include "test_record.h"

namespace quorvel {

std::string DescribeMessage(const BankMessage& message) {
    return message.line > 0 ? "line " + std::to_string(message.line) + ": " + message.text : message.text;
}

std::optional<BankFormat> BankFormatForPath(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string extension = ToUpperAscii(name.substr(dot));
    if (extension == ".GIFT") return BankFormat::Gift;
    if (extension == ".TXT" || extension == ".AIKEN") return BankFormat::Aiken;
    return std::nullopt;
}

ImportResult ImportBank(BankFormat format, std::string_view utf8, const ImportOptions& options) {
    return format == BankFormat::Gift ? ImportGift(utf8, options) : ImportAiken(utf8, options);
}

std::string ExportBank(BankFormat format, const std::vector<QuestionValues>& questions,
                       std::vector<BankMessage>* warnings, std::size_t* written) {
    return format == BankFormat::Gift ? ExportGift(questions, warnings, written)
                                      : ExportAiken(questions, warnings, written);
}

bool SameQuestion(const QuestionValues& a, const QuestionValues& b) {
    return a.kind == b.kind && a.question == b.question && a.choices == b.choices && a.correct == b.correct &&
           a.explanation == b.explanation && a.number == b.number;
}

}  // namespace quorvel
