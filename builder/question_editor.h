// The question editor's rules without its window (the question's values to and from
// its record are the core's, in question.h).
#pragma once

#include <cstddef>

#include "question.h"

namespace quorvel::builder {

// The two-line message of a write that failed.
constexpr const char* kWriteDeniedMessage =
    "Access to change this test file was denied by your OS.\n"
    "Make sure the file is not READ ONLY.";

// Longest text a field of `width` characters keeps whole under the current
// EncryptionActive: an enciphered value takes 3 characters more than its text.
int KeptLength(std::size_t width);

}  // namespace quorvel::builder
