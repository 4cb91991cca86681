// The question editor's rules without its window (the question's values to and from
// its record are the core's, in question.h).
#pragma once

#include <cstddef>
#include <string>

#include "io_status.h"
#include "question.h"

namespace quorvel::builder {

// The two-line message of a write that failed.
constexpr const char* kWriteDeniedMessage =
    "Access to change this test file was denied by your OS.\n"
    "Make sure the file is not READ ONLY.";

// The message of a change of a test whose file is gone (its folder too, perhaps).
constexpr const char* kTestMissingMessage =
    "The test file could not be found: it was moved or deleted.\n"
    "Nothing could be saved.";

// The message of a change of the test that failed. A refused permission gives the
// write message above, a test that is gone the missing message; a full disk or a disk
// error says so, and that the test is as it was. When the failure could not be undone, the second line says that `part` ("question
// 3", "the settings") must be saved again before the test is used.
std::string SaveFailureMessage(const IoStatus& status, const std::string& part);

// The warning of a change that reached the test although the folder holding it could
// not be flushed: `change` ("The question was deleted") is in place, but a power cut
// may still undo it.
std::string UnflushedWarning(const std::string& change);

// Longest text a field of `width` characters keeps whole, enciphered when `encrypted`:
// an enciphered value takes 3 characters more than its text.
int KeptLength(std::size_t width, bool encrypted);

}  // namespace quorvel::builder
