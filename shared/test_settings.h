// A test's options as the presenter runs them, read from the test's header.
#pragma once

#include <cstdint>
#include <string>

#include "io_status.h"
#include "test_record.h"

namespace quorvel {

struct TestSettings {
    bool RandomAnswers = false;        // choices in one of eight random orders
    bool SameNumQs = false;            // a fixed number of questions is asked
    std::int32_t NumOfQs = 0;              // that fixed number
    bool ShowInstructions = false;     // instructions screen before the questions
    std::string InstructionsPath;          // the instructions file in the tests folder
    bool RandomQuestions = false;      // questions drawn at random (else stored order)
    bool NoIdReq = false;              // kept, not used: a name is always required
    bool AllowPrint = false;
    bool AllowSelectNumQs = false;
    bool AllowExit = false;
    bool AllowViewRealTimeScore = false;
    bool AllowEndScore = false;
    bool Encrypted = false;
    bool TimeLimit = false;
    std::int32_t SecondsPerQ = 0;
};

// Fills the settings from a header record; `testsFolder` locates the instructions
// file, looked up by the file-name part of the header's InstructionsFile.
TestSettings SettingsFromHeader(const TestRecord& header, const std::string& testsFolder);

}  // namespace quorvel
