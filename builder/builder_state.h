// What the builder keeps for its whole life.
#pragma once

#include <string>

namespace quorvel::builder {

struct BuilderState {
    std::string StartupFolder;    // the working folder at start-up
    std::string ProgramFolder;    // the folder of the qvauthor program itself
    std::string TestsFolder;      // where tests are created and looked for
    std::string HelpPagePath;     // the builder's help page
    std::string PresenterPath;    // the presenter in the start-up folder
    std::string CurrentTestPath;  // the test being edited or printed; empty until then
};

BuilderState& State();

// Start-up paths from the working folder `cwd` (and the program's own folder):
// HelpPagePath, PresenterPath and TestsFolder, the folder "Tests" (an existing one
// found ignoring letter case, else newly created; a failure is ignored).
void InitStartupPaths(const std::string& cwd, const std::string& programFolder);

}  // namespace quorvel::builder
