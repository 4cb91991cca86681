// QTI content packages (zip files made with libzip): QTI 1.2 and QTI 2.1.
#include "interchange.h"

#include "bank_common.h"

namespace quorvel {

std::string ExportQti12(const std::vector<QuestionValues>&, const ExportOptions&, std::vector<BankMessage>*,
                        std::size_t* written) {
    if (written) *written = 0;
    return {};
}

std::string ExportQti21(const std::vector<QuestionValues>&, const ExportOptions&, std::vector<BankMessage>*,
                        std::size_t* written) {
    if (written) *written = 0;
    return {};
}

}  // namespace quorvel
