// Question banks (GIFT, Aiken) from any bytes: every question read is one a test can
// hold and fits its fields, and writing the questions out and reading them back gives
// the same questions without a message, in the same format and, where the other format
// writes them without a warning, in the other one too.
#include "bank_checks.h"
#include "fuzz_support.h"
#include "interchange.h"

#include <vector>

using namespace quorvel;

namespace {

void CheckRoundTrip(const std::vector<QuestionValues>& questions, BankFormat to, const ImportOptions& options,
                    bool sameFormat) {
    std::vector<BankMessage> warnings;
    const std::string file = ExportBank(to, questions, &warnings);
    if (sameFormat) fuzz::Check(warnings.empty(), "questions read from a bank are written back without a warning");
    if (!warnings.empty()) return;
    const ImportResult back = ImportBank(to, file, options);
    fuzz::Check(back.errors.empty() && back.warnings.empty(), "a written bank reads back without a message");
    fuzz::Check(fuzz::Same(back.questions, questions), "a written bank reads back as the same questions");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t flags = in.Byte();
    ImportOptions options;
    options.encrypt = (flags & 1) != 0;
    options.cut = (flags & 2) != 0;
    const std::string bytes = in.Rest();

    for (const BankFormat format : {BankFormat::Gift, BankFormat::Aiken}) {
        const ImportResult result = ImportBank(format, bytes, options);
        fuzz::Check(result.questionLines.size() == result.questions.size(), "a line for each question");
        for (const QuestionValues& q : result.questions) fuzz::CheckQuestion(q, options);
        for (const BankFormat to : {BankFormat::Gift, BankFormat::Aiken})
            CheckRoundTrip(result.questions, to, options, to == format);
    }
    return 0;
}
