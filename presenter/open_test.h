// The test a taker has begun: which file, read from which tests folder, its header
// and settings, and who takes it. Begin makes one and hands it to the test window.
#pragma once

#include <string>

#include "io_status.h"
#include "test_record.h"
#include "test_settings.h"

namespace quorvel::presenter {

struct OpenTest {
    std::string Path;         // the test file
    std::string TestsFolder;  // its logo, sounds, instructions and the score logs
    TestRecord Header;        // record 1 as read when the test was opened
    TestSettings Settings;    // from the header
    bool EncryptionActive = false;  // its fields are enciphered: Settings.Encrypted
    std::string TakerName;    // the name typed, trailing spaces removed (file bytes)
};

// Reads the header of the test at `path` and its settings, the instructions looked
// up in `testsFolder`, and whether its fields are enciphered. On success fills every
// field of `*test` but TakerName; on failure leaves `*test` as it was.
IoStatus OpenTestAt(const std::string& path, const std::string& testsFolder, OpenTest* test);

}  // namespace quorvel::presenter
