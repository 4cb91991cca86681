#include "startup.h"

#include "paths.h"
#include "test_record.h"

namespace quorvel::presenter {

StartupPaths StartupPathsIn(const std::string& cwd) {
    StartupPaths paths;
    paths.HelpPath = HelpPageIn(cwd, "index.html");
    // A missing tests folder is created without a word; if that fails the file list
    // simply shows nothing until the taker chooses another folder.
    paths.TestsFolder = FindOrCreateFolder(cwd, "tests");
    return paths;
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

}  // namespace quorvel::presenter
