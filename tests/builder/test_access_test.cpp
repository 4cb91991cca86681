// The rules of creating a test and of opening one for editing: refusals, the new
// test's path and header, and the owner/password check.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../core/temp_folder.h"
#include "field_cipher.h"
#include "paths.h"
#include "test_access.h"
#include "test_record.h"

using namespace quorvel;
using namespace quorvel::builder;
using quorvel::testing::RawBytes;
using quorvel::testing::TempFolder;
using quorvel::testing::WriteRawBytes;

namespace {

// Encodes the record and copies its bytes into a std::string, so a header can be compared directly
// with what RawBytes reads back from a file. A new test's header comes to 2514 bytes.
std::string HeaderBytes(const TestRecord& header) {
    const auto bytes = EncodeRecord(header);
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// A header whose owner and password are stored as given, with option 10 on or off.
TestRecord StoredHeader(const std::string& owner, const std::string& password, bool encrypted) {
    // Starts from a new header with an empty owner and password, then overwrites both fields. This
    // lets one helper build both the plain and the encrypted form of the same owner and password.
    TestRecord header = NewTestHeader("", "");
    // A shift that always returns 0.5 makes EncryptField produce the same stored bytes on every
    // run.
    const auto shift = [] { return 0.5; };
    SetField(header::Owner(header), EncryptField(owner, encrypted, shift));
    SetField(header::Password(header), EncryptField(password, encrypted, shift));
    // Only the encrypted header gets this Options value; the plain one keeps the options
    // NewTestHeader wrote. CheckTestAccess is expected to report `encrypted` to match this flag.
    if (encrypted) SetField(header.Options, "00000000010");  // no VersionMark: still counts
    return header;
}

}  // namespace

// ---- Creating a test ---------------------------------------------------------------

TEST(NewTestRules, EveryFieldIsRequiredTrailingSpacesRemoved) {
    // When `refused` is set, NewTestRefusal must return the two-line message. Otherwise it must
    // return an empty string.
    struct Case { std::string name, owner, password; bool refused; };
    const std::vector<Case> cases = {
        {"Algebra", "Ms Rivera", "pw", false},
        {"  Algebra", "Ms Rivera", "pw", false},  // leading spaces are part of the name
        {"", "Ms Rivera", "pw", true},
        {"    ", "Ms Rivera", "pw", true},  // a name of spaces counts as empty
        {"Algebra", "", "pw", true},
        {"Algebra", "  ", "pw", true},
        {"Algebra", "Ms Rivera", "", true},
        {"Algebra", "Ms Rivera", " ", true},
    };
    // The failure output puts brackets around the fields so that leading and trailing spaces can
    // be seen.
    for (const Case& c : cases) {
        const std::string refusal = NewTestRefusal(c.name, c.owner, c.password);
        EXPECT_EQ(refusal, c.refused ? "All fields need to be filled in\n"
                                       "before you can create a test file."
                                     : "")
            << "[" << c.name << "|" << c.owner << "|" << c.password << "]";
    }
}

// Each case pairs a folder and a name with the expected path. Trailing spaces are cut, leading
// spaces stay, and a root folder "/" gives "/Algebra.tst", not a double slash.
TEST(NewTestRules, ThePathIsFolderNameWithoutTrailingSpacesAndTst) {
    const std::vector<std::pair<std::pair<std::string, std::string>, std::string>> cases = {
        {{"/home/t/Tests", "Algebra"}, "/home/t/Tests/Algebra.tst"},
        {{"/home/t/Tests", "Algebra   "}, "/home/t/Tests/Algebra.tst"},
        {{"/home/t/Tests", "  Algebra"}, "/home/t/Tests/  Algebra.tst"},
        {{"/", "Algebra"}, "/Algebra.tst"},
    };
    for (const auto& [in, expected] : cases) EXPECT_EQ(NewTestPath(in.first, in.second), expected);
}

// A name is refused if it holds either slash, is "." or ".." once trailing spaces are cut, or
// holds a control byte such as tab, 0x07 or 0x7F. Dots elsewhere, non-ASCII letters and
// punctuation are accepted.
TEST(NewTestRules, ANameCannotLeaveItsFolder) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Algebra 1", true},
        {" Algebra", true},
        {"Alg\xC3\xA8" "bre", true},     // any letter (UTF-8 path)
        {"a:b*c?\"<>|", true},           // characters other systems refuse are fine here
        {"...", true},
        {"a/b", false},
        {"../escape", false},
        {"/etc/passwd", false},
        {"a\\b", false},
        {".", false},
        {"..", false},
        {".. ", false},                  // trailing spaces go before the check
        {"tab\tname", false},
        {"bell\x07", false},
        {"del\x7F", false},
    };
    for (const auto& [name, legal] : cases) EXPECT_EQ(IsLegalTestName(name), legal) << name;
}

// Apart from four 200-byte text fields and the shuffle byte, the new header must be all zero
// bytes. Owner and password are stored unencrypted, exactly as passed.
TEST(NewTestRules, TheNewHeaderHoldsOnlyOwnerPasswordFeedbackAndShuffle) {
    const std::string bytes = HeaderBytes(NewTestHeader(" Ms Rivera", "Se cret"));
    ASSERT_EQ(bytes.size(), 2514u);
    std::string expected(2514, '\0');
    // Writes the text at the offset and pads it with spaces to the full width. For example, " Ms
    // Rivera" is 10 bytes and is followed by 190 spaces. The text must not be longer than the
    // width.
    const auto put = [&](std::size_t offset, std::size_t width, const std::string& text) {
        expected.replace(offset, width, text + std::string(width - text.size(), ' '));
    };
    put(offsets::Choice1, 200, " Ms Rivera");  // plain, as typed
    put(offsets::Choice2, 200, "Se cret");
    put(offsets::Choice3, 200, "1000");
    put(offsets::Choice4, 200, "1110");
    expected[offsets::ShuffleAnswers] = '\x01';
    EXPECT_EQ(bytes, expected);
}

// `path` joins the folder with the name and ".tst` without trimming, so tests pass the name as it
// should end up on disk. `create` always uses the same owner and password.
class CreateNewTestTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return folder / (name + ".tst"); }
    NewTestResult create(const std::string& name) {
        return CreateNewTest(folder.path(), name, "Ms Rivera", "secret");
    }
    TempFolder folder;
};

// The file must hold exactly one record, byte for byte the encoded header. A name with leading
// spaces is a different name and gets a file of its own.
TEST_F(CreateNewTestTest, AFreshNameGetsAOneRecordFile) {
    EXPECT_EQ(create("Algebra  ").outcome, NewTestOutcome::Created);  // trailing spaces dropped
    EXPECT_EQ(RawBytes(path("Algebra")), HeaderBytes(NewTestHeader("Ms Rivera", "secret")));
    long count = -1;
    ASSERT_TRUE(CountTestRecords(path("Algebra"), &count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(create("  Algebra").outcome, NewTestOutcome::Created);  // another name
    EXPECT_TRUE(FileExists(path("  Algebra")));
}

// A file with any content counts as an existing test and is left unchanged. A read-only file is
// reported as NameTaken rather than IllegalName.
TEST_F(CreateNewTestTest, AFileThatHoldsBytesIsTakenAndUntouched) {
    WriteRawBytes(path("Algebra"), "x");
    EXPECT_EQ(create("Algebra").outcome, NewTestOutcome::NameTaken);
    EXPECT_EQ(RawBytes(path("Algebra")), "x");

    // Even a read-only test is recognised as existing, not as a bad name.
    WriteRawBytes(path("Locked"), std::string(2514, 'L'));
    ::chmod(path("Locked").c_str(), 0444);
    EXPECT_EQ(create("Locked").outcome, NewTestOutcome::NameTaken);
    EXPECT_EQ(RawBytes(path("Locked")), std::string(2514, 'L'));
}

// A zero-byte file does not count as a test, so its name is reused and the file is filled with the
// 2514-byte header.
TEST_F(CreateNewTestTest, AnEmptyFileOfThatNameIsTakenOver) {
    WriteRawBytes(path("Algebra"), "");
    EXPECT_EQ(create("Algebra").outcome, NewTestOutcome::Created);
    EXPECT_EQ(RawBytes(path("Algebra")).size(), 2514u);
}

// Path separators, dot names, a control byte and a 300-byte name all give IllegalName with the
// same message.
TEST_F(CreateNewTestTest, NamesTheFolderCannotHoldAreIllegalAndCreateNothing) {
    ::mkdir((folder / "inner").c_str(), 0755);
    const std::vector<std::string> names = {
        "../escape", "inner/sub", "a\\b", ".", "..", "bell\x07", std::string(300, 'n'),
    };
    for (const std::string& name : names) {
        const NewTestResult result = CreateNewTest(folder / "inner", name, "o", "p");
        EXPECT_EQ(result.outcome, NewTestOutcome::IllegalName) << name;
        EXPECT_EQ(NewTestMessage(result, "x"),
                  "You have entered characters in the Test Name\n"
                  "field that are not legal characters for filenames.\n"
                  "\n"
                  "Please enter legal characters and try again.");
    }
    // Nothing was created, inside the folder or beside it.
    long files = 0;
    // The recursive scan counts only non-directories, so the "inner" folder made above does not
    // count. Zero files means no name created anything, not even through "..".
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path()))
        if (!entry.is_directory()) ++files;
    EXPECT_EQ(files, 0);
    // A folder that does not exist cannot be opened in either.
    EXPECT_EQ(CreateNewTest(folder / "missing", "Algebra", "o", "p").outcome,
              NewTestOutcome::IllegalName);
}

// The limit applies only inside the inner block, so it is lifted before the checks run. A
// 2514-byte header cannot fit in 1000 bytes, so the write fails with EFBIG. The message joins
// three parts: a fixed line, the path, and strerror's text.
TEST_F(CreateNewTestTest, AHeaderThatCannotBeWrittenIsReportedWithThePathAndReason) {
    // A disk that takes no more than a thousand bytes: the header does not fit.
    NewTestResult result;
    {
        quorvel::testing::FileSizeLimit full(1000);
        result = create("Full");
    }
    EXPECT_EQ(result.outcome, NewTestOutcome::CannotCreate);
    EXPECT_EQ(result.reason, std::strerror(EFBIG));
    EXPECT_EQ(NewTestMessage(result, path("Full")),
              "The test could not be created.\n" + path("Full") + "\n" + std::strerror(EFBIG));
    // The partly written file has been removed.
    EXPECT_FALSE(std::filesystem::exists(path("Full")));  // the file it made is gone again
}

// Only a refusal has a message; Created gives an empty string.
TEST(NewTestRules, ATakenNameHasTheSevenLineMessage) {
    EXPECT_EQ(NewTestMessage({NewTestOutcome::NameTaken, {}}, "/t/a.tst"),
              "There is currently a test by this name.\n"
              "Choose a different name, or delete the\n"
              "existing test.\n"
              "\n"
              "If you need to make changes to the existing\n"
              "test, use the EDIT TEST option from the toolbar\n"
              "or from the File menu.");
    EXPECT_EQ(NewTestMessage({NewTestOutcome::Created, {}}, "/t/a.tst"), "");
}

// ---- Opening a test for editing ----------------------------------------------------

TEST(EditRules, ATestMustBeSelectedThenBothBoxesFilled) {
    // A path that ends in "/" names only a folder, so it counts as no test selected. That check
    // comes before the check on the two boxes.
    struct Case { std::string path, owner, password, refusal; };
    const std::vector<Case> cases = {
        {"/t/", "Ms Rivera", "secret", "Select a Test to edit."},
        {"", "", "", "Select a Test to edit."},
        {"/t/a.tst", "", "secret", "Both name AND password are required."},
        {"/t/a.tst", "Ms Rivera", "", "Both name AND password are required."},
        {"/t/a.tst", " ", " ", ""},  // a box of spaces is not empty
        {"/t/a.tst", "Ms Rivera", "secret", ""},
    };
    // A box holding only spaces counts as filled here, unlike when a test is created.
    for (const Case& c : cases)
        EXPECT_EQ(EditRefusal(c.path, c.owner, c.password), c.refusal) << c.path << "|" << c.owner;
}

// `write` uses EXPECT rather than ASSERT, so it returns the path even if the file could not be
// written.
class CheckTestAccessTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const TestRecord& header) {
        const std::string path = folder / name;
        EXPECT_TRUE(CreateTestFile(path, header));
        return path;
    }
    TempFolder folder;
};

// The match ignores case, including the accented byte, but does not trim what is typed. An added
// space, a missing space or a prefix is denied.
TEST_F(CheckTestAccessTest, OwnerAndPasswordMatchBlindToCaseOnPlainAndEncryptedTests) {
    struct Case { std::string owner, password; bool granted; };
    const std::vector<Case> cases = {
        {"Jos\xE9 Rivera", "Secret", true},
        {"JOS\xC9 RIVERA", "sECRET", true},  // accented letters too
        {"jos\xE9 rivera", "secret", true},
        {"Jos\xE9 Rivera ", "Secret", false},  // a typed trailing space differs
        {" Jos\xE9 Rivera", "Secret", false},
        {"Jos\xE9 Rivera", "Secret ", false},
        {"Jos\xE9", "Secret", false},
        {"Jos\xE9 Rivera", "Secre", false},
    };
    // Every case runs against both a plain and an encrypted copy of the same header. The outcome
    // must be the same for both, and `encrypted` must report which copy it was.
    for (bool encrypted : {false, true}) {
        const std::string path =
            write(encrypted ? "Cipher.tst" : "Plain.tst", StoredHeader("Jos\xE9 Rivera", "Secret", encrypted));
        for (const Case& c : cases) {
            const AccessResult result = CheckTestAccess(path, c.owner, c.password);
            EXPECT_EQ(result.outcome, c.granted ? AccessOutcome::Granted : AccessOutcome::Denied)
                << encrypted << " [" << c.owner << "|" << c.password << "]";
            EXPECT_EQ(result.encrypted, encrypted);
        }
    }
}

// The owner "Ms Rivera  " is stored padded with spaces to its field width, so its trailing spaces
// cannot be told apart from the padding. That is why "ms rivera" typed without them is granted.
TEST_F(CheckTestAccessTest, ATestCreatedHereOpensWithWhatWasTyped) {
    ASSERT_EQ(CreateNewTest(folder.path(), "Algebra", "Ms Rivera  ", "pw").outcome,
              NewTestOutcome::Created);
    EXPECT_EQ(CheckTestAccess(folder / "Algebra.tst", "ms rivera", "PW").outcome,
              AccessOutcome::Granted);
}

// An empty file is read but holds no header, so access is Denied. The file stays at zero bytes.
TEST_F(CheckTestAccessTest, AnEmptyFileIsDeniedAndAMissingOneIsUnreadableNotCreated) {
    const std::string empty = folder / "Empty.tst";
    WriteRawBytes(empty, "");
    const AccessResult denied = CheckTestAccess(empty, "a", "b");
    EXPECT_EQ(denied.outcome, AccessOutcome::Denied);
    EXPECT_FALSE(denied.encrypted);
    EXPECT_EQ(RawBytes(empty).size(), 0u);

    // Both a missing file and a path that is a folder are Unreadable. The missing file must not be
    // created by the check.
    for (const std::string& path : {folder / "Gone.tst", folder.path()}) {
        const AccessResult result = CheckTestAccess(path, "a", "b");
        EXPECT_EQ(result.outcome, AccessOutcome::Unreadable) << path;
        EXPECT_FALSE(result.encrypted);
    }
    EXPECT_FALSE(FileExists(folder / "Gone.tst"));
    EXPECT_EQ(CannotOpenMessage("/t/Gone.tst"), "This test could not be opened.\n/t/Gone.tst");
}
