// Where the builder finds its tests, its help page and the presenter, worked out once
// at start-up from the working folder.
#pragma once

#include <string>

namespace quorvel::builder {

struct StartupPaths {
    std::string StartupFolder;  // the working folder at start-up
    std::string ProgramFolder;  // the folder of the qvauthor program itself
    std::string TestsFolder;    // where tests are created and looked for first
    std::string HelpPagePath;   // the builder's help page
    std::string PresenterPath;  // the presenter in the start-up folder
};

// The paths for the working folder `cwd` and the program's own folder: the help page,
// the presenter and the folder "Tests" (an existing one found ignoring letter case,
// else newly created; a failure is ignored).
StartupPaths StartupPathsIn(const std::string& cwd, const std::string& programFolder);

}  // namespace quorvel::builder
