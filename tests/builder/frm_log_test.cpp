// The score log viewer: its controls, the text of a clicked log, logs that cannot be
// read, the starting folder on each activation, the lists, the keyboard, and the one
// viewer inside the frame and on its own.
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "../presenter/accessibility.h"
#include "controls.h"
#include "form_parts.h"
#include "frm_log.h"
#include "mdi_form1.h"
#include "score_log.h"
#include "test_doubles.h"
#include "text_conversion.h"
#include "work_folder.h"

// Texts in failure reports as text.
void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

using namespace quorvel;
using namespace quorvel::builder;

namespace {

// One message for any log that cannot be read, whatever the reason; compared exactly, including
// the line breaks and the space before the second one.
const QString kLogError =
    "Error loading Log file. Your Log file(s) are either\n"
    "corrupted, or you are trying to read log files \n"
    "created before v1.4.";

// The frame with the end of the program recorded instead of done.
class Frame : public MDIForm1 {
protected:
    // Does nothing, so closing or destroying the frame inside a test leaves the test process
    // running.
    void endProgram() override {}
};

// Runs the deleteLater deletions that closed windows queued, so QPointer checks see the objects
// gone.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// The text area's lines for one record (the area shows line ends as "\n").
QString Block(const QString& name, const QString& time, const QString& date, const QString& questions,
              const QString& score) {
    // Each caption is padded to the same width, the score gets a "%" and a blank line follows; for
    // example Block("Geometry", "1:00:00 PM", "2/3/99", "8", "50") ends with " TEST SCORE   : 50%"
    // and an empty line.
    return " TEST TAKEN   : " + name + "\n TIME TAKEN   : " + time + "\n DATE TAKEN   : " + date +
           "\n # QUESTIONS  : " + questions + "\n TEST SCORE   : " + score + "%\n\n";
}

// Tests holds logs with three, one and no records plus an empty Other folder; Work holds one empty
// log and serves as the current folder when no test is set.
class FrmLogTest : public BuilderWorkFolderTest {
protected:
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        QDir(dir.path()).mkpath("Tests/Other");
        QDir(dir.path()).mkpath("Work");
        // Arguments run name, date, time, score, question count; the second name carries the raw
        // byte 0xE9 that annText expects shown as é, and the third record has score 0 and question
        // count -2, shown as they are.
        writeLog("Tests/Ann.log", {MakeScoreLogRecord("Algebra 1", "12/11/98", "3:45:12 PM", 80, 10),
                                   MakeScoreLogRecord("Caf\xE9 Latin", "12/12/98", "9:01:00 AM", 100, 4),
                                   MakeScoreLogRecord("Chemistry", "1/2/99", "10:15:30 AM", 0, -2)});
        writeLog("Tests/Bob.log", {MakeScoreLogRecord("Geometry", "2/3/99", "1:00:00 PM", 50, 8)});
        writeLog("Tests/Empty.log", {});
        writeLog("Work/Cwd.log", {});
    }

    // Joins the encoded records and pads with extraBytes 'x' characters; binary mode keeps
    // line-end translation from altering the bytes.
    void writeLog(const QString& name, const std::vector<ScoreLogRecord>& records, int extraBytes = 0) {
        std::string bytes;
        for (const ScoreLogRecord& r : records) bytes += EncodeScoreLogRecord(r);
        bytes.resize(bytes.size() + static_cast<std::size_t>(extraBytes), 'x');
        std::ofstream(ui::ToPath(dir.filePath(name)), std::ios::binary) << bytes;
    }
    QString tests() const { return dir.filePath("Tests"); }
    // A viewer for the test "Tests/Current.tst".
    std::unique_ptr<FrmLog> shownViewer() {
        // The viewer starts in the folder of the test path given, here Tests, although Current.tst
        // does not exist.
        auto w = std::make_unique<FrmLog>(ui::ToPath(tests() + "/Current.tst"));
        w->show();
        return w;
    }
    static ui::FileListBox* files(QWidget* w) { return w->findChild<ui::FileListBox*>("File3"); }
    static ui::FolderListBox* folders(QWidget* w) { return w->findChild<ui::FolderListBox*>("Dir3"); }
    static ui::DriveComboBox* drives(QWidget* w) { return w->findChild<ui::DriveComboBox*>("Drive3"); }
    static QPlainTextEdit* text(QWidget* w) { return w->findChild<QPlainTextEdit*>("Text1"); }
    static QString shown(QWidget* w) { return text(w)->toPlainText(); }
    // Clicks the file `name` in File3 with the mouse.
    static void click(QWidget* w, const QString& name) {
        const auto items = files(w)->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << name.toStdString();
        // Clicks the centre of the item's rectangle on the viewport, so the list's own mouse
        // handling selects the file.
        QTest::mouseClick(files(w)->viewport(), Qt::LeftButton, {},
                          files(w)->visualItemRect(items.first()).center());
    }
    static void activate(QWidget* w) {
        // Sends the event Qt delivers when a window becomes active, so the reset to the starting
        // folder can be tested without real focus changes.
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(w, &activation);
    }
    QStringList messages() const { return services.dialogs.messages(); }

    // Blocks appear in file order; Block takes time before date and the question count before the
    // score, the reverse of MakeScoreLogRecord.
    const QString annText = Block("Algebra 1", "3:45:12 PM", "12/11/98", "10", "80") +
                            Block(QString::fromUtf8("Caf\u00e9 Latin"), "9:01:00 AM", "12/12/98", "4", "100") +
                            Block("Chemistry", "10:15:30 AM", "1/2/99", "-2", "0");
    const QString bobText = Block("Geometry", "1:00:00 PM", "2/3/99", "8", "50");

    ui::TestServices services;
};

TEST_F(FrmLogTest, ShowsEveryControl) {
    FrmLog w;
    EXPECT_EQ(w.objectName(), "frmLog");
    EXPECT_EQ(w.windowTitle(), "View Score Logs");
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    // A customized frame with only the close button: no minimize or maximize.
    const Qt::WindowFlags flags = w.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_FALSE(w.findChild<ui::PictureBox*>("Image1")->picture().isNull());
    EXPECT_EQ(w.findChild<QLabel*>("Label1")->text(),
              "Select the Score Log you want to view on the left. By Left-Clicking on the .LOG "
              "file, the data will appear in the text window to the right.");
    auto* frame2 = w.findChild<QFrame*>("Frame2");
    ASSERT_NE(frame2, nullptr);
    // All three lists must sit directly inside Frame2.
    for (QWidget* list : {static_cast<QWidget*>(drives(&w)), static_cast<QWidget*>(folders(&w)),
                          static_cast<QWidget*>(files(&w))})
        EXPECT_EQ(list->parentWidget(), frame2) << list->objectName().toStdString();
    EXPECT_EQ(files(&w)->pattern(), "*.log");
    EXPECT_EQ(w.findChild<QPushButton*>("Command1")->text(), "&Done");

    QPlainTextEdit* area = text(&w);
    ASSERT_NE(w.findChild<QFrame*>("Frame1"), nullptr);
    EXPECT_TRUE(w.findChild<QFrame*>("Frame1")->isAncestorOf(area));
    EXPECT_TRUE(area->isReadOnly());
    EXPECT_EQ(area->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(area->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(area->palette().color(QPalette::Base), QColor(Qt::white));
    // A fixed-width font: narrow and wide letters take the same room, so the values
    // after the captions line up.
    const QFontMetrics metrics(area->font());
    EXPECT_EQ(metrics.horizontalAdvance("iiii"), metrics.horizontalAdvance("WWWW"));
    EXPECT_EQ(area->font().pointSize(), 9);
    EXPECT_TRUE(shown(&w).isEmpty());
}

TEST_F(FrmLogTest, EveryControlHasANameAndTheKeyboardReachesIt) {
    auto w = shownViewer();
    EXPECT_TRUE(UnnamedControls(w.get()).isEmpty()) << UnnamedControls(w.get()).join(",").toStdString();
    // The controls Tab visits, in order, starting from the drive list.
    QStringList tabOrder;
    QWidget* control = drives(w.get());
    // Walks the focus chain from Drive3 until it comes round again, keeping only controls Tab
    // reaches that are visible and enabled.
    do {
        if ((control->focusPolicy() & Qt::TabFocus) && control->isVisibleTo(w.get()) && control->isEnabled())
            tabOrder << control->objectName();
        control = control->nextInFocusChain();
    } while (control != drives(w.get()));
    EXPECT_EQ(tabOrder, QStringList({"Drive3", "Dir3", "File3", "Text1", "Command1"}));
}

TEST_F(FrmLogTest, AClickShowsTheLogAndAnotherClickReplacesIt) {
    auto w = shownViewer();
    ASSERT_EQ(files(w.get())->path(), tests());
    EXPECT_EQ(files(w.get())->count(), 3);  // the ".log" files only
    // A second click on the same file shows the same text rather than adding to it, and an empty
    // log clears the area.
    const std::vector<std::pair<QString, QString>> clicks = {
        {"Ann.log", annText}, {"Bob.log", bobText}, {"Bob.log", bobText}, {"Ann.log", annText},
        {"Empty.log", ""}};
    for (const auto& [name, expected] : clicks) {
        click(w.get(), name);
        EXPECT_EQ(shown(w.get()), expected) << name.toStdString();
    }
    // Reading good logs must raise no message box.
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FrmLogTest, ALongLogShowsEveryBlockInOrder) {
    std::vector<ScoreLogRecord> records;
    QString expected;
    // Thirty-five records, each with its own number as score and question count.
    for (int n = 1; n <= 35; ++n) {
        const QString name = QString("Unit %1").arg(n);
        // The name goes to the record through ToFileText, while Block keeps the QString form for
        // comparison.
        records.push_back(MakeScoreLogRecord(ui::ToFileText(name), "1/1/99", "8:00:00 AM", n, n));
        expected += Block(name, "8:00:00 AM", "1/1/99", QString::number(n), QString::number(n));
    }
    writeLog("Tests/Long.log", records);
    auto w = shownViewer();
    click(w.get(), "Long.log");
    EXPECT_EQ(shown(w.get()), expected);
}

TEST_F(FrmLogTest, ARestOfMoreThanHalfARecordShowsOneMoreBlock) {
    const ScoreLogRecord record = MakeScoreLogRecord("Physics", "5/6/99", "8:00:00 AM", 75, 4);
    const std::string bytes = EncodeScoreLogRecord(record);
    auto w = shownViewer();
    // Bytes of a second record appended after a whole one: 56 are dropped, while 57 and 107 each
    // add a block from what is there, at 107 the score but still question count 0, at 57 only "Ph"
    // of the name and an empty score.
    const std::vector<std::pair<int, QString>> rests = {
        {56, bobText},  // less than half: only the whole record
        {107, bobText + Block("Physics", "8:00:00 AM", "5/6/99", "0", "75")},  // "75" of the score
        {57, bobText + Block("Ph", "8:00:00 AM", "5/6/99", "0", "")}};
    for (const auto& [rest, expected] : rests) {
        // Rewritten each round so every rest follows one whole record, not the previous round's
        // bytes.
        writeLog("Tests/Short.log", {MakeScoreLogRecord("Geometry", "2/3/99", "1:00:00 PM", 50, 8)});
        std::ofstream(ui::ToPath(tests() + "/Short.log"), std::ios::binary | std::ios::app)
            << bytes.substr(0, static_cast<std::size_t>(rest));
        // Short.log did not exist when the viewer was shown, so the list must be refilled before
        // it can be clicked.
        files(w.get())->refresh();
        click(w.get(), "Short.log");
        EXPECT_EQ(shown(w.get()), expected) << rest;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(FrmLogTest, ALogThatCannotBeReadShowsTheMessage) {
    // A folder named like a log and a FIFO are both refused; opening a FIFO for reading blocks
    // until a writer appears, so the viewer must not wait on it.
    ASSERT_TRUE(QDir(tests()).mkdir("Folder.log"));
    ASSERT_EQ(::mkfifo(ui::ToPath(tests() + "/Pipe.log").c_str(), 0600), 0);  // must not wait
    auto w = shownViewer();
    for (const char* name : {"Folder.log", "Pipe.log"}) {
        // Ann.log is shown first, so the empty area afterwards proves a failure clears it.
        click(w.get(), "Ann.log");
        w->ShowScoreLog(name);  // (the file list offers no folders)
        EXPECT_EQ(shown(w.get()), "") << name;
        // value(0) yields an empty string when nothing was shown, so the check fails instead of
        // indexing past the end.
        EXPECT_EQ(messages().value(0), kLogError) << name;
        services.dialogs.shown.clear();
    }
    // A file gone since the list was filled.
    ASSERT_TRUE(QFile::remove(tests() + "/Bob.log"));
    // The list still offers Bob.log, so the click reaches a read of a missing file.
    click(w.get(), "Bob.log");
    EXPECT_EQ(messages(), QStringList{kLogError});
}

TEST_F(FrmLogTest, AFailureMidWayKeepsTheBlocksShownBeforeIt) {
    auto w = shownViewer();
    std::string readPath;
    // The reader records the path, passes one record to visit, then reports failure, to show what
    // happens when reading breaks part way.
    w->setScoreLogReader([&](const std::string& path, long, const auto& visit) {
        readPath = path;
        visit(MakeScoreLogRecord("Geometry", "2/3/99", "1:00:00 PM", 50, 8));
        return IoStatus::Failure("Cannot read");
    });
    QString behindTheMessage;
    // onShow runs as the message appears, catching the area at that moment: the block already read
    // stays under the message and after it.
    services.dialogs.onShow = [&](const auto&) { behindTheMessage = shown(w.get()); };
    click(w.get(), "Ann.log");
    EXPECT_EQ(readPath, ui::ToPath(tests() + "/Ann.log"));
    EXPECT_EQ(behindTheMessage, bobText);
    EXPECT_EQ(shown(w.get()), bobText);
    EXPECT_EQ(messages(), QStringList{kLogError});
}

TEST_F(FrmLogTest, TheKeyboardShowsALogAndDoneCloses) {
    auto w = shownViewer();
    files(w.get())->setFocus();
    QTest::keyClick(files(w.get()), Qt::Key_Down);  // the first file: Ann.log
    EXPECT_EQ(shown(w.get()), annText);
    QTest::keyClick(files(w.get()), Qt::Key_Down);
    EXPECT_EQ(shown(w.get()), bobText);
    // Space on the focused Done button presses it; the viewer both hides and reports itself
    // closed.
    QTest::keyClick(w->findChild<QPushButton*>("Command1"), Qt::Key_Space);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(w->isClosed());
}

TEST_F(FrmLogTest, EachActivationGoesBackToTheStartingFolder) {
    struct Case {
        std::string currentTest;
        QString folder;
    };
    const std::vector<Case> cases = {
        {ui::ToPath(tests() + "/Current.tst"), tests()},
        {ui::ToPath(tests() + "/Other/Deep.tst"), tests() + "/Other"},
        {"", dir.filePath("Work")},  // no test yet: the current working folder
    };
    // Work becomes the process's current folder, used by the case with no test.
    QDir::setCurrent(dir.filePath("Work"));
    FrmLog w;
    w.show();
    for (const Case& c : cases) {
        w.setTestPath(c.currentTest);
        folders(&w)->setPath(dir.path());  // browsed away
        activate(&w);
        EXPECT_EQ(folders(&w)->path(), c.folder);
        EXPECT_EQ(files(&w)->path(), c.folder);
        // The drive combo follows to the root of the drive that holds the folder.
        EXPECT_EQ(drives(&w)->drive(), ui::DriveComboBox::driveRootOf(c.folder));
    }
    // A test folder that is gone leaves the lists where they were.
    w.setTestPath(ui::ToPath(dir.filePath("Gone/Lost.tst")));
    activate(&w);
    // No browsing away happened before this activation, so the lists stay at Work from the last
    // case.
    EXPECT_EQ(folders(&w)->path(), dir.filePath("Work"));
}

TEST_F(FrmLogTest, TheFolderListMovesTheFileListAndTheDriveListTheFolderList) {
    auto w = shownViewer();
    folders(w.get())->setPath(tests() + "/Other");
    EXPECT_EQ(files(w.get())->path(), tests() + "/Other");
    EXPECT_EQ(files(w.get())->count(), 0);

    w->driveChosen(dir.filePath("no-such-drive"));  // cannot be read: ignored
    EXPECT_EQ(folders(w.get())->path(), tests() + "/Other");
    EXPECT_TRUE(messages().isEmpty());

    // Choosing the work folder's drive moves the folder list to that drive's current folder, and
    // the file list follows.
    const QString drive = ui::DriveComboBox::driveRootOf(dir.path());
    w->driveChosen(drive);
    EXPECT_EQ(folders(w.get())->path(), CurrentFolderOfDrive(drive));
    EXPECT_EQ(files(w.get())->path(), folders(w.get())->path());
}

TEST_F(FrmLogTest, TheViewerIsOneChildWindowOfTheFrameAndIsActivatedThere) {
    Frame frame;
    frame.show();
    frame.setTestAtHand(tests() + "/Current.tst");
    // The QPointer becomes null when the viewer is deleted, which the end of this test checks.
    QPointer<FrmLog> viewer = frame.showScoreLogViewer();
    ASSERT_TRUE(viewer);
    auto* sub = qobject_cast<QMdiSubWindow*>(viewer->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(frame.area()->activeSubWindow(), sub);
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(sub->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // A second call returns the same viewer instead of adding a sub-window.
    EXPECT_EQ(frame.showScoreLogViewer(), viewer.data());
    EXPECT_EQ(frame.area()->subWindowList().size(), 1);
    EXPECT_EQ(folders(viewer)->path(), tests());

    // Another child window takes the focus; coming back puts the lists back.
    auto* other = new QWidget;
    other->setObjectName("frmOther");
    frame.showChild(other);
    ASSERT_EQ(frame.area()->activeSubWindow(), other->parentWidget());
    folders(viewer)->setPath(dir.path());
    // The test path changes while the viewer is inactive; activating it reads the new one.
    frame.setTestAtHand(tests() + "/Other/Deep.tst");
    frame.area()->setActiveSubWindow(sub);
    EXPECT_EQ(folders(viewer)->path(), tests() + "/Other");
    EXPECT_EQ(files(viewer)->path(), tests() + "/Other");
    // Opening it again is an activation as well.
    frame.area()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other->parentWidget()));
    frame.setTestAtHand(QString());
    // Opening the already open viewer activates it, so with no test at hand its lists reset and
    // are expected at dir.path().
    frame.showScoreLogViewer();
    EXPECT_EQ(folders(viewer)->path(), dir.path());

    QTest::mouseClick(viewer->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    // Done closes the viewer; running the queued deletion clears the QPointer and leaves only the
    // other child's sub-window.
    FlushDeletes();
    EXPECT_FALSE(viewer);
    EXPECT_EQ(frame.area()->subWindowList().size(), 1);
    QPointer<FrmLog> again = frame.showScoreLogViewer();
    EXPECT_TRUE(again);
    // A new viewer is made after the old one is deleted.
    EXPECT_EQ(frame.area()->subWindowList().size(), 2);
}

}  // namespace
