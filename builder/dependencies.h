// The builder's side of a test's info file: written when a test is created, then
// changed by the dependency list and the show-instructions option. Every operation
// works on the info file of the test at `testPath` (an empty path: no test, nothing
// is read or written); names are shown as the view shows them and stored as the
// file's single-byte text.
#pragma once

#include <QString>
#include <QStringList>

#include <string>

namespace quorvel::builder {

// The info file of the test (its ".tst" replaced by ".ini").
std::string InfoFilePath(const std::string& testPath);
// Writes records 1 to 3 of the test's info file, with the current date and time from
// the clock service. Failures report nothing.
void WriteInfoFile(const std::string& testPath);

// The names the dependency list shows, in record order (the list sorts them). A
// missing info file is created empty.
QStringList DependencyNames(const std::string& testPath);

// What a change of the list asks of the view.
struct DependencyOutcome {
    QString message;           // a message box to show, empty for none
    bool listChanged = false;  // the info file was written: refill the list
};

// The add view's "&Add": `selected` is the chosen file name (empty when none).
// The entry is appended unless one already names the file.
DependencyOutcome AddDependency(const std::string& testPath, const QString& selected);
// "Remove File": marks every entry that names `selected` removed.
DependencyOutcome RemoveDependency(const std::string& testPath, const QString& selected);
// The show-instructions option turned on / off: the entry of the file named by the
// last part of `instructionsPath` is appended when missing / marked removed.
DependencyOutcome AddInstructionsDependency(const std::string& testPath, const QString& instructionsPath);
DependencyOutcome RemoveInstructionsDependency(const std::string& testPath, const QString& instructionsPath);

// The messages.
extern const char* const kNoFileSelected;
extern const char* const kAlreadyListed;

}  // namespace quorvel::builder
