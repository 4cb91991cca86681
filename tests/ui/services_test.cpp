// The service registry, the doubles, print jobs and the date and time texts.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <cerrno>

#include "date_texts.h"
#include "print_job.h"
#include "services.h"
#include "test_doubles.h"

using namespace quorvel::ui;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Builds a print item with the given text, line end and styles, and leaves the remaining fields at
// their defaults.
PrintItem Item(const QString& text, bool endsLine, bool bold = false, bool italic = false,
               bool underline = false) {
    PrintItem item;
    item.text = text;
    item.endsLine = endsLine;
    item.bold = bold;
    item.italic = italic;
    item.underline = underline;
    return item;
}

// Joins the pieces of each line with '|'. "a|b" therefore means two items on one line, and an
// empty line gives "".
QStringList LineTexts(const QList<QList<PrintItem>>& lines) {
    QStringList out;
    for (const auto& line : lines) {
        QStringList pieces;
        for (const PrintItem& piece : line) pieces << piece.text;
        out << pieces.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

// Each setter only affects the items printed after it. The final setCopies still reaches the job
// because copies belong to the whole job. The font size may be fractional, as 9.75 is.
TEST(PrintJobBuilder, RecordsEachItemWithTheFontInForceAndWhetherItEndsTheLine) {
    PrintJobBuilder builder;
    builder.setFontName(QStringLiteral("Courier"));
    builder.setFontSize(12);
    builder.printLine();
    builder.setBold(true);
    builder.setUnderline(true);
    builder.printLine(QStringLiteral("TITLE"));
    builder.setUnderline(false);
    builder.printOnLine(QStringLiteral("A "));
    builder.setItalic(true);
    builder.setFontName(QStringLiteral("Arial"));
    builder.setFontSize(9.75);
    builder.printLine(QStringLiteral("B"));
    builder.setCopies(2);

    PrintItem empty = Item(QString(), true);
    PrintItem title = Item(QStringLiteral("TITLE"), true, true, false, true);
    PrintItem a = Item(QStringLiteral("A "), false, true);
    PrintItem b = Item(QStringLiteral("B"), true, true, true);
    b.fontName = QStringLiteral("Arial");
    b.fontSize = 9.75;
    const QList<PrintItem> expected{empty, title, a, b};
    EXPECT_EQ(builder.job().items, expected);
    EXPECT_EQ(builder.job().copies, 2);
}

TEST(PrintLines, ItemsContinueOnTheLineUntilOneEndsItAndLineBreaksStartNewLines) {
    struct Case {
        const char* name;
        QList<PrintItem> items;
        QStringList lines;
    };
    const QList<Case> cases{
        {"empty line", {Item("", true)}, {""}},
        {"items on one line", {Item("a", false), Item("b", false), Item("c", true)}, {"a|b|c"}},
        {"CR LF inside a text", {Item("one\r\ntwo\r\n   three", true)}, {"one", "two", "   three"}},
        {"trailing CR LF then the end of the line", {Item("x\r\n", true)}, {"x", ""}},
        {"break inside a continued line",
         {Item("a", false), Item("b\r\nc", false), Item("d", true)},
         {"a|b", "c|d"}},
        {"last item leaves the line open", {Item("a", true), Item("b", false)}, {"a", "b"}},
        {"lone LF also breaks", {Item("p\nq", true)}, {"p", "q"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LineTexts(PrintLines(c.items)), c.lines) << c.name;
}

TEST(PrintLines, EachPieceKeepsItsFont) {
    // The second item is split at the CR LF, and both of its pieces stay bold.
    const auto lines = PrintLines({Item("plain ", false), Item("bold\r\nnext", true, true)});
    ASSERT_EQ(lines.size(), 2);
    ASSERT_EQ(lines[0].size(), 2);
    EXPECT_FALSE(lines[0][0].bold);
    EXPECT_TRUE(lines[0][1].bold);
    EXPECT_TRUE(lines[1][0].bold);
}

TEST(ScopedServices, ReplacesOnlyTheGivenServicesAndRestoresThemInTurn) {
    const Services real = RealServices();
    ASSERT_EQ(services().dialogs, real.dialogs);
    ASSERT_NE(real.dialogs, nullptr);
    ASSERT_NE(real.modals, nullptr);

    ScriptedDialogs dialogs;
    FixedClock outerClock, innerClock;
    RecordingShell shell;
    {
        // The aggregate fills dialogs and clock in that order. The other fields stay null and keep
        // their current services.
        ScopedServices outer(Services{&dialogs, &outerClock});
        EXPECT_EQ(services().dialogs, &dialogs);
        EXPECT_EQ(services().clock, &outerClock);
        EXPECT_EQ(services().printer, real.printer);
        {
            Services inner;
            inner.clock = &innerClock;
            inner.shell = &shell;
            ScopedServices scope(inner);
            EXPECT_EQ(services().dialogs, &dialogs);
            EXPECT_EQ(services().clock, &innerClock);
            // LaunchDocument goes through the shell service, which here is the recording double.
            LaunchDocument(nullptr, QString::fromLatin1(kMakerWebSite));
        }
        // Each scope restores exactly what was in force when it began: the outer clock, and the
        // real shell again.
        EXPECT_EQ(services().clock, &outerClock);
        EXPECT_EQ(services().shell, real.shell);
    }
    EXPECT_EQ(services().dialogs, real.dialogs);
    EXPECT_EQ(services().clock, real.clock);
    EXPECT_EQ(shell.opened, QStringList{QString::fromLatin1(kMakerWebSite)});
    EXPECT_TRUE(QString::fromLatin1(kMakerWebSite).startsWith("https://www.example.org/"));
}

TEST(ScriptedDialogs, RecordsEveryBoxAndAnswersFromTheScriptThenWithTheDefaults) {
    ScriptedDialogs dialogs;
    dialogs.yesNoAnswers = {true};
    dialogs.inputAnswers = {QStringLiteral("typed")};
    dialogs.saveAnswers = {QStringLiteral("/tmp/a.pdf")};
    QStringList seen;
    // onShow runs for every box as it is recorded, so `seen` lists the kinds in call order.
    dialogs.onShow = [&](const ScriptedDialogs::Shown& box) { seen << box.kind; };

    dialogs.message(nullptr, QStringLiteral("Hello"), {});
    EXPECT_TRUE(dialogs.askYesNo(nullptr, QStringLiteral("Save?"), QStringLiteral("Q")));
    EXPECT_FALSE(dialogs.askYesNo(nullptr, QStringLiteral("Again?"), {}));
    EXPECT_EQ(dialogs.inputText(nullptr, "Enter", "T", "def", QPoint(5, 6)), QString("typed"));
    // Once the scripted answers run out, the defaults apply: No for yes-no, nothing for input, an
    // empty name for save, and No for the three-way question.
    EXPECT_EQ(dialogs.inputText(nullptr, "Enter", "T", "def", QPoint()), std::nullopt);
    EXPECT_EQ(dialogs.saveFileName(nullptr, "Cap", "/x/p.pdf", "PDF files (*.pdf)"),
              QString("/tmp/a.pdf"));
    EXPECT_EQ(dialogs.saveFileName(nullptr, "Cap", "/x/p.pdf", "PDF files (*.pdf)"), QString());

    dialogs.yesNoCancelAnswers = {Answer::Cancel};
    EXPECT_EQ(dialogs.askYesNoCancel(nullptr, QStringLiteral("Keep?")), Answer::Cancel);
    EXPECT_EQ(dialogs.askYesNoCancel(nullptr, QStringLiteral("Keep?")), Answer::No);  // unscripted

    EXPECT_EQ(seen, QStringList({"message", "yesno", "yesno", "input", "input", "save", "save",
                                 "yesnocancel", "yesnocancel"}));
    // Index 7 is the first three-way question, recorded with Yes as its default answer. messages()
    // collects only the texts of plain message boxes.
    EXPECT_EQ(dialogs.shown[7].defaultAnswer, Answer::Yes);
    EXPECT_EQ(dialogs.messages(), QStringList{"Hello"});
    EXPECT_EQ(dialogs.shown[1].title, "Q");
    EXPECT_EQ(dialogs.shown[3].defaultText, "def");
    EXPECT_EQ(dialogs.shown[3].position, QPoint(5, 6));
    EXPECT_EQ(dialogs.shown[5].defaultText, "/x/p.pdf");
}

// Scripted values come out in order, then the fallback. drawn counts every draw, the fallback ones
// included.
TEST(ScriptedRandom, GivesTheScriptedValuesThenTheFallbackAndCountsDraws) {
    ScriptedRandom random;
    random.values = {0.25, 0.5};
    random.fallback = 0.75;
    EXPECT_EQ(random.next(), 0.25);
    EXPECT_EQ(random.next(), 0.5);
    EXPECT_EQ(random.next(), 0.75);
    EXPECT_EQ(random.drawn, 3);
}

TEST(RealServices, RandomValuesLieInTheUnitIntervalAndTickersKeepTheirInterval) {
    RandomSource* random = RealServices().random;
    // The extremes start at the wrong ends of the interval so that the first draw replaces both.
    double low = 1, high = 0;
    for (int i = 0; i < 2000; ++i) {
        const double u = random->next();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
        low = std::min(low, u);
        high = std::max(high, u);
    }
    // If the draws were uniform, all 2000 would miss the lowest hundredth with probability
    // 0.99^2000, about 1.9e-9, so this check is not expected to fail by chance.
    EXPECT_LT(low, 0.01);
    EXPECT_GT(high, 0.99);

    QObject owner;
    // The ticker is parented to its owner. It starts with interval 0, and the interval round-trips
    // through the setter.
    Ticker* ticker = RealServices().tickers->createTicker(&owner);
    EXPECT_EQ(ticker->parent(), &owner);
    EXPECT_EQ(ticker->interval(), 0);
    ticker->setInterval(1000);
    EXPECT_EQ(ticker->interval(), 1000);
    ticker->setInterval(0);
    EXPECT_EQ(ticker->interval(), 0);
}

namespace {

// A short wave file: 8-bit mono at 8000 Hz, `samples` samples of silence.
QByteArray WaveBytes(int samples) {
    // The RIFF size is the file length less its first 8 bytes: "WAVE" (4), the fmt chunk (8 + 16)
    // and the data header (8) make 36, plus the samples. For PCM, mono, 8-bit at 8000 Hz, the byte
    // rate is 8000 and the block is 1. The byte 0x80 is silence in unsigned 8-bit samples. 800
    // samples last 0.1 s.
    auto le32 = [](quint32 v) { QByteArray b(4, '\0'); qToLittleEndian(v, b.data()); return b; };
    auto le16 = [](quint16 v) { QByteArray b(2, '\0'); qToLittleEndian(v, b.data()); return b; };
    return "RIFF" + le32(36 + quint32(samples)) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) +
           le32(8000) + le32(8000) + le16(1) + le16(8) + "data" + le32(quint32(samples)) +
           QByteArray(samples, char(0x80));
}

int SoundEffects() {
    // Counts the direct children of the application whose class name is QSoundEffect, which is how
    // the test sees whether the player made a sound effect.
    int effects = 0;
    for (const QObject* child : qApp->children())
        effects += QByteArray(child->metaObject()->className()) == "QSoundEffect";
    return effects;
}

}  // namespace

// Sounds come from the tests folder, which anyone may fill: a pipe named like a sound
// must not hold the program up, and no device or oversized file is loaded. What is
// refused makes no sound effect; a real sound does.
TEST(RealServices, TheSoundPlayerPlaysOnlyARegularWaveFileOfASaneSize) {
    QTemporaryDir dir;
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    const QByteArray pipe = QFile::encodeName(dir.filePath("wrong.wav"));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0644), 0);  // no writer
    for (const char* device : {"/dev/zero", "/dev/null"}) {
        const QString link = dir.filePath(QFileInfo(device).fileName() + ".wav");
        ASSERT_EQ(::symlink(device, QFile::encodeName(link).constData()), 0);
    }
    write("Correct.wav", WaveBytes(800));
    // The copy starts as a valid wave file, then is padded with zeros to 67,108,865 bytes, one
    // byte more than 64 MiB.
    write("huge.wav", WaveBytes(800));
    ASSERT_TRUE(QFile::resize(dir.filePath("huge.wav"), 64 * 1024 * 1024 + 1));
    write("text.wav", "not a sound at all");

    SoundPlayer* sound = RealServices().sound;
    const int before = SoundEffects();
    // Each of these is refused: the pipe, the two device links, the oversized file, a text under a
    // .wav name, and a missing file.
    for (const char* name : {"wrong.wav", "zero.wav", "null.wav", "huge.wav", "text.wav", "missing.wav"}) {
        sound->play(dir.filePath(name));
        EXPECT_EQ(SoundEffects(), before) << name;
    }
    // Nothing holds the pipe open for reading: a writer that does not wait finds no reader.
    const int writer = ::open(pipe.constData(), O_WRONLY | O_NONBLOCK);
    EXPECT_TRUE(writer < 0 && errno == ENXIO);
    if (writer >= 0) ::close(writer);

    // The real wave file makes exactly one new sound effect.
    sound->play(dir.filePath("Correct.wav"));
    EXPECT_EQ(SoundEffects(), before + 1);
}

TEST(ManualTicker, TicksOnlyWhenRunningAndBelongsToItsParent) {
    ManualTickerFactory factory;
    EXPECT_EQ(factory.last(), nullptr);
    auto* owner = new QObject;
    Ticker* made = factory.createTicker(owner);
    ASSERT_EQ(factory.last(), made);
    ManualTicker* ticker = factory.last();
    QSignalSpy ticks(ticker, &Ticker::tick);

    // At interval 0, fire neither ticks nor reports a tick. With an interval set, each fire emits
    // one tick, so two ticks in all.
    EXPECT_FALSE(ticker->fire());
    ticker->setInterval(1000);
    EXPECT_TRUE(ticker->fire());
    EXPECT_TRUE(ticker->fire());
    ticker->setInterval(0);
    EXPECT_FALSE(ticker->fire());
    EXPECT_EQ(ticks.count(), 2);

    // The ticker is a child of `owner`, so deleting the owner deletes the ticker and the guarded
    // pointer becomes null.
    QPointer<Ticker> watch(made);
    delete owner;
    EXPECT_TRUE(watch.isNull());
}

namespace {

// A small dialog with an OK button that accepts it.
QDialog* MakeDialog(const QString& name) {
    // The dialog has no parent, so the caller owns it. The button's object name lets a handler
    // find it with findChild.
    auto* dialog = new QDialog;
    dialog->setObjectName(name);
    auto* ok = new QPushButton(QStringLiteral("&OK"), dialog);
    ok->setObjectName(QStringLiteral("cmdOk"));
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    return dialog;
}

}  // namespace

TEST(ScriptedModals, DrivesEachDialogByObjectNameAndClosesWhatIsLeftOpen) {
    TestServices doubles;
    std::unique_ptr<QDialog> ask(MakeDialog(QStringLiteral("frmAsk")));
    std::unique_ptr<QDialog> other(MakeDialog(QStringLiteral("frmOther")));

    bool visibleInHandler = false;
    QWidget* activeInHandler = nullptr;
    // Queued handlers for a dialog name are used one per showing, while the dialog is visible and
    // active.
    doubles.modals.handlers[QStringLiteral("frmAsk")].push_back([&](QDialog* d) {
        visibleInHandler = d->isVisible();
        activeInHandler = QApplication::activeWindow();
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cmdOk")), Qt::LeftButton);
    });
    int alwaysRuns = 0, fallbackRuns = 0;
    doubles.modals.always[QStringLiteral("frmAsk")] = [&](QDialog*) { ++alwaysRuns; };
    doubles.modals.fallback = [&](QDialog*) { ++fallbackRuns; };

    // On the first showing only the queued handler ran, not the `always` one, as alwaysRuns == 1
    // shows after both showings.
    EXPECT_EQ(ExecModal(ask.get()), QDialog::Accepted);  // the queued handler clicks OK
    EXPECT_TRUE(visibleInHandler);
    EXPECT_EQ(activeInHandler, ask.get());
    EXPECT_FALSE(ask->isVisible());

    // With the queue empty, the `always` handler runs and leaves the dialog open, so ExecModal
    // closes it and reports Rejected.
    EXPECT_EQ(ExecModal(ask.get()), QDialog::Rejected);  // `always`: left open, then closed
    EXPECT_FALSE(ask->isVisible());
    // A dialog name with no handlers falls back to the fallback handler. `shown` lists each
    // showing by object name.
    EXPECT_EQ(ExecModal(other.get()), QDialog::Rejected);  // no handler of its own: fallback
    EXPECT_EQ(alwaysRuns, 1);
    EXPECT_EQ(fallbackRuns, 1);
    EXPECT_EQ(doubles.modals.shown, QStringList({"frmAsk", "frmAsk", "frmOther"}));
}

TEST(ScriptedModals, DeletesADialogThatDeletesItselfOnCloseAndReactivatesTheFormerWindow) {
    TestServices doubles;
    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    main.show();
    main.activateWindow();
    // Processing events lets the window system make `main` active before the dialog is opened.
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), &main);

    QPointer<QDialog> dialog(MakeDialog(QStringLiteral("frmGone")));
    // With this flag, closing the dialog deletes it. The guarded pointer shows that deletion after
    // ExecModal returns.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    doubles.modals.fallback = [](QDialog* d) { d->accept(); };
    EXPECT_EQ(ExecModal(dialog.data()), QDialog::Accepted);
    EXPECT_TRUE(dialog.isNull());

    // Reactivating the former window may go through queued events, so those events are processed
    // before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

TEST(DateAndTime, TimeFormatsGainSecondsAfterTheMinutes) {
    const QList<std::pair<QString, QString>> cases{
        {"h:mm AP", "h:mm:ss AP"},
        {"HH:mm", "HH:mm:ss"},
        {"HH:mm:ss", "HH:mm:ss"},
        {"h:mm:ss AP t", "h:mm:ss AP t"},
        {"H.mm", "H.mm.ss"},
        {"'kl'. HH:mm", "'kl'. HH:mm:ss"},
        {"'sm' h:mm", "'sm' h:mm:ss"},  // letters in quotes are text, not fields
        {"HH", "HH"},
    };
    for (const auto& [format, expected] : cases)
        EXPECT_EQ(TimeFormatWithSeconds(format), expected) << format.toStdString();
}

TEST(DateAndTime, TextsOfAFixedMomentShowTheSecondsAndTheDay) {
    FixedClock clock;  // 14 March 2026, 15:45:12
    const QString time = TimeText(clock.now());
    // The locale's separator may be a colon or a dot, so either form passes.
    EXPECT_TRUE(time.contains(QStringLiteral("45:12")) || time.contains(QStringLiteral("45.12")))
        << time.toStdString();
    // Seven seconds must come out as "07", so the seconds are zero-padded.
    EXPECT_EQ(TimeText(QDateTime(QDate(2026, 3, 14), QTime(9, 5, 7))).contains(QStringLiteral("07")),
              true);
    const QString date = ShortDateText(clock.now());
    EXPECT_TRUE(date.contains(QStringLiteral("14"))) << date.toStdString();
    EXPECT_TRUE(date.contains(QStringLiteral("26"))) << date.toStdString();
}

TEST(DateAndTime, TextsFitTheScoreLogFieldsInEveryLocale) {
    const QDateTime when(QDate(2026, 12, 13), QTime(23, 45, 12));
    // The date must fit in 10 characters and the time in 15 in every listed locale. Each text must
    // still carry the day and the minutes.
    for (const char* name : {"C", "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "ru_RU", "ar_EG", "hu_HU"}) {
        const QLocale locale(QString::fromLatin1(name));
        const QString date = ShortDateText(when, locale);
        const QString time = TimeText(when, locale);
        EXPECT_LE(date.size(), 10) << name << ": " << date.toStdString();
        EXPECT_LE(time.size(), 15) << name << ": " << time.toStdString();
        EXPECT_TRUE(date.contains("13")) << name << ": " << date.toStdString();
        EXPECT_TRUE(time.contains("45")) << name << ": " << time.toStdString();
    }
    // The C locale falls back to the ISO form, exactly ten characters long.
    EXPECT_EQ(ShortDateText(when, QLocale::c()), "2026-12-13");  // "13 Dec 2026" is too long
}

namespace {

// Runs `drive` on the modal box that the next call opens, once it is shown.
template <typename Box>
void WhenShown(std::function<void(Box*)> drive) {
    // A zero-delay timer runs inside the modal box's own event loop, so WhenShown must be called
    // before the call that opens the box. If the expected box is not on top, every visible dialog
    // is rejected, so the test fails instead of waiting forever.
    QTimer::singleShot(0, [drive] {
        Box* box = qobject_cast<Box*>(QApplication::activeModalWidget());
        EXPECT_NE(box, nullptr) << "the expected box is not open";
        if (box) {
            drive(box);
            return;
        }
        for (QWidget* window : QApplication::topLevelWidgets())  // do not hang on it
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->reject();
    });
}

}  // namespace

TEST(RealDialogs, TheInputBoxOpensAtThePointGivenAndReturnsTheTextOrNothing) {
    Dialogs* dialogs = RealServices().dialogs;
    QPoint seenAt;
    QString seenTitle, seenText;
    WhenShown<QInputDialog>([&](QInputDialog* box) {
        // The frame's top-left corner, which includes the title bar, must be the point given. The
        // handler also reads back the title and the default text.
        seenAt = box->frameGeometry().topLeft();
        seenTitle = box->windowTitle();
        seenText = box->textValue();
        box->setTextValue(QStringLiteral("/srv/tests"));
        box->accept();
    });
    EXPECT_EQ(dialogs->inputText(nullptr, QStringLiteral("Enter location for tests."),
                                 QStringLiteral("Set test path"), QStringLiteral("/home/tests"),
                                 QPoint(120, 90)),
              QString("/srv/tests"));
    EXPECT_EQ(seenAt, QPoint(120, 90));
    EXPECT_EQ(seenTitle, "Set test path");
    EXPECT_EQ(seenText, "/home/tests");

    // A rejected input box gives nothing, which is not the same as an empty text.
    WhenShown<QInputDialog>([](QInputDialog* box) { box->reject(); });
    EXPECT_EQ(dialogs->inputText(nullptr, "Prompt", "Title", "x", QPoint(0, 0)), std::nullopt);
}

TEST(RealDialogs, MessageBoxesCarryTheTitleOrElseTheProgramsNameAndAnswerYesOrNo) {
    Dialogs* dialogs = RealServices().dialogs;
    QString title, text;
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // With no title given, the box is titled with the application's display name.
    dialogs->message(nullptr, QStringLiteral("Time is Up!\nTest is Over."));
    EXPECT_EQ(title, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(text, "Time is Up!\nTest is Over.");

    WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); });
    EXPECT_TRUE(dialogs->askYesNo(nullptr, "Save?", "Instructions"));
    WhenShown<QMessageBox>([&](QMessageBox* box) {
        title = box->windowTitle();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_FALSE(dialogs->askYesNo(nullptr, "Save?", "Instructions"));
    EXPECT_EQ(title, "Instructions");

    // Enter alone takes the cautious answer, unless the caller makes Yes the default;
    // Escape is always No.
    WhenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_FALSE(dialogs->askYesNo(nullptr, "Are you sure you want to end the test?", {}));
    WhenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
    EXPECT_TRUE(dialogs->askYesNo(nullptr, "Save the changes?", {}, Answer::Yes));
    WhenShown<QMessageBox>([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_FALSE(dialogs->askYesNo(nullptr, "Save the changes?", {}, Answer::Yes));
}

TEST(RealDialogs, TheThreeWayQuestionTakesYesOnEnterAndCancelOnEscape) {
    Dialogs* dialogs = RealServices().dialogs;
    struct Case {
        std::function<void(QMessageBox*)> press;
        Answer expected;
    };
    // Enter takes Yes and Escape takes Cancel. The No and Cancel buttons give their own answers.
    const Case cases[] = {
        {[](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, Answer::Yes},
        {[](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, Answer::Cancel},
        {[](QMessageBox* box) { box->button(QMessageBox::No)->click(); }, Answer::No},
        {[](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }, Answer::Cancel},
    };
    for (const Case& c : cases) {
        // The text is reset for each case, so a box that never opens leaves it empty and fails the
        // text check.
        QString text;
        WhenShown<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            c.press(box);
        });
        EXPECT_EQ(dialogs->askYesNoCancel(nullptr, "Save the changes to this test's properties?", {}),
                  c.expected);
        EXPECT_EQ(text, "Save the changes to this test's properties?");
    }
}
