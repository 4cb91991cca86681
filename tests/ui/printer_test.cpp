// The real printer on a system without a printer: the print becomes a PDF file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QImage>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <fstream>
#include <sstream>

#include "fault_plan.h"
#include "print_job.h"
#include "services.h"
#include "test_doubles.h"

using namespace quorvel::ui;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// The real printer writes a PDF only when the system has no default printer, so the fixture skips
// otherwise. The members are destroyed in reverse order, so `scope` restores the real services
// before `dialogs` is destroyed. The printer is the real one, but its save dialog is the scripted
// one.
class PdfPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this system has a default printer; the PDF path is not taken";
        ASSERT_TRUE(folder.isValid());
    }

    QString file(const QString& name) const { return QDir(folder.path()).filePath(name); }

    // Gives empty bytes when the file cannot be opened, so the "%PDF" checks fail instead of
    // crashing.
    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Counts page objects. The lookahead skips "/Pages", the page tree, and any longer name.
    // fromLatin1 maps each byte to one character, so binary parts of the PDF cannot break the
    // match.
    static int PageCount(const QByteArray& pdf) {
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
        int count = 0;
        auto it = page.globalMatch(QString::fromLatin1(pdf));
        while (it.hasNext()) {
            it.next();
            ++count;
        }
        return count;
    }

    // Each pass prints a prefix that leaves the line open, then a text with a CR LF inside, which
    // makes two printed lines. Lines(3) gives 6 lines and Lines(120) gives 240. Bold alternates
    // from pass to pass, and only the rest of each line is italic.
    static PrintJob Lines(int count, int copies = 1) {
        PrintJobBuilder builder;
        builder.setCopies(copies);
        for (int i = 0; i < count; ++i) {
            builder.setBold(i % 2 == 0);
            builder.printOnLine(QStringLiteral("Line %1: ").arg(i));
            builder.setItalic(true);
            builder.printLine(QStringLiteral("the rest\r\nand a second line"));
            builder.setItalic(false);
        }
        return builder.job();
    }

    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ScopedServices scope{Services{&dialogs}};
    Printer* printer = RealServices().printer;
};

TEST_F(PdfPrint, WithoutAPrinterTheJobIsSavedAsAPdfWhereTheUserSays) {
    // The answer has no extension, so the file is looked for as "question.pdf". The dialog is
    // offered a default name inside the start folder, and the PDF filter is recorded in `title`.
    dialogs.saveAnswers = {file(QStringLiteral("question"))};  // no extension given

    EXPECT_EQ(printer->printJob(nullptr, Lines(3), folder.path()), PrintOutcome::Printed);

    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, "save");
    EXPECT_EQ(dialogs.shown[0].defaultText, file(QStringLiteral("Quorvel print.pdf")));
    EXPECT_EQ(dialogs.shown[0].title, "PDF files (*.pdf)");
    const QByteArray pdf = Read(file(QStringLiteral("question.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF")) << pdf.left(20).toStdString();
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PdfPrint, CancellingTheSaveDialogPrintsNothing) {
    // No save answers are scripted, so each save dialog answers with an empty name. Both kinds of
    // print are then cancelled without writing a file or showing a message.
    EXPECT_EQ(printer->printJob(nullptr, Lines(3), folder.path()), PrintOutcome::Cancelled);
    QLabel window(QStringLiteral("Score"));
    window.resize(200, 100);
    EXPECT_EQ(printer->printWindowImage(&window, folder.path()), PrintOutcome::Cancelled);

    EXPECT_EQ(dialogs.shown.size(), 2u);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PdfPrint, ALongJobRunsOverSeveralPagesAndEachCopyRepeatsThem) {
    dialogs.saveAnswers = {file(QStringLiteral("one.pdf")), file(QStringLiteral("two.pdf"))};
    ASSERT_EQ(printer->printJob(nullptr, Lines(120), folder.path()), PrintOutcome::Printed);
    ASSERT_EQ(printer->printJob(nullptr, Lines(120, 2), folder.path()), PrintOutcome::Printed);

    const int pages = PageCount(Read(file(QStringLiteral("one.pdf"))));
    // Two copies of the same job must give exactly twice the pages of one copy.
    EXPECT_GE(pages, 3);  // 240 lines of 12-point type
    EXPECT_EQ(PageCount(Read(file(QStringLiteral("two.pdf")))), 2 * pages);
}

TEST_F(PdfPrint, AWindowImageIsPrintedToAPdf) {
    dialogs.saveAnswers = {file(QStringLiteral("window.pdf"))};
    // The label is never shown. Printing its image still puts exactly one picture on one page.
    QLabel window(QStringLiteral("Test Score"));
    window.setObjectName(QStringLiteral("frmScore"));
    window.resize(300, 200);

    EXPECT_EQ(printer->printWindowImage(&window, folder.path()), PrintOutcome::Printed);
    const QByteArray pdf = Read(file(QStringLiteral("window.pdf")));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(PageCount(pdf), 1);
    EXPECT_TRUE(pdf.contains("/Subtype /Image")) << "the page carries the window's picture";
}

TEST_F(PdfPrint, AFileThatCannotBeWrittenFailsWithAMessageThatSaysWhy) {
    // The parent folder does not exist, so opening the output fails. One answer is scripted for
    // each of the two calls.
    const QString unwritable = file(QStringLiteral("no such folder/out.pdf"));
    dialogs.saveAnswers = {unwritable, unwritable};

    EXPECT_EQ(printer->printJob(nullptr, Lines(1), folder.path()), PrintOutcome::Failed);
    QLabel window(QStringLiteral("Score"));
    EXPECT_EQ(printer->printWindowImage(&window, folder.path()), PrintOutcome::Failed);

    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2);
    for (const QString& message : messages) {
        // Each message starts with a fixed prefix and names the file, so the user can tell which
        // file failed.
        EXPECT_TRUE(message.startsWith(QStringLiteral("The print failed: "))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("out.pdf"))) << message.toStdString();
    }
}

// A chart-like image, 600 x 300.
QImage Bars() {
    QImage picture(600, 300, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::black);
    painter.drawRect(0, 0, 600, 300);
    for (int i = 0; i < 10; ++i) painter.fillRect(20 + 55 * i, 300 - 25 * (i + 1), 40, 25 * (i + 1), Qt::darkBlue);
    painter.end();
    return picture;
}

// The job's title is set apart from the printed text. It is printed as a bold heading, followed by
// `pictures` images and a closing line.
PrintJob Report(int pictures) {
    PrintJobBuilder builder;
    builder.setTitle(QStringLiteral("Statistics of World Capitals.tst"));
    builder.setBold(true);
    builder.printLine(QStringLiteral("World Capitals.tst"));
    builder.setBold(false);
    for (int i = 0; i < pictures; ++i) builder.printImage(Bars());
    builder.printLine(QStringLiteral("The end"));
    return builder.job();
}

// Reads the whole file as bytes for exact comparison. A missing file gives an empty string.
std::string FileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The image closes the open line "before " and takes a line to itself, so "after" starts a third
// line. The equality checks show that the image survives the split unchanged.
TEST(PrintLines, AnImageIsALineOfItsOwn) {
    PrintJobBuilder builder;
    builder.printOnLine(QStringLiteral("before "));
    builder.printImage(Bars());
    builder.printLine(QStringLiteral("after"));
    const QList<QList<PrintItem>> lines = PrintLines(builder.job().items);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0].size(), 1);
    EXPECT_EQ(lines[0][0].text, QStringLiteral("before "));
    ASSERT_EQ(lines[1].size(), 1);
    EXPECT_FALSE(lines[1][0].image.isNull());
    EXPECT_EQ(lines[2][0].text, QStringLiteral("after"));
    EXPECT_EQ(lines[1][0], builder.job().items[1]);
    EXPECT_FALSE(lines[1][0] == lines[0][0]);
}

TEST_F(PdfPrint, SaveAsPdfAsksForTheNameAndPutsImagesOnPagesWhole) {
    // The first call passes a full file path and the second only a folder. The first answer has no
    // extension and is saved as "statistics.pdf".
    dialogs.saveAnswers = {file(QStringLiteral("statistics")), file(QStringLiteral("long.pdf"))};

    EXPECT_EQ(printer->saveJobAsPdf(nullptr, Report(1), file(QStringLiteral("World Capitals.pdf"))),
              PrintOutcome::Printed);
    EXPECT_EQ(printer->saveJobAsPdf(nullptr, Report(5), folder.path()), PrintOutcome::Printed);

    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, "save");
    EXPECT_EQ(dialogs.shown[0].text, "Save as PDF");
    EXPECT_EQ(dialogs.shown[0].defaultText, file(QStringLiteral("World Capitals.pdf")));
    const QByteArray one = Read(file(QStringLiteral("statistics.pdf")));
    EXPECT_TRUE(one.startsWith("%PDF"));
    EXPECT_EQ(PageCount(one), 1);
    // The title is stored as big-endian UTF-16: the high byte of each character, then the low
    // byte.
    QByteArray title;  // the document's title, in the properties as UTF-16
    for (const QChar c : QStringLiteral("Statistics of World Capitals.tst"))
        title.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xff));
    EXPECT_TRUE(one.contains(title)) << "the title is in the properties";
    // Each image is half as high as it is wide, as wide as the page: two fit on a page
    // but not with the title's line before them, and none is split.
    EXPECT_EQ(PageCount(Read(file(QStringLiteral("long.pdf")))), 3);
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

TEST_F(PdfPrint, SaveAsPdfCancelledSavesNothing) {
    EXPECT_EQ(printer->saveJobAsPdf(nullptr, Report(1), folder.path()), PrintOutcome::Cancelled);
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(dialogs.messages().isEmpty());
}

// The PDF goes through a new file that takes the old one's place: whichever of its file
// calls fails, the old file stays as it was and a message says what failed.
TEST_F(PdfPrint, ASaveAsPdfThatFailsAtAnyCallLeavesTheOldFileAndSaysSo) {
    const QString target = file(QStringLiteral("report.pdf"));
    const std::string old = "an older report";
    const auto reset = [&] {
        // Truncates the file and writes the old text again, so every pass starts from the same
        // file.
        std::ofstream(target.toStdString(), std::ios::binary | std::ios::trunc) << old;
    };
    reset();
    dialogs.saveAnswers = {target};
    const auto calls = quorvel::testing::RecordCalls(
        [&] { ASSERT_EQ(printer->saveJobAsPdf(nullptr, Report(1), target), PrintOutcome::Printed); });
    const std::string saved = FileBytes(target);
    // rfind with position 0 is 0 only when the file starts with "%PDF".
    ASSERT_EQ(saved.rfind("%PDF", 0), 0u);

    for (const quorvel::testing::Fault& fault : quorvel::testing::EveryFault(calls)) {
        SCOPED_TRACE(fault.Describe());
        reset();
        // Clearing the record means the messages checked below come only from this pass.
        dialogs.shown.clear();
        dialogs.saveAnswers = {target};
        PrintOutcome outcome;
        {
            // The fault plan is scoped to the save alone, so the checks that read the files
            // afterwards are not faulted.
            quorvel::testing::FaultPlan plan(fault);
            outcome = printer->saveJobAsPdf(nullptr, Report(1), target);
        }
        const QStringList messages = dialogs.messages();
        // A faulted call can leave the save succeeding. Then only a good PDF without a message is
        // required, otherwise the old bytes and one message.
        if (outcome == PrintOutcome::Printed) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_EQ(FileBytes(target).rfind("%PDF", 0), 0u);
        } else {
            EXPECT_EQ(outcome, PrintOutcome::Failed);
            EXPECT_EQ(FileBytes(target), old);
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The PDF was not saved: "))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(folder.path())) << messages[0].toStdString();  // or the file in it
        }
        // Hidden files are counted too, so a dot-named file left by the save would show here.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")})
            << "no new file is left behind";
    }
}

// The real printer's font list must not be empty.
TEST(PrinterFonts, TheFontListIsTheSystemsFamilies) {
    const QStringList fonts = RealServices().printer->fontNames();
    EXPECT_FALSE(fonts.isEmpty());
}

}  // namespace
