// The test the builder has open for editing. The frame makes one when a test is opened
// or created and hands it to the views that work on it (the question editor, the
// properties view, the instructions editors), which share it: a save of the
// properties that changes the test's encryption is seen by the question editor's next
// save.
#pragma once

#include <memory>
#include <string>

namespace quorvel::builder {

struct OpenTest {
    std::string Path;               // the test file
    bool EncryptionActive = false;  // its questions are stored enciphered
};

using SharedTest = std::shared_ptr<OpenTest>;

}  // namespace quorvel::builder
