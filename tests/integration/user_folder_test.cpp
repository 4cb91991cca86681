// A program started from the applications menu works in a folder of the user's own:
// made and seeded from the installed data the first time, left as the user left it
// after that, and the presenter started there lists the sample tests.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "controls.h"
#include "frm_main.h"
#include "services.h"
#include "test_doubles.h"
#include "user_folder.h"

using namespace quorvel;

namespace {

// A home folder of the test's own, and the working folder put back afterwards.
class UserFolderTest : public ::testing::Test {
protected:
    // Points HOME and XDG_CONFIG_HOME at the temporary folder so that every lookup of the user's
    // folders, and any user-dirs.dirs file a test writes, stays inside it; the old values are kept
    // for TearDown.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid());
        saved_ = {qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME")};
        qputenv("HOME", home_.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (home_.path() + "/.config").toLocal8Bit());
        // Kept because EnterWorkFolder changes the process's working folder, which would otherwise
        // carry over into later tests.
        cwd_ = QDir::currentPath();
    }
    void TearDown() override {
        qputenv("HOME", saved_.first);
        qputenv("XDG_CONFIG_HOME", saved_.second);
        QDir::setCurrent(cwd_);
    }
    QString home() const { return home_.path(); }

    // Returns the file's text, or "<missing>" when it cannot be opened, so a comparison against
    // expected text fails with a readable value instead of an empty string.
    static QString Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing>");
    }
    static void Write(const QString& path, const QByteArray& bytes) {
        // Creates any missing parent folders first, so a test can write a deep path such as
        // tests/Sample.tst into a folder that does not exist yet.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

private:
    QTemporaryDir home_;
    std::pair<QByteArray, QByteArray> saved_;
    QString cwd_;
};

// With no user-dirs.dirs the work folder is under Documents in the home folder; once that file
// names another documents folder containing $HOME, that folder is used with $HOME expanded. The
// installed data is found in share beside the bin folder's parent.
TEST_F(UserFolderTest, TheDocumentsFolderTheDesktopNamesElseTheHomeFolder) {
    EXPECT_EQ(ui::UserWorkFolder(), home() + "/Documents/Quorvel");
    Write(home() + "/.config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n");
    EXPECT_EQ(ui::UserWorkFolder(), home() + "/Dokumente/Quorvel");
    EXPECT_EQ(ui::InstalledDataFolder("/opt/quorvel/bin"), "/opt/quorvel/share/quorvel");
}

TEST_F(UserFolderTest, SeededOnceThenLeftAsTheUserLeftIt) {
    const QString data = home() + "/installed";
    Write(data + "/tests/Sample.tst", "sample");
    Write(data + "/tests/Sample.txt", "instructions");
    Write(data + "/help/index.html", "help");
    // The installed sample is made read-only so the test can see that the user's copy is given
    // owner write permission.
    QFile::setPermissions(data + "/tests/Sample.tst", QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const QString folder = home() + "/Documents/Quorvel";

    QString error;
    // With umask 027, a folder made with mode 0777 ends up 0777 & ~027 = 0750, the value checked
    // below; the old mask is put back at once so nothing else runs under it.
    const mode_t savedMask = ::umask(027);
    const bool entered = ui::EnterWorkFolder(folder, data, &error);
    ::umask(savedMask);
    ASSERT_TRUE(entered) << error.toStdString();
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(Read(folder + "/tests/Sample.tst"), "sample");
    EXPECT_EQ(Read(folder + "/help/index.html"), "help");
    EXPECT_TRUE(QFileInfo(folder + "/tests/Sample.tst").permissions() & QFileDevice::WriteOwner)
        << "the user's copy can be changed";
    struct stat made {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0750u) << "the folder gets the user's umask (027 here)";
    // Hidden entries are listed too, so a leftover staging folder beside the work folder would
    // show up.
    EXPECT_EQ(QDir(home() + "/Documents").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"Quorvel"})
        << "no partial copy is left beside it";

    // The user changes one sample and deletes another; a later start keeps both so.
    Write(folder + "/tests/Sample.tst", "changed");
    ASSERT_TRUE(QFile::remove(folder + "/tests/Sample.txt"));
    // Leaving the folder first makes the second call prove that it enters the folder again rather
    // than relying on where the first call left the process.
    ASSERT_TRUE(QDir::setCurrent(home()));
    ASSERT_TRUE(ui::EnterWorkFolder(folder, data, &error)) << error.toStdString();
    EXPECT_EQ(QDir::currentPath(), folder);
    EXPECT_EQ(Read(folder + "/tests/Sample.tst"), "changed");
    EXPECT_FALSE(QFileInfo::exists(folder + "/tests/Sample.txt"));
}

TEST_F(UserFolderTest, WithoutInstalledDataTheFolderStartsEmptyAndAFailureIsShown) {
    QString error;
    // An installed-data folder that does not exist is not an error: the work folder is made and
    // stays empty.
    ASSERT_TRUE(ui::EnterWorkFolder(home() + "/Quorvel", home() + "/nothing-installed", &error));
    EXPECT_TRUE(QDir(home() + "/Quorvel").isEmpty());

    Write(home() + "/a-file", "not a folder");
    // A regular file in the path makes the folder impossible to create, so the call fails and the
    // error names that file.
    EXPECT_FALSE(ui::EnterWorkFolder(home() + "/a-file/Quorvel", home() + "/nothing-installed", &error));
    EXPECT_TRUE(error.contains(home() + "/a-file")) << error.toStdString();

    // Without the option nothing happens; with it, a failure is told to the user.
    ui::ScriptedDialogs dialogs;
    ui::ScopedServices scope(ui::Services{&dialogs});
    const QString before = QDir::currentPath();
    EXPECT_TRUE(ui::EnterUserWorkFolderIfAsked({"present"}));
    EXPECT_EQ(QDir::currentPath(), before);
    // A file named Documents makes the default work folder impossible to create, so the option's
    // failure path runs and reports through the scripted dialogs exactly once.
    Write(home() + "/Documents", "a file where the documents folder should be");
    EXPECT_FALSE(ui::EnterUserWorkFolderIfAsked({"present", ui::kUserFolderOption}));
    ASSERT_EQ(dialogs.messages().size(), 1);
    EXPECT_TRUE(dialogs.messages().first().contains(home() + "/Documents")) << dialogs.messages().first().toStdString();
}

TEST_F(UserFolderTest, ThePresenterStartedThereListsTheSampleTests) {
    QString error;
    // SAMPLE_DIR is passed as the installed data folder; the main window is built only after the
    // working folder has changed, so the list named File4 shows the two seeded sample tests.
    ASSERT_TRUE(ui::EnterWorkFolder(home() + "/Documents/Quorvel", SAMPLE_DIR, &error)) << error.toStdString();
    presenter::FrmMain window;
    auto* list = window.findChild<ui::FileListBox*>("File4");
    ASSERT_NE(list, nullptr);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"Science Basics.tst", "World Capitals.tst"}));
}

}  // namespace
