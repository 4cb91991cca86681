// Path helpers: names, companion files and case-insensitive lookups.
#include "paths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "temp_folder.h"

namespace quorvel {
namespace {

using testing::TempFolder;
using testing::WriteRawBytes;

// The last separator of either kind splits the path, so "/srv/tests\\odd.txt" splits at the
// backslash. A trailing separator gives an empty name. The directory never keeps the separator, so
// "/root.tst" has an empty directory.
TEST(PathNames, FileNameAndDirectoryAcceptBothSeparators) {
    const struct {
        std::string path, fileName, directory;
    } cases[] = {
        {"/home/ann/tests/Algebra 1.tst", "Algebra 1.tst", "/home/ann/tests"},
        {"C:\\Tests\\Algebra 1.txt", "Algebra 1.txt", "C:\\Tests"},
        {"/srv/tests\\odd.txt", "odd.txt", "/srv/tests"},
        {"C:\\Tests/mixed.txt", "mixed.txt", "C:\\Tests"},
        {"/home/ann/tests/", "", "/home/ann/tests"},
        {"C:\\Tests\\", "", "C:\\Tests"},
        {"plain.tst", "plain.tst", ""},
        {"/root.tst", "root.tst", ""},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Streaming the input path labels which case failed.
        EXPECT_EQ(FileNameOf(c.path), c.fileName) << c.path;
        EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
    }
}

TEST(PathNames, TestNamesAndCompanionFiles) {
    // TestNameOf drops both the directory and the extension. "Geo.TST" shows that the extension
    // match ignores case, ".tst" leaves an empty name, and "ab", which has no extension, stays
    // whole.
    EXPECT_EQ(TestNameOf("/home/ann/tests/Algebra 1.tst"), "Algebra 1");
    EXPECT_EQ(TestNameOf("C:\\Tests\\Geo.TST"), "Geo");
    EXPECT_EQ(TestNameOf(".tst"), "");
    EXPECT_EQ(TestNameOf("/x/ab"), "ab");
    // The extension is swapped while the directory and base name stay, which gives the companion
    // file beside a test.
    EXPECT_EQ(WithExtension("/home/ann/tests/Algebra 1.tst", ".txt"), "/home/ann/tests/Algebra 1.txt");
    EXPECT_EQ(WithExtension("/t/Geo.tst", ".ini"), "/t/Geo.ini");
    EXPECT_EQ(JoinPath("/home/ann", "tests"), "/home/ann/tests");
    // JoinPath writes exactly one '/' between parts: a trailing slash on the base or a leading
    // slash on the child is not doubled, and an empty base yields the child alone.
    EXPECT_EQ(JoinPath("/home/ann/", "tests"), "/home/ann/tests");
    EXPECT_EQ(JoinPath("/", "tests"), "/tests");
    EXPECT_EQ(JoinPath("/home/ann", "/tests"), "/home/ann/tests");
    EXPECT_EQ(JoinPath("", "tests"), "tests");
}

TEST(PathNames, UsableInFileName) {
    // Spaces only, apostrophes, an inner dot and the non-ASCII byte 0xEB all pass, so the check is
    // not limited to ASCII.
    for (const std::string ok : {"Ann", "Ann Smith", "   ", "O'Brien-2", "Zo\xEB", "a.b"}) {
        EXPECT_TRUE(IsUsableInFileName(ok)) << ok;
    }
    // Empty names, "." and "..", both separators, the colon, the other listed punctuation and
    // control characters such as tab, newline and DEL are all refused.
    for (const std::string bad : {"", ".", "..", "a/b", "a\\b", "a:b", "a*", "a?", "a\"b", "<a", "a>",
                                  "a|b", "tab\there", "new\nline", "del\x7F"}) {
        EXPECT_FALSE(IsUsableInFileName(bad)) << bad;
    }
    // The explicit length keeps the embedded NUL in the string; a plain literal would end at it.
    EXPECT_FALSE(IsUsableInFileName(std::string("a\0b", 3)));
}

TEST(FolderLookup, FindsAFolderIgnoringCaseAndPrefersTheExactName) {
    TempFolder dir;
    EXPECT_FALSE(FindFolderIgnoringCase(dir.path(), "tests").has_value());

    ASSERT_EQ(::mkdir((dir / "Tests").c_str(), 0755), 0);
    EXPECT_EQ(FindFolderIgnoringCase(dir.path(), "tests"), dir / "Tests");
    EXPECT_EQ(FindFolderIgnoringCase(dir.path(), "TESTS"), dir / "Tests");

    // The second mkdir succeeds only on a case-sensitive filesystem. After it, an exact spelling
    // wins over a match that only ignores case.
    ASSERT_EQ(::mkdir((dir / "tests").c_str(), 0755), 0);
    EXPECT_EQ(FindFolderIgnoringCase(dir.path(), "tests"), dir / "tests");
    EXPECT_EQ(FindFolderIgnoringCase(dir.path(), "Tests"), dir / "Tests");

    // A file of that name is not a folder.
    WriteRawBytes(dir / "Logs", "");
    EXPECT_FALSE(FindFolderIgnoringCase(dir.path(), "logs").has_value());
    // A missing parent folder gives no value rather than an error.
    EXPECT_FALSE(FindFolderIgnoringCase(dir / "missing", "tests").has_value());
}

TEST(FolderLookup, FindOrCreateUsesAnExistingFolderOrCreatesTheGivenSpelling) {
    TempFolder dir;
    bool created = false;
    EXPECT_EQ(FindOrCreateFolder(dir.path(), "Tests", &created), dir / "Tests");
    EXPECT_TRUE(created);
    EXPECT_TRUE(FolderExists(dir / "Tests"));

    // The presenter's spelling finds the builder's folder; nothing new is made.
    EXPECT_EQ(FindOrCreateFolder(dir.path(), "tests", &created), dir / "Tests");
    EXPECT_FALSE(created);
    int folders = 0;
    // Counting directories shows that the lowercase request reused "Tests" instead of making a
    // second folder.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) folders += e.is_directory();
    EXPECT_EQ(folders, 1);

    // Creating can fail; the path comes back all the same.
    EXPECT_EQ(FindOrCreateFolder(dir / "no/such", "tests", &created), dir / "no/such/tests");
    EXPECT_FALSE(created);
    // The created flag is optional here.
    EXPECT_EQ(FindOrCreateFolder(dir.path(), "Other"), dir / "Other");  // no flag wanted
    EXPECT_TRUE(FolderExists(dir / "Other"));
}

TEST(FileLookup, ExactNameFirstThenIgnoringCase) {
    TempFolder dir;
    EXPECT_FALSE(FindFileIgnoringCase(dir.path(), "Algebra.txt").has_value());
    WriteRawBytes(dir / "ALGEBRA.TXT", "x");
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "Algebra.txt"), dir / "ALGEBRA.TXT");
    WriteRawBytes(dir / "Algebra.txt", "y");
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "Algebra.txt"), dir / "Algebra.txt");
    // Without an exact match, the first case-insensitive match in name order wins. "ALGEBRA.TXT"
    // sorts first because uppercase letters have lower byte values.
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), "algebra.TXT"), dir / "ALGEBRA.TXT");  // first by name order

    ASSERT_EQ(::mkdir((dir / "Sub.txt").c_str(), 0755), 0);
    EXPECT_FALSE(FindFileIgnoringCase(dir.path(), "sub.txt").has_value());  // a folder is no file
    // Even an exact name is refused when it names a directory.
    EXPECT_FALSE(FindFileIgnoringCase(dir.path(), "Sub.txt").has_value());

    // The name from an instructions path written elsewhere.
    EXPECT_EQ(FindFileIgnoringCase(dir.path(), FileNameOf("C:\\Tests\\algebra.txt")), dir / "ALGEBRA.TXT");
}

TEST(FileLookup, ExistenceAndWholeFiles) {
    TempFolder dir;
    const std::string file = dir / "a.txt";
    // CRLF, a high byte and an embedded NUL, with the length given explicitly, check that reading
    // keeps every byte unchanged.
    WriteRawBytes(file, std::string("line 1\r\n\xE9\0end", 12));
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FolderExists(file));
    EXPECT_TRUE(FolderExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir / "b.txt"));

    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, &bytes));
    EXPECT_EQ(bytes, std::string("line 1\r\n\xE9\0end", 12));

    // Prefilling the output shows that a failed read clears it.
    bytes = "old";
    const IoStatus missing = ReadWholeFile(dir / "b.txt", &bytes);
    EXPECT_FALSE(missing);
    // The failure message names the path that could not be read.
    EXPECT_NE(missing.message.find(dir / "b.txt"), std::string::npos) << missing.message;
    EXPECT_TRUE(bytes.empty());
    // Reading a directory fails as well.
    EXPECT_FALSE(ReadWholeFile(dir.path(), &bytes));
}

}  // namespace
}  // namespace quorvel
