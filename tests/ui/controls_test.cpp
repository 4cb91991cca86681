// Picture boxes and the file, folder and drive lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "controls.h"

using namespace quorvel::ui;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Creates or empties the file at `path` and writes `bytes`. The default single byte keeps the file
// non-empty. A failed ASSERT inside a void helper only returns from the helper, so the calling
// test goes on running.
void Touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Collects the row texts in row order, so one comparison checks both which rows are shown and how
// they are sorted.
QStringList Texts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

// A link at `link` that leads to `target`.
void Link(const QString& target, const QString& link) {
    // symlink does not require the target to exist, which is how a test makes a dangling link.
    // Both paths go through QFile::encodeName so that they reach the system call in the local
    // 8-bit encoding.
    ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0)
        << link.toStdString();
}

void Pipe(const QString& path) {
    // A named pipe with no writer: a reader that opens it in blocking mode waits until some writer
    // appears, which is what the controls must avoid. The mode is still reduced by the umask.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0644), 0) << path.toStdString();
}

// A socket bound at `path`; it stays there after the descriptor is closed.
void Socket(const QString& path) {
    // The bound path has to fit in the fixed-size sun_path field together with its terminating
    // zero byte.
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The check leaves room for that zero byte, which the copy below brings along from the end of
    // the QByteArray. For example, a 20-byte name copies 21 bytes.
    ASSERT_LT(static_cast<std::size_t>(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()) + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // bind on a Unix stream socket creates the socket file. The result is only EXPECTed so that
    // the descriptor is still closed when binding fails.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
}

QListWidgetItem* Find(QListWidget& list, const QString& text) {
    // The match is exact and case-sensitive. The function gives null when no row matches and the
    // first row when several do.
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Clicks at the centre of the row's rectangle in viewport coordinates, so the row must lie inside
// the visible area. This is why the fixtures show the lists at a fixed size. With `twice` set, the
// double click follows a single click, as a real user's would.
void Click(QListWidget& list, const QString& text, bool twice = false) {
    QListWidgetItem* item = Find(list, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

// A 2 x 1 picture in a 100 x 60 box proves stretching: each source pixel spans 50 columns and all
// 60 rows. Failed loads are then shown to leave the picture and its file name as they were.
TEST(PictureBox, StretchesThePictureAndKeepsItWhenALoadFails) {
    QTemporaryDir dir;
    // A 2 x 1 picture: red on the left, blue on the right.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    const QString logo = dir.filePath("Algebra.bmp");
    ASSERT_TRUE(image.save(logo, "BMP"));
    // The file holds plain text under a picture's extension, so it exists but cannot be decoded.
    Touch(dir.filePath("broken.bmp"), "not a picture");

    PictureBox box;
    box.resize(100, 60);
    ASSERT_TRUE(box.loadPicture(logo));
    EXPECT_EQ(box.pictureFile(), logo);
    EXPECT_EQ(box.picture().size(), QSize(2, 1));

    // Pixel (5, 55) lies under source column 0, so it is red. Pixel (94, 3) lies under column 1,
    // so it is blue. A picture drawn at its own size or centred would leave these corners
    // unpainted.
    const QImage shot = box.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 55)).red(), 255);
    EXPECT_EQ(QColor(shot.pixel(94, 3)).blue(), 255);

    // The cache key identifies the pixmap data, so an unchanged key after the three failures shows
    // that the box kept the very same picture.
    const qint64 key = box.picture().cacheKey();
    EXPECT_FALSE(box.loadPicture(dir.filePath("missing.bmp")));
    EXPECT_FALSE(box.loadPicture(dir.filePath("broken.bmp")));
    EXPECT_FALSE(box.loadPicture(QString()));
    EXPECT_EQ(box.picture().cacheKey(), key);
    EXPECT_EQ(box.pictureFile(), logo);

    QPixmap stock(4, 4);
    stock.fill(Qt::green);
    // A picture set directly has no file behind it, so the file name is cleared. The green check
    // at the centre shows that the 4 x 4 pixmap is stretched as well.
    box.setPicture(stock);
    EXPECT_TRUE(box.pictureFile().isEmpty());
    EXPECT_EQ(QColor(box.grab().toImage().pixel(50, 30)).green(), 255);
}

// Logos are read from folders anyone may fill: what stands in a picture's place is
// refused without waiting on it or reading it, and the previous picture stays.
TEST(PictureBox, LoadsOnlyARegularFileOfASaneSize) {
    QTemporaryDir dir;
    QImage image(2, 1, QImage::Format_RGB32);
    image.fill(Qt::red);
    const QString logo = dir.filePath("logo.bmp");
    ASSERT_TRUE(image.save(logo, "BMP"));
    // The same picture followed by zero bytes up to a length (a sparse file).
    auto padded = [&](const QString& name, qint64 length) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(QFile::copy(logo, path));
        EXPECT_TRUE(QFile::resize(path, length));
    };
    Pipe(dir.filePath("pipe.bmp"));  // no writer: opening it blocking would wait for good
    // The /dev/zero link gives an endless stream and the /dev/null link gives nothing at all. The
    // link to the real picture does load, so links are judged by what they point to.
    Link("/dev/zero", dir.filePath("zero.bmp"));
    Link("/dev/null", dir.filePath("null.bmp"));
    Link(logo, dir.filePath("link.bmp"));
    // The two padded files sit on either side of the limit. A file of exactly kMaxPictureBytes
    // loads, and one byte more is refused.
    padded("largest.bmp", PictureBox::kMaxPictureBytes);
    padded("huge.bmp", PictureBox::kMaxPictureBytes + 1);

    const struct {
        const char* name;
        bool loads;
    } cases[] = {{"pipe.bmp", false}, {"zero.bmp", false},   {"null.bmp", false},
                 {"huge.bmp", false}, {"largest.bmp", true}, {"link.bmp", true}};
    PictureBox box;
    QPixmap stock(4, 4);
    stock.fill(Qt::green);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stock picture is reset before each case. A refused load then shows as the 4 x 4 size
        // and an empty file name, and a good load shows as the 2 x 1 picture and its path.
        box.setPicture(stock);
        const QString path = dir.filePath(c.name);
        EXPECT_EQ(box.loadPicture(path), c.loads);
        EXPECT_EQ(box.pictureFile(), c.loads ? path : QString());
        EXPECT_EQ(box.picture().size(), c.loads ? QSize(2, 1) : QSize(4, 4));
    }
    // The pipe is still in place after the attempt to load it. That the loop finished at all shows
    // that the box did not wait on the pipe.
    EXPECT_TRUE(QFileInfo(dir.filePath("pipe.bmp")).exists());
}

// Five files plus one folder. Three files match "*.tst", one of them in capitals. "c.tst.bak" does
// not match because the pattern must cover the whole name. "notes.txt" serves a second pattern,
// and "folder.tst" is a folder whose name matches.
class FileListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"b.tst", "ALGEBRA.TST", "a.tst", "notes.txt", "c.tst.bak"})
            Touch(dir.filePath(name));
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder.tst"));
        list.setPattern(QStringLiteral("*.tst"));
        list.resize(200, 200);
        // The list is shown so that the rows have real geometry for the clicks in Click.
        list.show();
    }

    QTemporaryDir dir;
    FileListBox list;
};

TEST_F(FileListBoxTest, ListsTheMatchingFilesSortedByNameWithNothingSelected) {
    ASSERT_TRUE(list.setPath(dir.path()));
    // ALGEBRA.TST appears, so the pattern ignores case. It sorts between a.tst and b.tst, so the
    // name order ignores case too. The folder is left out.
    EXPECT_EQ(Texts(list), QStringList({"a.tst", "ALGEBRA.TST", "b.tst"}));
    EXPECT_EQ(list.path(), dir.path());
    EXPECT_TRUE(list.selectedFileName().isEmpty());

    // Changing the pattern relists the current folder at once, without another setPath.
    list.setPattern(QStringLiteral("*.txt"));
    EXPECT_EQ(Texts(list), QStringList{"notes.txt"});

    // A new file shows after a refresh.
    list.setPattern(QStringLiteral("*.tst"));
    Touch(dir.filePath("Z.tst"));
    list.refresh();
    // Z.tst comes last. In plain character-code order 'Z' sorts before 'a', so this position shows
    // the order ignores case.
    EXPECT_EQ(Texts(list).last(), "Z.tst");
}

TEST_F(FileListBoxTest, ListsRegularFilesAndLinksToThemButNoPipeDeviceOrSocket) {
    Pipe(dir.filePath("pipe.tst"));
    // The socket's path includes the temporary folder's path and must fit within the size limit
    // that Socket checks.
    Socket(dir.filePath("socket.tst"));
    Link("/dev/zero", dir.filePath("zero.tst"));
    Link("/dev/null", dir.filePath("null.tst"));
    Link(dir.filePath("a.tst"), dir.filePath("link.tst"));
    Link(dir.filePath("gone.tst"), dir.filePath("dangling.tst"));
    Link(dir.filePath("folder.tst"), dir.filePath("to-folder.tst"));
    ASSERT_TRUE(list.setPath(dir.path()));
    // Of the seven new entries only link.tst, which leads to a regular file, is listed. The pipe,
    // the socket, the links to devices, the dangling link and the link to a folder are all left
    // out.
    EXPECT_EQ(Texts(list), QStringList({"a.tst", "ALGEBRA.TST", "b.tst", "link.tst"}));
}

TEST_F(FileListBoxTest, AFolderThatCannotBeListedChangesNothing) {
    ASSERT_TRUE(list.setPath(dir.path()));
    Click(list, "b.tst");
    // Each of these fails: a missing folder, a regular file and an empty path. After each one, the
    // path, the three rows and the selection from the click must be unchanged.
    for (const QString& bad : {dir.filePath("nowhere"), dir.filePath("notes.txt"), QString()}) {
        EXPECT_FALSE(list.setPath(bad)) << bad.toStdString();
        EXPECT_EQ(list.path(), dir.path());
        EXPECT_EQ(list.count(), 3);
        EXPECT_EQ(list.selectedFileName(), "b.tst");
    }
}

TEST_F(FileListBoxTest, ClicksAndKeyboardMovesReportTheChosenFile) {
    ASSERT_TRUE(list.setPath(dir.path()));
    // fileClicked fires for clicks and also for keyboard moves that reach a new row.
    QSignalSpy chosen(&list, &FileListBox::fileClicked);

    Click(list, "b.tst");
    EXPECT_EQ(list.selectedFileName(), "b.tst");
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.selectedFileName(), "ALGEBRA.TST");
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Up);  // already at the top: nothing new

    // Exactly three signals: the click and two Up presses that moved. The third Up, at the top
    // row, emits nothing.
    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen[0][0].toString(), "b.tst");
    EXPECT_EQ(chosen[1][0].toString(), "ALGEBRA.TST");
    EXPECT_EQ(chosen[2][0].toString(), "a.tst");

    // Pointing the list at the folder again leaves nothing selected.
    ASSERT_TRUE(list.setPath(dir.path()));
    EXPECT_TRUE(list.selectedFileName().isEmpty());
}

// alpha has a subfolder and Beta does not. The regular file file.txt must never appear among the
// folders.
class FolderListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(top.mkdir("Beta") && top.mkdir("alpha") && top.mkpath("alpha/inner"));
        Touch(top.filePath("file.txt"));
        list.resize(300, 400);
        list.show();
    }

    // The folder names from the root down to `folder`: the rows of the way down.
    static QStringList WayDownTo(const QString& folder) {
        // SkipEmptyParts drops the empty piece before the leading slash. For example, "/tmp/x"
        // gives {"/", "tmp", "x"}.
        return QStringList{"/"} + folder.split('/', Qt::SkipEmptyParts);
    }
    static QString Row(const QListWidgetItem* row, int role) { return row->data(role).toString(); }
    static int Depth(const QListWidgetItem* row) {
        return row->data(FolderListBox::DepthRole).toInt();
    }
    // QIcon has no value comparison, so both icons are rendered at 16 pixels and their images are
    // compared.
    bool HasIcon(const QListWidgetItem* row, QStyle::StandardPixmap kind) const {
        const QIcon wanted = list.style()->standardIcon(kind, nullptr, &list);
        return row->icon().pixmap(16).toImage() == wanted.pixmap(16).toImage();
    }
    // Gives an empty text when the list has no current row.
    QString current() const { return list.currentItem() ? list.currentItem()->text() : QString(); }

    QTemporaryDir dir;
    QDir top{dir.path()};
    FolderListBox list;
};

TEST_F(FolderListBoxTest, ShowsTheWayDownToTheFolderThenItsSubfolders) {
    ASSERT_TRUE(list.setPath(dir.path()));
    const QStringList way = WayDownTo(dir.path());
    // The subfolders follow the way down, with alpha before Beta, so they too are sorted ignoring
    // case.
    EXPECT_EQ(Texts(list), way + QStringList({"alpha", "Beta"}));
    EXPECT_EQ(list.accessibleDescription(), dir.path());

    // Each row one step further in than the one above; the subfolders one step below the folder.
    const int here = int(way.size()) - 1;
    for (int row = 0; row < list.count(); ++row)
        EXPECT_EQ(Depth(list.item(row)), std::min(row, here + 1)) << row;
    EXPECT_EQ(Row(list.item(0), FolderListBox::PathRole), "/");
    EXPECT_EQ(Row(list.item(0), Qt::AccessibleTextRole), "/");
    EXPECT_EQ(Row(list.item(here + 1), Qt::AccessibleTextRole), "alpha");
    EXPECT_EQ(Row(list.item(here + 1), FolderListBox::PathRole), top.filePath("alpha"));

    // Only the folder's own row is marked: open icon, bold, and told to assistive tools.
    for (int row = 0; row < list.count(); ++row) {
        const QListWidgetItem* item = list.item(row);
        SCOPED_TRACE(item->text().toStdString());
        EXPECT_EQ(item->font().bold(), row == here);
        EXPECT_EQ(Row(item, Qt::AccessibleDescriptionRole) == "Current folder", row == here);
        // Rows on the way down, the folder's own row included, show the open-folder icon.
        // Subfolders show the closed one.
        EXPECT_TRUE(HasIcon(item, row > here ? QStyle::SP_DirIcon : QStyle::SP_DirOpenIcon));
    }
    EXPECT_EQ(list.currentRow(), here);
    EXPECT_TRUE(list.item(here)->isSelected());

    // The root has no way above it.
    ASSERT_TRUE(list.setPath("/"));
    // At the root the way down and the folder's own row are the same single "/" row, so the root
    // is not listed twice.
    EXPECT_EQ(Texts(list).count("/"), 1);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(list.accessibleDescription(), "/");
}

TEST_F(FolderListBoxTest, AFolderThatCannotBeListedChangesNothing) {
    ASSERT_TRUE(list.setPath(dir.path()));
    const QStringList rows = Texts(list);
    QSignalSpy moved(&list, &FolderListBox::pathChanged);
    // The same bad paths as for the file list. A refusal must not emit pathChanged, which the spy
    // checks after the loop.
    for (const QString& bad : {top.filePath("nowhere"), top.filePath("file.txt"), QString()}) {
        EXPECT_FALSE(list.setPath(bad)) << bad.toStdString();
        EXPECT_EQ(list.path(), dir.path());
        EXPECT_EQ(Texts(list), rows);
    }
    EXPECT_EQ(moved.count(), 0);
}

TEST_F(FolderListBoxTest, EntersSubfoldersAndFoldersAboveByMouseOrKeyboard) {
    ASSERT_TRUE(list.setPath(dir.path()));
    QSignalSpy moved(&list, &FolderListBox::pathChanged);
    // `above` is the parent of the temporary folder, used for the Backspace step.
    const QString above = QFileInfo(dir.path()).absolutePath();

    // A double click enters alpha. The list is rebuilt with alpha as the last row of the way down
    // and inner as its only subfolder.
    Click(list, "alpha", true);
    EXPECT_EQ(list.path(), top.filePath("alpha"));
    EXPECT_EQ(Texts(list), WayDownTo(dir.path()) + QStringList({"alpha", "inner"}));
    EXPECT_EQ(current(), "alpha");

    // The keyboard starts on the folder's own row: Down, Enter goes into the first subfolder.
    list.setFocus();
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.path(), top.filePath("alpha/inner"));
    EXPECT_EQ(current(), "inner");

    // Entering the folder's own row leaves the list as it is, not even listed again
    // (a folder made meanwhile does not show up).
    const QStringList rows = Texts(list);
    // The folder is created on disk before Enter is pressed on the folder's own row. If the list
    // were relisted, it would show up.
    ASSERT_TRUE(top.mkpath("alpha/inner/made-meanwhile"));
    QTest::keyClick(&list, Qt::Key_Return);
    Click(list, "inner", true);
    EXPECT_EQ(list.path(), top.filePath("alpha/inner"));
    EXPECT_EQ(Texts(list), rows);

    // A folder on the way down is entered by Enter, and its row becomes the current one.
    list.setCurrentItem(Find(list, QFileInfo(dir.path()).fileName()));
    QTest::keyClick(&list, Qt::Key_Enter);
    EXPECT_EQ(list.path(), dir.path());
    EXPECT_EQ(list.currentRow(), int(WayDownTo(dir.path()).size()) - 1);

    // Backspace goes up, and stops at the root.
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(list.path(), above);
    EXPECT_EQ(current(), QFileInfo(above).fileName());
    ASSERT_TRUE(list.setPath("/"));
    QTest::keyClick(&list, Qt::Key_Backspace);
    EXPECT_EQ(list.path(), "/");

    // Five signals: the two entries, the Enter on a row of the way down, the Backspace, and
    // setPath("/"). Entering the folder's own row and pressing Backspace at the root emit nothing.
    const QStringList expected = {top.filePath("alpha"), top.filePath("alpha/inner"), dir.path(),
                                  above, "/"};
    ASSERT_EQ(moved.count(), expected.size());
    for (int i = 0; i < moved.count(); ++i) EXPECT_EQ(moved[i][0].toString(), expected[i]);
}

TEST(DriveComboBox, OffersTheMountedFileSystemsRootFirst) {
    // The mount points start with the root and hold no duplicates. removeDuplicates gives the
    // number of entries it removed.
    const QStringList points = DriveComboBox::mountPoints();
    ASSERT_FALSE(points.isEmpty());
    EXPECT_EQ(points.first(), "/");
    QStringList unique = points;
    EXPECT_EQ(unique.removeDuplicates(), 0);

    DriveComboBox drives;
    // The box offers one entry per mount point and starts on the root.
    EXPECT_EQ(drives.count(), points.size());
    EXPECT_EQ(drives.drive(), "/");
    EXPECT_FALSE(drives.accessibleName().isEmpty());
}

TEST(DriveComboBox, TheDriveRootOfAPathIsTheLongestMountPointHoldingIt) {
    const QStringList points = DriveComboBox::mountPoints();
    for (const QString& point : points) {
        // cleanPath removes the double slash that the root would produce. The folder named here
        // need not exist for its drive root to be found.
        const QString inside = QDir::cleanPath(point + "/no-such-folder-qv/x.tst");
        EXPECT_EQ(DriveComboBox::driveRootOf(inside), point) << inside.toStdString();
        EXPECT_EQ(DriveComboBox::driveRootOf(point), point);
        if (point != "/") {
            // "/mnt/data" does not hold "/mnt/database".
            EXPECT_NE(DriveComboBox::driveRootOf(point + "base"), point);
        }
    }
    EXPECT_EQ(DriveComboBox::driveRootOf("/"), "/");

    // The temporary folder's drive root is looked up first. selectDriveOf must then select that
    // same entry in the box.
    QTemporaryDir dir;
    const QString root = DriveComboBox::driveRootOf(dir.path());
    DriveComboBox drives;
    drives.selectDriveOf(dir.path());
    EXPECT_EQ(drives.drive(), root);
}

TEST(LimitedTextEdit, ShrinkingTheLimitCutsTheTextForGoodAndTypingStopsThere) {
    quorvel::ui::LimitedTextEdit box;
    // Twelve typed characters against a limit of 10 keep "abcdefghij". Lowering the limit to 7
    // cuts the text to "abcdefg", and the later keystroke adds nothing.
    box.setMaxLength(10);
    box.show();
    box.setFocus();
    QTest::keyClicks(&box, "abcdefghijkl");
    EXPECT_EQ(box.toPlainText(), "abcdefghij");
    box.setMaxLength(7);
    EXPECT_EQ(box.toPlainText(), "abcdefg");
    box.undo();  // what the box can no longer hold does not come back
    EXPECT_EQ(box.toPlainText(), "abcdefg");
    QTest::keyClicks(&box, "x");
    EXPECT_EQ(box.toPlainText(), "abcdefg");
}
