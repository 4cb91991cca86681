// What the main window works out before a test begins: where its tests and help
// page are, and whether Begin may start.
#pragma once

#include <string>

namespace quorvel::presenter {

struct StartupPaths {
    std::string TestsFolder;  // tests, logos, sounds, instructions and score logs
    std::string HelpPath;     // the presenter's help page
};

// The paths of the working folder `cwd`. The tests folder is an existing folder named
// "tests" ignoring letter case, else "tests" newly created.
StartupPaths StartupPathsIn(const std::string& cwd);

// Why Begin cannot start, or an empty text when it can. Checks in order: a test is
// selected, a name is typed, the name can be part of a file name.
std::string BeginRefusal(bool testSelected, const std::string& typedName);

}  // namespace quorvel::presenter
