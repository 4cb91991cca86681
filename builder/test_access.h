// The rules behind creating a test and opening one for editing, without windows.
//
// Names and folders are paths (UTF-8); owners and passwords are file text
// (Windows-1252 bytes), as they are stored in the test's header.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "test_properties.h"
#include "test_record.h"

namespace quorvel::builder {

// ---- Creating a test ---------------------------------------------------------------

extern const char* const kAllFieldsRequired;  // two lines
extern const char* const kIllegalTestName;    // four lines
extern const char* const kTestNameTaken;      // seven lines

// The refusal of Next when the name, the owner or the password, trailing spaces
// removed, is empty; otherwise an empty text.
std::string NewTestRefusal(const std::string& name, const std::string& owner,
                           const std::string& password);

// The new test's file: `folder`, "/" (unless the folder ends in one), the name with
// trailing spaces removed (leading spaces stay) and ".tst".
std::string NewTestPath(const std::string& folder, const std::string& name);

// Whether `name` (trailing spaces removed) keeps the test inside its folder and is a
// plain file name: no "/" or "\", no control character, not "." or "..".
bool IsLegalTestName(const std::string& name);

enum class NewTestOutcome { Created, IllegalName, NameTaken, CannotCreate };

struct NewTestResult {
    NewTestOutcome outcome = NewTestOutcome::Created;
    std::string reason;  // CannotCreate: what the system said
};

// Creates the test file at NewTestPath(folder, name) with its header. A name that is
// not legal, or that the file system refuses, is IllegalName; a file of that name
// that holds bytes is NameTaken and stays untouched; an empty one is taken over.
NewTestResult CreateNewTest(const std::string& folder, const std::string& name,
                            const std::string& owner, const std::string& password);

// The message for a failed creation of the test at `path` (UTF-8); empty for Created.
std::string NewTestMessage(const NewTestResult& result, const std::string& path);

// ---- Opening a test for editing ----------------------------------------------------

extern const char* const kSelectATest;
extern const char* const kNameAndPasswordRequired;
extern const char* const kAccessDenied;

// "This test could not be opened." and the path on a second line.
std::string CannotOpenMessage(const std::string& path);

// The refusal of Edit before the test is read: no file selected (the path ends in a
// separator), or an empty owner or password box (a box of spaces is not empty).
std::string EditRefusal(const std::string& testPath, const std::string& owner,
                        const std::string& password);

enum class AccessOutcome { Granted, Denied, Unreadable };

struct AccessResult {
    AccessOutcome outcome = AccessOutcome::Denied;
    // Whether the test's records are stored enciphered: option 10 of the header.
    // False when the header could not be read.
    bool encrypted = false;
};

// Reads record 1 of the test at `path` (never creating it) and compares, blind to
// letter case, the owner and password as typed with the deciphered Owner and
// Password. A file of length 0 has an empty owner and password and is Denied.
AccessResult CheckTestAccess(const std::string& path, const std::string& owner,
                             const std::string& password);

}  // namespace quorvel::builder
