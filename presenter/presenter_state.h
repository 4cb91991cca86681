// What the presenter keeps for its whole life.
#pragma once

#include <string>

#include "io_status.h"
#include "test_record.h"
#include "test_settings.h"

namespace quorvel::presenter {

struct PresenterState {
    std::string TestsFolder;   // tests, logos, sounds, instructions and score logs
    std::string HelpPath;      // the presenter's help page
    std::string TestPath;      // the test being taken
    std::string TakerName;     // the name typed, trailing spaces removed (file bytes)
    TestSettings Settings;
    TestRecord Record;         // receives every record read from the test file
};

PresenterState& State();

// Reads the header of State().TestPath into State().Record and fills State().Settings.
IoStatus ReadTestSettings();

}  // namespace quorvel::presenter
