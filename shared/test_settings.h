// A test's options as the presenter runs them, read from the test's header.
#pragma once

#include <cstdint>
#include <string>

#include "io_status.h"
#include "test_record.h"

namespace quorvel {

struct TestSettings {
    std::int16_t RandomAnswers = 0;        // choices in one of eight random orders
    std::int16_t SameNumQs = 0;            // a fixed number of questions is asked
    std::int32_t NumOfQs = 0;              // that fixed number
    std::int16_t ShowInstructions = 0;     // instructions screen before the questions
    std::string InstructionsPath;          // the instructions file in the tests folder
    std::int16_t RandomQuestions = 0;      // questions drawn at random (else stored order)
    std::int16_t NoIdReq = 0;              // kept, not used: a name is always required
    std::int16_t AllowPrint = 0;
    std::int16_t AllowSelectNumQs = 0;
    std::int16_t AllowExit = 0;
    std::int16_t AllowViewRealTimeScore = 0;
    std::int16_t AllowEndScore = 0;
    std::int16_t Encrypted = 0;
    std::int16_t TimeLimit = 0;
    std::int32_t SecondsPerQ = 0;
};

// Fills the settings from a header record; `testsFolder` locates the instructions
// file, looked up by the file-name part of the header's InstructionsFile.
TestSettings SettingsFromHeader(const TestRecord& header, const std::string& testsFolder);

}  // namespace quorvel
