#include "builder_state.h"

#include "paths.h"

namespace quorvel::builder {

BuilderState& State() {
    static BuilderState state;
    return state;
}

void InitStartupPaths(const std::string& cwd, const std::string& programFolder) {
    BuilderState& s = State();
    s.StartupFolder = cwd;
    s.ProgramFolder = programFolder;
    s.HelpPagePath = HelpPageIn(cwd, "index2.html");
    s.PresenterPath = JoinPath(cwd, "present");
    // A missing tests folder is created without a word; a failure is ignored.
    s.TestsFolder = FindOrCreateFolder(cwd, "Tests");
}

}  // namespace quorvel::builder
