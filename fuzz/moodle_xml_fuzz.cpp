// Moodle XML banks from any bytes: every question read is one a test can hold and fits
// its fields, and writing the questions out as Moodle XML and reading them back gives
// the same questions without a message.
#include "bank_checks.h"
#include "fuzz_support.h"
#include "interchange.h"

#include <vector>

using namespace quorvel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const std::uint8_t flags = in.Byte();
    ImportOptions options;
    options.encrypt = (flags & 1) != 0;
    options.cut = (flags & 2) != 0;
    const std::string bytes = in.Rest();

    const ImportResult result = ImportMoodleXml(bytes, options);
    fuzz::Check(result.questionLines.size() == result.questions.size(), "a line for each question");
    for (const QuestionValues& q : result.questions) fuzz::CheckQuestion(q, options);

    std::vector<BankMessage> warnings;
    std::size_t written = 0;
    const std::string file = ExportMoodleXml(result.questions, &warnings, &written);
    fuzz::Check(warnings.empty(), "questions read from a bank are written back without a warning");
    fuzz::Check(written == result.questions.size(), "every question read is written");
    const ImportResult back = ImportMoodleXml(file, options);
    fuzz::Check(back.errors.empty() && back.warnings.empty(), "a written bank reads back without a message");
    fuzz::Check(fuzz::Same(back.questions, result.questions), "a written bank reads back as the same questions");
    return 0;
}
