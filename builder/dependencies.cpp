#include "dependencies.h"

#include <vector>

#include "builder_state.h"
#include "date_texts.h"
#include "info_file.h"
#include "paths.h"
#include "services.h"
#include "test_record.h"
#include "text_conversion.h"

namespace quorvel::builder {

const char* const kNoFileSelected = "No File has been selected.";
const char* const kAlreadyListed =
    "The file you selected is already in the list of file dependancies.";

namespace {

// A name as the info file stores it, without surrounding blanks.
std::string StoredName(const QString& shown) { return Trim(ui::ToFileText(shown)); }

// The name of the file at `path` (a path as shown in the view).
std::string StoredFileNameOf(const QString& path) {
    return Trim(FileNameOf(ui::ToFileText(path)));
}

bool NoTest() { return State().CurrentTestPath.empty(); }

bool IsListed(const std::string& name) {
    std::vector<std::string> records;
    if (!ReadInfoRecords(InfoFilePath(), &records)) return false;
    for (const std::string& record : records)
        if (InfoRecordNames(record, name)) return true;
    return false;
}

DependencyOutcome Append(const std::string& name) {
    AppendInfoEntry(InfoFilePath(), name);  // a failure reports nothing
    return {QString(), true};
}

DependencyOutcome Remove(const std::string& name) {
    RemoveInfoEntries(InfoFilePath(), name);  // a failure reports nothing
    return {QString(), true};
}

}  // namespace

std::string InfoFilePath() { return WithExtension(State().CurrentTestPath, ".ini"); }

void WriteInfoFile() {
    const QDateTime now = ui::services().clock->now();
    const std::string& test = State().CurrentTestPath;
    WriteInfoHeader(InfoFilePath(), ui::ToFileText(ui::FromPath(FileNameOf(test))),
                    ui::ToFileText(ui::ShortDateText(now)), ui::ToFileText(ui::TimeText(now)));
}

QStringList DependencyNames() {
    QStringList names;
    if (NoTest()) return names;
    std::vector<std::string> records;
    if (!ReadInfoRecords(InfoFilePath(), &records)) return names;
    for (const std::string& name : ListedNames(records)) names << ui::FromFileText(name);
    return names;
}

DependencyOutcome AddDependency(const QString& selected) {
    const std::string name = StoredName(selected);
    if (name.empty()) return {kNoFileSelected, false};
    if (NoTest()) return {};
    if (IsListed(name)) return {kAlreadyListed, false};
    return Append(name);
}

DependencyOutcome RemoveDependency(const QString& selected) {
    const std::string name = StoredName(selected);
    if (name.empty()) return {kNoFileSelected, false};
    if (NoTest()) return {};
    return Remove(name);
}

DependencyOutcome AddInstructionsDependency(const QString& instructionsPath) {
    const std::string name = StoredFileNameOf(instructionsPath);
    if (name.empty() || NoTest() || IsListed(name)) return {};
    return Append(name);
}

DependencyOutcome RemoveInstructionsDependency(const QString& instructionsPath) {
    const std::string name = StoredFileNameOf(instructionsPath);
    if (name.empty() || NoTest()) return {};
    return Remove(name);
}

}  // namespace quorvel::builder
