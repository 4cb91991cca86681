/*
 * Holds the rules for creating a test file and for opening one to edit, apart from any window. For
 * creating, the typed fields and the name are checked, the path is built and CreateNewTest writes
 * the header. NewTestMessage turns CreateNewTest's outcome into the text to show. For opening,
 * EditRefusal screens the typed values, then CheckTestAccess reads the header record and compares
 * owner and password.
 */
#include "test_access.h"

#include <QString>

#include "field_cipher.h"
#include "paths.h"
#include "text_conversion.h"

namespace quorvel::builder {

// ---- Creating a test ---------------------------------------------------------------

const char* const kAllFieldsRequired =
    "All fields need to be filled in\n"
    "before you can create a test file.";

const char* const kIllegalTestName =
    "You have entered characters in the Test Name\n"
    "field that are not legal characters for filenames.\n"
    "\n"
    "Please enter legal characters and try again.";

const char* const kTestNameTaken =
    "There is currently a test by this name.\n"
    "Choose a different name, or delete the\n"
    "existing test.\n"
    "\n"
    "If you need to make changes to the existing\n"
    "test, use the EDIT TEST option from the toolbar\n"
    "or from the File menu.";

std::string NewTestRefusal(const std::string& name, const std::string& owner,
                           const std::string& password) {
    // Only trailing spaces are removed, so a field of spaces counts as empty while " x" does not.
    for (const std::string* field : {&name, &owner, &password})
        if (TrimRight(*field).empty()) return kAllFieldsRequired;
    return {};
}

std::string NewTestPath(const std::string& folder, const std::string& name) {
    // Folder "/" with name "Quiz  " gives "/Quiz.tst", while folder "tests" gives
    // "tests/Quiz.tst".
    const bool endsInSeparator = !folder.empty() && folder.back() == '/';  // a root folder
    return folder + (endsInSeparator ? "" : "/") + TrimRight(name) + ".tst";
}

bool IsLegalTestName(const std::string& name) {
    const std::string trimmed = TrimRight(name);
    // The checks run on the trimmed name, so "..  " is refused just as ".." is.
    if (trimmed.empty() || trimmed == "." || trimmed == "..") return false;
    for (char ch : trimmed) {
        const auto c = static_cast<unsigned char>(ch);
        // A separator would put the test in another folder; control characters make
        // names that cannot be typed or shown.
        if (ch == '/' || ch == '\\' || c < 32 || c == 127) return false;
    }
    return true;
}

namespace {

// The system's reason out of a file status ("Cannot write <path>: <reason>").
std::string OsReason(const std::string& message, const std::string& path) {
    // The last "path: " in the message marks where the reason starts, so "Cannot write t/a.tst:
    // Permission denied" gives "Permission denied"; without that marker the whole message is kept.
    const std::string marker = path + ": ";
    const std::size_t at = message.rfind(marker);
    return at == std::string::npos ? message : message.substr(at + marker.size());
}

}  // namespace

NewTestResult CreateNewTest(const std::string& folder, const std::string& name,
                            const std::string& owner, const std::string& password) {
    if (!IsLegalTestName(name)) return {NewTestOutcome::IllegalName, {}};
    const std::string path = NewTestPath(folder, name);
    IoStatus status;
    // CannotOpen is reported as IllegalName along with the system's reason; CannotWrite falls
    // through to CannotCreate.
    switch (CreateTestFileIfEmpty(path, NewTestHeader(owner, password), &status)) {
    case NewFileOutcome::Written: return {NewTestOutcome::Created, {}};
    case NewFileOutcome::NotEmpty: return {NewTestOutcome::NameTaken, {}};
    case NewFileOutcome::CannotOpen: return {NewTestOutcome::IllegalName, OsReason(status.message, path)};
    case NewFileOutcome::CannotWrite: break;
    }
    return {NewTestOutcome::CannotCreate, OsReason(status.message, path)};
}

std::string NewTestMessage(const NewTestResult& result, const std::string& path) {
    switch (result.outcome) {
    case NewTestOutcome::Created: return {};
    case NewTestOutcome::IllegalName: return kIllegalTestName;
    case NewTestOutcome::NameTaken: return kTestNameTaken;
    case NewTestOutcome::CannotCreate: break;
    }
    // Three lines: the failure, the path and the system's reason.
    return "The test could not be created.\n" + path + "\n" + result.reason;
}

// ---- Opening a test for editing ----------------------------------------------------

const char* const kSelectATest = "Select a Test to edit.";
const char* const kNameAndPasswordRequired = "Both name AND password are required.";
const char* const kAccessDenied = "Incorrect Name and/or Password. Access Denied.";

std::string CannotOpenMessage(const std::string& path) { return CannotOpenTestMessage(path); }

std::string EditRefusal(const std::string& testPath, const std::string& owner,
                        const std::string& password) {
    // FileNameOf is empty when the path ends in a separator, that is, when no file is picked.
    if (FileNameOf(testPath).empty()) return kSelectATest;
    // Nothing is trimmed here, so a box of spaces passes.
    if (password.empty() || owner.empty()) return kNameAndPasswordRequired;
    return {};
}

namespace {

// Letter case is ignored for every letter of the code page, not only A to Z.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    // Both sides are converted from file text and upper-cased as Qt strings, so accented letters
    // compare as well.
    return ui::FromFileText(a).toUpper() == ui::FromFileText(b).toUpper();
}

template <std::size_t N>
std::string StoredValue(const char (&field)[N], bool encrypted) {
    // The field's trailing spaces are trimmed before it is deciphered.
    return DecryptField(TrimRight(FieldText(field)), encrypted);
}

}  // namespace

AccessResult CheckTestAccess(const std::string& path, const std::string& owner,
                             const std::string& password) {
    TestRecord header{};
    // An unreadable header record gives Unreadable and leaves encrypted false.
    if (!ReadTestRecord(path, 1, &header)) return {AccessOutcome::Unreadable, false};
    // The header's encryption option is '1' when its values are enciphered.
    const bool encrypted = OptionChar(header, kEncrypt) == '1';
    const bool granted = SameIgnoringCase(owner, StoredValue(header::Owner(header), encrypted)) &&
                         SameIgnoringCase(password, StoredValue(header::Password(header), encrypted));
    return {granted ? AccessOutcome::Granted : AccessOutcome::Denied, encrypted};
}

}  // namespace quorvel::builder
