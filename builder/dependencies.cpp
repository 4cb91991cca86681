/*
 * Connects the dependency list and the show-instructions option to the test's info file, whose
 * path is the test's own with the ".ini" extension. Each public operation first rejects an empty
 * name, then does nothing for an empty test path, and only then reads or changes the file. Append
 * and Remove always report listChanged as true, because a failed write in the info-file calls is
 * not reported. Only the dependency list's own add and remove show messages; the instructions
 * variants stay silent.
 */
#include "dependencies.h"

#include <vector>

#include "date_texts.h"
#include "info_file.h"
#include "paths.h"
#include "services.h"
#include "test_record.h"
#include "text_conversion.h"

namespace quorvel::builder {

// The spellings are kept exactly as written, since the message boxes show these strings unchanged.
const char* const kNoFileSelected = "No File has been selected.";
const char* const kAlreadyListed =
    "The file you selected is already in the list of file dependancies.";

namespace {

// A name as the info file stores it, without surrounding blanks.
std::string StoredName(const QString& shown) { return Trim(ui::ToFileText(shown)); }

// The name of the file at `path` (a path as shown in the view).
std::string StoredFileNameOf(const QString& path) {
    // Only the last part of the path is stored, so instructions anywhere are listed by file name
    // alone.
    return Trim(FileNameOf(ui::ToFileText(path)));
}

// An info file that cannot be read counts as not listing the name, so the caller goes on to append
// it.
bool IsListed(const std::string& testPath, const std::string& name) {
    std::vector<std::string> records;
    if (!ReadInfoRecords(InfoFilePath(testPath), &records)) return false;
    for (const std::string& record : records)
        if (InfoRecordNames(record, name)) return true;
    return false;
}

DependencyOutcome Append(const std::string& testPath, const std::string& name) {
    AppendInfoEntry(InfoFilePath(testPath), name);  // a failure reports nothing
    return {QString(), true};
}

DependencyOutcome Remove(const std::string& testPath, const std::string& name) {
    RemoveInfoEntries(InfoFilePath(testPath), name);  // a failure reports nothing
    return {QString(), true};
}

}  // namespace

std::string InfoFilePath(const std::string& testPath) { return WithExtension(testPath, ".ini"); }

void WriteInfoFile(const std::string& testPath) {
    const QDateTime now = ui::services().clock->now();
    // The info header names the test by its file name, passed through the view's text and back
    // into file text. Date and time both come from a single reading of the clock.
    WriteInfoHeader(InfoFilePath(testPath), ui::ToFileText(ui::FromPath(FileNameOf(testPath))),
                    ui::ToFileText(ui::ShortDateText(now)), ui::ToFileText(ui::TimeText(now)));
}

QStringList DependencyNames(const std::string& testPath) {
    QStringList names;
    if (testPath.empty()) return names;
    std::vector<std::string> records;
    if (!ReadInfoRecords(InfoFilePath(testPath), &records)) return names;
    for (const std::string& name : ListedNames(records)) names << ui::FromFileText(name);
    return names;
}

// The empty-name check comes first, so "No File has been selected." appears even when no test is
// open.
DependencyOutcome AddDependency(const std::string& testPath, const QString& selected) {
    const std::string name = StoredName(selected);
    if (name.empty()) return {kNoFileSelected, false};
    if (testPath.empty()) return {};
    if (IsListed(testPath, name)) return {kAlreadyListed, false};
    return Append(testPath, name);
}

DependencyOutcome RemoveDependency(const std::string& testPath, const QString& selected) {
    const std::string name = StoredName(selected);
    if (name.empty()) return {kNoFileSelected, false};
    if (testPath.empty()) return {};
    return Remove(testPath, name);
}

DependencyOutcome AddInstructionsDependency(const std::string& testPath, const QString& instructionsPath) {
    const std::string name = StoredFileNameOf(instructionsPath);
    // An entry that is already there gives the default outcome: no message and no refill.
    if (name.empty() || testPath.empty() || IsListed(testPath, name)) return {};
    return Append(testPath, name);
}

DependencyOutcome RemoveInstructionsDependency(const std::string& testPath, const QString& instructionsPath) {
    const std::string name = StoredFileNameOf(instructionsPath);
    if (name.empty() || testPath.empty()) return {};
    return Remove(testPath, name);
}

}  // namespace quorvel::builder
