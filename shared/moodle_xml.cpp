// Moodle XML question banks: read with pugixml, written as UTF-8 text.
#include "interchange.h"

#include "bank_common.h"

namespace quorvel {

ImportResult ImportMoodleXml(std::string_view, const ImportOptions&) {
    ImportResult result;
    result.errors.push_back({0, "Moodle XML is not read yet"});
    return result;
}

std::string ExportMoodleXml(const std::vector<QuestionValues>&, std::vector<BankMessage>*, std::size_t* written) {
    if (written) *written = 0;
    return {};
}

}  // namespace quorvel
