#include "presenter_state.h"

#include "paths.h"

namespace quorvel::presenter {

PresenterState& State() {
    static PresenterState state;
    return state;
}

void InitStartupPaths(const std::string& cwd) {
    PresenterState& s = State();
    s.HelpPath = HelpPageIn(cwd, "index.html");
    // A missing tests folder is created without a word; if that fails the file list
    // simply shows nothing until the taker chooses another folder.
    s.TestsFolder = FindOrCreateFolder(cwd, "tests");
}

std::string BeginRefusal(bool testSelected, const std::string& typedName) {
    if (!testSelected) return "Please select a Test to take.";
    if (typedName.empty()) return "Your name is required to take a test.";
    // The name names the score log, so it must be usable in a file name. A name of
    // spaces only passes: it becomes an empty name.
    const std::string taker = TrimRight(typedName);
    if (!taker.empty() && !IsUsableInFileName(taker))
        return "Your name cannot contain any of these characters: / \\ : * ? \" < > |";
    return {};
}

IoStatus ReadTestSettings() {
    PresenterState& s = State();
    TestRecord header{};
    IoStatus status = ReadTestRecord(s.TestPath, 1, &header);
    if (!status) return status;
    s.Record = header;
    s.Settings = SettingsFromHeader(s.Record, s.TestsFolder);
    return status;
}

}  // namespace quorvel::presenter
