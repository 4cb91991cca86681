// The real printer on a system without a printer: the print becomes a PDF file.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "print_job.h"
#include "services.h"
#include "test_doubles.h"

using namespace quorvel::ui;

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

class PdfPrint : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QPrinterInfo::defaultPrinter().isNull())
            GTEST_SKIP() << "this system has a default printer; the PDF path is not taken";
        ASSERT_TRUE(folder.isValid());
    }

    QString file(const QString& name) const { return QDir(folder.path()).filePath(name); }

    static QByteArray Read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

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
    EXPECT_GE(pages, 3);  // 240 lines of 12-point type
    EXPECT_EQ(PageCount(Read(file(QStringLiteral("two.pdf")))), 2 * pages);
}

TEST_F(PdfPrint, AWindowImageIsPrintedToAPdf) {
    dialogs.saveAnswers = {file(QStringLiteral("window.pdf"))};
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
    const QString unwritable = file(QStringLiteral("no such folder/out.pdf"));
    dialogs.saveAnswers = {unwritable, unwritable};

    EXPECT_EQ(printer->printJob(nullptr, Lines(1), folder.path()), PrintOutcome::Failed);
    QLabel window(QStringLiteral("Score"));
    EXPECT_EQ(printer->printWindowImage(&window, folder.path()), PrintOutcome::Failed);

    const QStringList messages = dialogs.messages();
    ASSERT_EQ(messages.size(), 2);
    for (const QString& message : messages) {
        EXPECT_TRUE(message.startsWith(QStringLiteral("The print failed: "))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("out.pdf"))) << message.toStdString();
    }
}

TEST(PrinterFonts, TheFontListIsTheSystemsFamilies) {
    const QStringList fonts = RealServices().printer->fontNames();
    EXPECT_FALSE(fonts.isEmpty());
}

}  // namespace
