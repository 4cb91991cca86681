#include "startup_paths.h"

#include "paths.h"

namespace quorvel::builder {

StartupPaths StartupPathsIn(const std::string& cwd, const std::string& programFolder) {
    StartupPaths paths;
    paths.StartupFolder = cwd;
    paths.ProgramFolder = programFolder;
    paths.HelpPagePath = HelpPageIn(cwd, "index2.html");
    paths.PresenterPath = JoinPath(cwd, "present");
    // A missing tests folder is created without a word; a failure is ignored.
    paths.TestsFolder = FindOrCreateFolder(cwd, "Tests");
    return paths;
}

}  // namespace quorvel::builder
