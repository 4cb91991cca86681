// Picture boxes and the file, folder and drive lists.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "controls.h"

using namespace quorvel::ui;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

void Touch(const QString& path, const QByteArray& bytes = "x") {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList Texts(const QListWidget& list) {
    QStringList out;
    for (int i = 0; i < list.count(); ++i) out << list.item(i)->text();
    return out;
}

QListWidgetItem* Find(QListWidget& list, const QString& text) {
    const auto found = list.findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

void Click(QListWidget& list, const QString& text, bool twice = false) {
    QListWidgetItem* item = Find(list, text);
    ASSERT_NE(item, nullptr) << text.toStdString();
    const QPoint at = list.visualItemRect(item).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    if (twice) QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

TEST(PictureBox, StretchesThePictureAndKeepsItWhenALoadFails) {
    QTemporaryDir dir;
    // A 2 x 1 picture: red on the left, blue on the right.
    QImage image(2, 1, QImage::Format_RGB32);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 0, 255));
    const QString logo = dir.filePath("Algebra.bmp");
    ASSERT_TRUE(image.save(logo, "BMP"));
    Touch(dir.filePath("broken.bmp"), "not a picture");

    PictureBox box;
    box.resize(100, 60);
    ASSERT_TRUE(box.loadPicture(logo));
    EXPECT_EQ(box.pictureFile(), logo);
    EXPECT_EQ(box.picture().size(), QSize(2, 1));

    const QImage shot = box.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(5, 55)).red(), 255);
    EXPECT_EQ(QColor(shot.pixel(94, 3)).blue(), 255);

    const qint64 key = box.picture().cacheKey();
    EXPECT_FALSE(box.loadPicture(dir.filePath("missing.bmp")));
    EXPECT_FALSE(box.loadPicture(dir.filePath("broken.bmp")));
    EXPECT_FALSE(box.loadPicture(QString()));
    EXPECT_EQ(box.picture().cacheKey(), key);
    EXPECT_EQ(box.pictureFile(), logo);

    QPixmap stock(4, 4);
    stock.fill(Qt::green);
    box.setPicture(stock);
    EXPECT_TRUE(box.pictureFile().isEmpty());
    EXPECT_EQ(QColor(box.grab().toImage().pixel(50, 30)).green(), 255);
}

class FileListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"b.tst", "ALGEBRA.TST", "a.tst", "notes.txt", "c.tst.bak"})
            Touch(dir.filePath(name));
        ASSERT_TRUE(QDir(dir.path()).mkdir("folder.tst"));
        list.setPattern(QStringLiteral("*.tst"));
        list.resize(200, 200);
        list.show();
    }

    QTemporaryDir dir;
    FileListBox list;
};

TEST_F(FileListBoxTest, ListsTheMatchingFilesSortedByNameWithNothingSelected) {
    ASSERT_TRUE(list.setPath(dir.path()));
    EXPECT_EQ(Texts(list), QStringList({"a.tst", "ALGEBRA.TST", "b.tst"}));
    EXPECT_EQ(list.path(), dir.path());
    EXPECT_TRUE(list.selectedFileName().isEmpty());

    list.setPattern(QStringLiteral("*.txt"));
    EXPECT_EQ(Texts(list), QStringList{"notes.txt"});

    // A new file shows after a refresh.
    list.setPattern(QStringLiteral("*.tst"));
    Touch(dir.filePath("Z.tst"));
    list.refresh();
    EXPECT_EQ(Texts(list).last(), "Z.tst");
}

TEST_F(FileListBoxTest, AFolderThatCannotBeListedChangesNothing) {
    ASSERT_TRUE(list.setPath(dir.path()));
    Click(list, "b.tst");
    for (const QString& bad : {dir.filePath("nowhere"), dir.filePath("notes.txt"), QString()}) {
        EXPECT_FALSE(list.setPath(bad)) << bad.toStdString();
        EXPECT_EQ(list.path(), dir.path());
        EXPECT_EQ(list.count(), 3);
        EXPECT_EQ(list.selectedFileName(), "b.tst");
    }
}

TEST_F(FileListBoxTest, ClicksAndKeyboardMovesReportTheChosenFile) {
    ASSERT_TRUE(list.setPath(dir.path()));
    QSignalSpy chosen(&list, &FileListBox::fileClicked);

    Click(list, "b.tst");
    EXPECT_EQ(list.selectedFileName(), "b.tst");
    QTest::keyClick(&list, Qt::Key_Up);
    EXPECT_EQ(list.selectedFileName(), "ALGEBRA.TST");
    QTest::keyClick(&list, Qt::Key_Up);
    QTest::keyClick(&list, Qt::Key_Up);  // already at the top: nothing new

    ASSERT_EQ(chosen.count(), 3);
    EXPECT_EQ(chosen[0][0].toString(), "b.tst");
    EXPECT_EQ(chosen[1][0].toString(), "ALGEBRA.TST");
    EXPECT_EQ(chosen[2][0].toString(), "a.tst");

    // Pointing the list at the folder again leaves nothing selected.
    ASSERT_TRUE(list.setPath(dir.path()));
    EXPECT_TRUE(list.selectedFileName().isEmpty());
}

TEST(FolderListBox, ListsSubfoldersUnderTheWayUpAndEntersThemByMouseOrKeyboard) {
    QTemporaryDir dir;
    QDir root(dir.path());
    ASSERT_TRUE(root.mkdir("Beta") && root.mkdir("alpha") && root.mkpath("alpha/inner"));
    Touch(root.filePath("file.txt"));

    FolderListBox list;
    list.resize(200, 200);
    list.show();
    QSignalSpy moved(&list, &FolderListBox::pathChanged);
    ASSERT_TRUE(list.setPath(dir.path()));
    EXPECT_EQ(Texts(list), QStringList({"..", "alpha", "Beta"}));
    EXPECT_FALSE(list.setPath(root.filePath("nowhere")));
    EXPECT_EQ(list.path(), dir.path());

    Click(list, "alpha", true);
    EXPECT_EQ(list.path(), root.filePath("alpha"));
    EXPECT_EQ(Texts(list), QStringList({"..", "inner"}));

    list.setCurrentItem(Find(list, ".."));
    QTest::keyClick(&list, Qt::Key_Return);
    EXPECT_EQ(list.path(), dir.path());

    ASSERT_EQ(moved.count(), 3);
    EXPECT_EQ(moved[1][0].toString(), root.filePath("alpha"));
    EXPECT_EQ(moved[2][0].toString(), dir.path());

    ASSERT_TRUE(list.setPath("/"));
    EXPECT_FALSE(Texts(list).contains(".."));
}

TEST(DriveComboBox, OffersTheMountedFileSystemsRootFirst) {
    const QStringList points = DriveComboBox::mountPoints();
    ASSERT_FALSE(points.isEmpty());
    EXPECT_EQ(points.first(), "/");
    QStringList unique = points;
    EXPECT_EQ(unique.removeDuplicates(), 0);

    DriveComboBox drives;
    EXPECT_EQ(drives.count(), points.size());
    EXPECT_EQ(drives.drive(), "/");
    EXPECT_FALSE(drives.accessibleName().isEmpty());
}

TEST(DriveComboBox, TheDriveRootOfAPathIsTheLongestMountPointHoldingIt) {
    const QStringList points = DriveComboBox::mountPoints();
    for (const QString& point : points) {
        const QString inside = QDir::cleanPath(point + "/no-such-folder-qv/x.tst");
        EXPECT_EQ(DriveComboBox::driveRootOf(inside), point) << inside.toStdString();
        EXPECT_EQ(DriveComboBox::driveRootOf(point), point);
        if (point != "/") {
            // "/mnt/data" does not hold "/mnt/database".
            EXPECT_NE(DriveComboBox::driveRootOf(point + "base"), point);
        }
    }
    EXPECT_EQ(DriveComboBox::driveRootOf("/"), "/");

    QTemporaryDir dir;
    const QString root = DriveComboBox::driveRootOf(dir.path());
    DriveComboBox drives;
    drives.selectDriveOf(dir.path());
    EXPECT_EQ(drives.drive(), root);
}

TEST(LimitedTextEdit, ShrinkingTheLimitCutsTheTextForGoodAndTypingStopsThere) {
    quorvel::ui::LimitedTextEdit box;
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
