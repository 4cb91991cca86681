#include "question_editor.h"

#include "field_cipher.h"

namespace quorvel::builder {

namespace {

constexpr int kCipherOverhead = 3;  // marker + the last two characters again

}  // namespace

int KeptLength(std::size_t width) {
    const int w = static_cast<int>(width);
    return EncryptionActive == 1 ? w - kCipherOverhead : w;
}

}  // namespace quorvel::builder
