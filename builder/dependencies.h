// The builder's side of a test's info file: written when a test is created, then
// changed by the dependency list and the show-instructions option.
#pragma once

#include <string>

namespace quorvel::builder {

// The info file of CurrentTestPath (its ".tst" replaced by ".ini").
std::string InfoFilePath();
// Writes records 1 to 3 of the info file of CurrentTestPath, with the current date
// and time from the clock service. Failures report nothing.
void WriteInfoFile();

}  // namespace quorvel::builder
