// The info file as the builder changes it: written at creation, then entries added
// and marked removed by the dependency list and the show-instructions option.
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "date_texts.h"
#include "dependencies.h"
#include "info_file.h"
#include "test_doubles.h"
#include "text_conversion.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// A record as stored: the text padded with blanks to 100 characters.
std::string Record(const std::string& text) { return text + std::string(100 - text.size(), ' '); }

class DependenciesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        test = ui::ToPath(dir.filePath("Algebra 1.tst"));
        // Runs after the services member is built, so the Last Modified record takes the fake
        // clock's time.
        WriteInfoFile(test);
    }

    std::vector<std::string> records() const {
        std::vector<std::string> r;
        // A failed read is reported, but the helper still returns an empty list instead of
        // stopping the test.
        EXPECT_TRUE(ReadInfoRecords(InfoFilePath(test), &r).ok);
        return r;
    }
    QString ini() const { return dir.filePath("Algebra 1.ini"); }

    QTemporaryDir dir;
    // Its clock gives the date and time written into the info file.
    ui::TestServices services;
    std::string test;  // the test whose info file is changed
};

TEST_F(DependenciesTest, CreationWritesVersionDateAndTheTestItself) {
    EXPECT_EQ(InfoFilePath(test), ui::ToPath(ini()));
    const QDateTime when = services.clock.current;
    const std::string modified = "!Last Modified: " + ui::ToFileText(ui::ShortDateText(when)) +
                                 " / " + ui::ToFileText(ui::TimeText(when));
    // Three 100-character records: the version, the last change, and the test's own name after $.
    // DependencyNames returns the names without the $.
    EXPECT_EQ(records(), (std::vector<std::string>{Record("!Quorvel Version: 2.0"),
                                                   Record(modified), Record("$Algebra 1.tst")}));
    EXPECT_EQ(DependencyNames(test), QStringList{"Algebra 1.tst"});
}

TEST_F(DependenciesTest, WritingAgainKeepsTheRecordsAfterTheThird) {
    AddDependency(test, "Logo.bmp");
    services.clock.current = services.clock.current.addDays(1);
    // Rewriting replaces the first three records, now with the next day's date, and leaves
    // Logo.bmp as the fourth.
    WriteInfoFile(test);
    const std::vector<std::string> r = records();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[3], Record("$Logo.bmp"));
    // 400 bytes are four records of 100 with nothing between them.
    EXPECT_EQ(QFileInfo(ini()).size(), 400);
}

TEST_F(DependenciesTest, AddingAppendsOnceAndTellsAboutADuplicate) {
    // Blanks around a name are trimmed before it is stored. A second add of the same name changes
    // nothing and returns a message, and names are compared with letter case.
    DependencyOutcome added = AddDependency(test, "  Logo.bmp ");
    EXPECT_TRUE(added.listChanged);
    EXPECT_TRUE(added.message.isEmpty());
    EXPECT_EQ(records().back(), Record("$Logo.bmp"));

    const DependencyOutcome again = AddDependency(test, "Logo.bmp");
    EXPECT_FALSE(again.listChanged);
    EXPECT_EQ(again.message, "The file you selected is already in the list of file dependancies.");
    EXPECT_EQ(records().size(), 4u);

    // Letter case makes another name.
    EXPECT_TRUE(AddDependency(test, "logo.bmp").listChanged);
    EXPECT_EQ(records().size(), 5u);
    EXPECT_EQ(DependencyNames(test), (QStringList{"Algebra 1.tst", "Logo.bmp", "logo.bmp"}));
}

TEST_F(DependenciesTest, NothingSelectedIsToldAndWritesNothing) {
    for (const DependencyOutcome& outcome : {AddDependency(test, ""), AddDependency(test, "   "),
                                             RemoveDependency(test, ""), RemoveDependency(test, " ")}) {
        EXPECT_EQ(outcome.message, "No File has been selected.");
        EXPECT_FALSE(outcome.listChanged);
    }
    // 300 bytes means the file still holds only the three records written at creation.
    EXPECT_EQ(QFileInfo(ini()).size(), 300);
}

// Removal overwrites every record of the name, here records 2 and 4, with ~ in place, so the count
// stays at 5. Adding the name back appends a sixth record instead of reusing a ~ slot.
TEST_F(DependenciesTest, RemovingMarksEveryEntryOfTheNameAndReAddingAppends) {
    AddDependency(test, "Logo.bmp");
    ASSERT_TRUE(AppendInfoEntry(InfoFilePath(test), "Algebra 1.tst").ok);  // a second entry
    const DependencyOutcome removed = RemoveDependency(test, "Algebra 1.tst");
    EXPECT_TRUE(removed.listChanged);
    EXPECT_TRUE(removed.message.isEmpty());
    std::vector<std::string> r = records();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[2], Record("~"));
    EXPECT_EQ(r[3], Record("$Logo.bmp"));
    EXPECT_EQ(r[4], Record("~"));
    EXPECT_EQ(DependencyNames(test), QStringList{"Logo.bmp"});

    EXPECT_TRUE(AddDependency(test, "Algebra 1.tst").listChanged);
    r = records();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[2], Record("~"));
    EXPECT_EQ(r[5], Record("$Algebra 1.tst"));
}

// The instructions file is listed by its file-name part. A second add is refused, removal leaves a
// ~, and adding it again appends a new record.
TEST_F(DependenciesTest, TheInstructionsEntryFollowsTheOption) {
    const QString instructions = dir.filePath("Algebra 1.txt");
    EXPECT_TRUE(AddInstructionsDependency(test, instructions).listChanged);
    EXPECT_FALSE(AddInstructionsDependency(test, instructions).listChanged);  // already listed
    EXPECT_TRUE(RemoveInstructionsDependency(test, instructions).listChanged);
    EXPECT_TRUE(AddInstructionsDependency(test, instructions).listChanged);
    const std::vector<std::string> r = records();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[2], Record("$Algebra 1.tst"));
    EXPECT_EQ(r[3], Record("~"));
    EXPECT_EQ(r[4], Record("$Algebra 1.txt"));
}

// The two UTF-8 bytes of the accented letter become one byte of file text, and DependencyNames
// converts that byte back. A name of 104 characters is cut to fit the 100-character record, $ plus
// 99 x, so the stored entry never matches the full name and each add appends again.
TEST_F(DependenciesTest, NamesAreStoredAsFileTextAndLongOnesNoLongerMatch) {
    AddDependency(test, QString::fromUtf8("Caf\xC3\xA9.bmp"));
    EXPECT_EQ(records().back(), Record("$Caf\xE9.bmp"));
    EXPECT_TRUE(DependencyNames(test).contains(QString::fromUtf8("Caf\xC3\xA9.bmp")));

    const QString longName = QString(100, 'x') + ".bmp";
    EXPECT_TRUE(AddDependency(test, longName).listChanged);
    EXPECT_TRUE(AddDependency(test, longName).listChanged);  // the cut entry does not name it
    EXPECT_EQ(records().back(), Record("$" + std::string(99, 'x')));
}

// With an empty test path, none of these calls reads or writes. The temporary folder is made
// current so that any file made from an empty path would appear there; afterwards only Algebra
// 1.ini may remain.
TEST_F(DependenciesTest, WithoutATestNothingIsTouched) {
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    test.clear();
    EXPECT_TRUE(DependencyNames(test).isEmpty());
    EXPECT_FALSE(AddDependency(test, "Logo.bmp").listChanged);
    EXPECT_FALSE(RemoveDependency(test, "Logo.bmp").listChanged);
    EXPECT_FALSE(AddInstructionsDependency(test, "Algebra 1.txt").listChanged);
    EXPECT_FALSE(RemoveInstructionsDependency(test, "Algebra 1.txt").listChanged);
    QDir::setCurrent(previous);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"Algebra 1.ini"}));
}

}  // namespace
