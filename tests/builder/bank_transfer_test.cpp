// Question banks in and out of the builder: File > Import Questions… through the
// new-test steps into the question editor, and File > Export Test… of the open test.
#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include "../presenter/accessibility.h"
#include "bank_transfer.h"
#include "field_cipher.h"
#include "frm_new_test.h"
#include "frm_test_build.h"
#include "interchange.h"
#include "mdi_form1.h"
#include "test_doubles.h"
#include "test_contents.h"
#include "test_record.h"
#include "text_conversion.h"
#include "work_folder.h"

using namespace quorvel;
using namespace quorvel::builder;

namespace {

const char* const kBank =
    "// two questions the test can take, one it cannot\n"
    "Which planet is the largest? {\n=Jupiter\n~Mars\n~Venus\n####A gas giant.\n}\n"
    "\n"
    "The Sun is a star. {T}\n"
    "\n"
    "How far is the Moon? {#384400:1000}\n";

// Each test gets a work folder with a tests subfolder, a shown main frame pointed at that
// subfolder and the GIFT bank above written beside it. Dialogs raised through the test services
// that have no scripted answer, such as the import and export reports, go to the fallback set in
// SetUp.
class BankTransferTest : public BuilderWorkFolderTest {
protected:
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        QDir(dir.path()).mkpath("tests");
        frame = std::make_unique<MDIForm1>();
        frame->show();
        // The open and save dialogs propose this folder, as the first test checks.
        frame->setTestsFolder(dir.filePath("tests"));
        writeFile(bankPath(), kBank);
        // For each report the summary goes to reports and its message lines go to reportLines at
        // the same index; then the dialog is closed as continueReport says.
        services.modals.fallback = [this](QDialog* dialog) {
            reports << dialog->findChild<QLabel*>("lblSummary")->text();
            QStringList lines;
            auto* list = dialog->findChild<QListWidget*>("lstMessages");
            for (int i = 0; i < list->count(); ++i) lines << list->item(i)->text();
            reportLines << lines;
            // An empty join means UnnamedControls found no control without a name in the report.
            EXPECT_EQ(UnnamedControls(dialog).join(","), QString());
            auto* cancel = dialog->findChild<QPushButton*>("cmdCancel");  // only when there is a choice
            (continueReport || !cancel ? dialog->findChild<QPushButton*>("cmdContinue") : cancel)->click();
        };
    }
    // The frame and its child windows go before the base tear-down, the reverse of the order in
    // SetUp.
    void TearDown() override {
        frame.reset();
        BuilderWorkFolderTest::TearDown();
    }

    // The bank lies outside tests, so that folder holds only what the builder writes; the cancel
    // test relies on this when it finds the folder empty.
    QString bankPath() const { return dir.filePath("solar.gift"); }
    // An ASSERT in this void helper ends only the helper; the calling test goes on after the
    // failure is recorded.
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QAction* item(const char* name) const { return frame->findChild<QAction*>(name); }
    // Chooses the bank in the open dialog and fills the new-test form that follows.
    FrmNewTest* importBank(const QString& bank) {
        // The queued path answers the next open dialog; with nothing queued the dialog counts as
        // cancelled, as the first step of the cancel test shows. The result is null when the
        // import stopped before the new-test form opened.
        services.dialogs.openAnswers.push_back(bank);
        item("mnuImport")->trigger();
        return frame->findChild<FrmNewTest*>();
    }
    static void createTest(FrmNewTest* form, const QString& name) {
        // Text1 gets the name that the tests later look for as tests/<name>.tst; the other two
        // fields are filled as well.
        const std::pair<const char*, QString> fields[] = {{"Text1", name}, {"Text2", "Ms Rivera"}, {"Text3", "orbit"}};
        for (const auto& [field, text] : fields) QTest::keyClicks(form->findChild<QLineEdit*>(field), text);
        form->findChild<QPushButton*>("Command1")->click();
        // Runs pending deleteLater calls, so a form closed by Command1 is really destroyed before
        // the caller looks for windows.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ui::TestServices services;
    std::unique_ptr<MDIForm1> frame;
    // False makes the fallback click Cancel whenever the report offers one; once set, it stays
    // that way for the rest of a test.
    bool continueReport = true;
    QStringList reports;
    // One entry per report, in the order the reports were shown, each holding that report's
    // message list, which may be empty.
    QList<QStringList> reportLines;
};

}  // namespace

TEST_F(BankTransferTest, ImportListsWhatIsLeftOutThenTheNewTestHoldsTheQuestions) {
    FrmNewTest* form = importBank(bankPath());
    ASSERT_EQ(services.dialogs.shown.size(), 1u);
    EXPECT_EQ(services.dialogs.shown[0].kind, "open");
    EXPECT_EQ(services.dialogs.shown[0].defaultText, dir.filePath("tests"));
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("2 questions of")) << reports[0].toStdString();
    ASSERT_EQ(reportLines[0].size(), 1);
    EXPECT_TRUE(reportLines[0][0].startsWith("line 11: ")) << reportLines[0][0].toStdString();

    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->findChild<QLabel*>("Label4")->text().contains("2 imported questions"));
    createTest(form, "Solar");
    EXPECT_TRUE(services.dialogs.messages().isEmpty()) << services.dialogs.messages().join("|").toStdString();

    const std::string test = ui::ToPath(dir.filePath("tests/Solar.tst"));
    TestContents contents;
    ASSERT_TRUE(ReadTestContents(test, &contents));
    ASSERT_EQ(contents.questions.size(), 2u);
    // correct indexes choices, so the = answer Jupiter must be the one stored as correct.
    EXPECT_EQ(contents.questions[0].choices[contents.questions[0].correct], "Jupiter");
    EXPECT_EQ(contents.questions[0].explanation, "A gas giant.");
    // The {T} answer makes a true/false question.
    EXPECT_EQ(contents.questions[1].kind, QuestionKind::TrueFalse);
    EXPECT_TRUE(QFile::exists(dir.filePath("tests/Solar.ini")));
    // The question editor opens on the test, its first question shown.
    ASSERT_NE(frame->questionEditor(), nullptr);
    EXPECT_EQ(frame->questionEditor()->findChild<QPlainTextEdit*>("txtQuestion")->toPlainText(),
              "Which planet is the largest?");
}

TEST_F(BankTransferTest, AMoodleXmlBankIsImportedByItsName) {
    const QString bank = dir.filePath("moodle.xml");
    writeFile(bank,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
              "<question type=\"category\"><category><text>$course$/Planets</text></category></question>\n"
              "<question type=\"essay\"><name><text>Why?</text></name>\n"
              "<questiontext format=\"html\"><text>Why is Mars red?</text></questiontext></question>\n"
              "<question type=\"truefalse\"><name><text>Star</text></name>\n"
              "<questiontext format=\"html\"><text><![CDATA[<p>The Sun is a <b>star</b>.</p>]]></text>"
              "</questiontext>\n<generalfeedback format=\"html\"><text>A G-type star.</text></generalfeedback>\n"
              "<answer fraction=\"100\"><text>true</text></answer><answer fraction=\"0\"><text>false</text></answer>"
              "\n</question>\n</quiz>\n");
    createTest(importBank(bank), "From Moodle");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reportLines[0], QStringList{"line 4: skipped: a test cannot hold questions of type \"essay\""});
    TestContents contents;
    ASSERT_TRUE(ReadTestContents(ui::ToPath(dir.filePath("tests/From Moodle.tst")), &contents));
    ASSERT_EQ(contents.questions.size(), 1u);
    EXPECT_EQ(contents.questions[0].question, "The Sun is a star.");
    EXPECT_EQ(contents.questions[0].kind, QuestionKind::TrueFalse);
    EXPECT_EQ(contents.questions[0].correct, 0);
    EXPECT_EQ(contents.questions[0].explanation, "A G-type star.");
    // The open dialog's recorded title carries its filter, which must list every readable bank
    // pattern.
    for (const char* pattern : {"*.gift", "*.txt", "*.aiken", "*.xml"})
        EXPECT_TRUE(services.dialogs.shown[0].title.contains(pattern)) << pattern;
}

TEST_F(BankTransferTest, OneQuestionIsCountedAsOneAndMessagesComeInLineOrder) {
    const QString bank = dir.filePath("one.gift");
    writeFile(bank, "[html]<b>Big</b>? {=Jupiter ~Mars}\n\nOpen? {=a\n\nArrow \xE2\x86\x92? {#1}\n");
    FrmNewTest* form = importBank(bank);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].startsWith("1 question of")) << reports[0].toStdString();
    EXPECT_EQ(reportLines[0].join("|").toStdString(),
              "line 1: the question text is HTML, its tags are kept as text|"
              "line 3: the answers' \"{\" is never closed by \"}\"|"
              "line 5: a character a test cannot hold became \"?\"|"
              "line 5: skipped: numerical questions cannot be held by a test");
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->findChild<QLabel*>("Label4")->text().contains("from 1 imported question."));

    createTest(form, "One");
    // No filter answer is queued and the name ends in .gift, so the export is GIFT.
    services.dialogs.saveAnswers.push_back(dir.filePath("one-copy.gift"));
    item("mnuExport")->trigger();
    EXPECT_EQ(services.dialogs.messages().last(),
              QString("1 question was exported to %1.").arg(dir.filePath("one-copy.gift")));
}

// Four ways to end an import without a test; after all of them the tests folder must still be
// empty.
TEST_F(BankTransferTest, ImportCancelledOrUnusableMakesNoTest) {
    // Cancel in the open dialog.
    item("mnuImport")->trigger();
    EXPECT_EQ(frame->findChild<FrmNewTest*>(), nullptr);

    // Cancel in the report.
    continueReport = false;
    // With continueReport false the fallback clicks cmdCancel on the report, so the form never
    // opens.
    EXPECT_EQ(importBank(bankPath()), nullptr);

    // A bank with nothing to import, and a file that is no bank.
    writeFile(dir.filePath("empty.txt"), "Just a line of text\n");
    // A line without braces holds no question; the report says so and no form follows.
    // continueReport is still false at this point.
    EXPECT_EQ(importBank(dir.filePath("empty.txt")), nullptr);
    EXPECT_TRUE(reports.last().startsWith("No question of")) << reports.last().toStdString();
    // notes.doc was never written, so the builder answers with a message box rather than a report;
    // it is the only message box in this test.
    EXPECT_EQ(importBank(dir.filePath("notes.doc")), nullptr);
    ASSERT_EQ(services.dialogs.messages().size(), 1);
    EXPECT_TRUE(services.dialogs.messages()[0].contains("is not a question bank"));
    EXPECT_TRUE(QDir(dir.filePath("tests")).entryList(QDir::Files).isEmpty());
}

// With no test open, export stops with one message. After the import, the save dialog proposes
// tests/Solar.gift, and a name without an extension gets .gift. The file read back by ImportGift
// gives both questions with no warnings.
TEST_F(BankTransferTest, ExportWritesTheOpenTestAsABank) {
    item("mnuExport")->trigger();
    ASSERT_EQ(services.dialogs.messages().size(), 1) << "no test is open";

    createTest(importBank(bankPath()), "Solar");
    // Cleared so that index 0 is this export's save dialog.
    services.dialogs.shown.clear();
    services.dialogs.saveAnswers.push_back(dir.filePath("out/solar-copy"));  // no extension: GIFT
    QDir(dir.path()).mkpath("out");
    item("mnuExport")->trigger();
    ASSERT_GE(services.dialogs.shown.size(), 1u);
    EXPECT_EQ(services.dialogs.shown[0].kind, "save");
    EXPECT_EQ(services.dialogs.shown[0].defaultText, dir.filePath("tests/Solar.gift"));
    EXPECT_EQ(services.dialogs.messages().last(),
              QString("2 questions were exported to %1.").arg(dir.filePath("out/solar-copy.gift")));

    QFile written(dir.filePath("out/solar-copy.gift"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const ImportResult back = ImportGift(written.readAll().toStdString());
    EXPECT_EQ(back.questions.size(), 2u);
    EXPECT_TRUE(back.warnings.empty());

    // Aiken takes the true/false question as multiple choice, and says so.
    services.dialogs.saveAnswers.push_back(dir.filePath("out/solar.txt"));
    item("mnuExport")->trigger();
    // reports now holds the import's report and this one, because the GIFT export above added no
    // report.
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports.last().startsWith("2 questions were exported")) << reports.last().toStdString();
    EXPECT_FALSE(reportLines.last().isEmpty());
}

// ExportTargetFor takes the chosen path, the filter picked and the filter proposed. When the two
// filters are equal, the extension decides: .txt is Aiken and .xml in any case is Moodle. .zip is
// QTI 1.2 unless QTI 2.1 was proposed, a name with no extension gets .gift, and an unknown
// extension such as .v2 gets the filter's extension appended. When the filters differ, the picked
// filter decides. A known extension is then replaced by the filter's own, as a.gift becomes a.xml,
// while an unknown one is kept and extended, as notes.v2 becomes notes.v2.zip.
TEST(ExportTarget, TheFilterPickedOrTheNameTellsTheFormat) {
    const QString gift = SaveFilterFor(BankFormat::Gift);
    const QString moodle = SaveFilterFor(BankFormat::MoodleXml);
    const QString qti12 = SaveFilterFor(BankFormat::Qti12);
    const QString qti21 = SaveFilterFor(BankFormat::Qti21);
    struct Case {
        const char* chosen;
        QString filter;
        QString proposed;
        const char* path;
        BankFormat format;
    } const cases[] = {
        // The proposed filter left as it was: the name tells.
        {"/b/a.txt", gift, gift, "/b/a.txt", BankFormat::Aiken},
        {"/b/a.XML", gift, gift, "/b/a.XML", BankFormat::MoodleXml},
        {"/b/a", gift, gift, "/b/a.gift", BankFormat::Gift},
        {"/b/a.zip", gift, gift, "/b/a.zip", BankFormat::Qti12},
        {"/b/a.zip", qti21, qti21, "/b/a.zip", BankFormat::Qti21},
        {"/b/a.v2", moodle, moodle, "/b/a.v2.xml", BankFormat::MoodleXml},
        // A filter picked: it tells, and the name follows it.
        {"/b/a.gift", moodle, gift, "/b/a.xml", BankFormat::MoodleXml},
        {"/b/a", qti21, gift, "/b/a.zip", BankFormat::Qti21},
        {"/b/a.zip", qti21, qti12, "/b/a.zip", BankFormat::Qti21},
        {"/b/a.zip", gift, qti12, "/b/a.gift", BankFormat::Gift},
        {"/b/a.xml", qti12, gift, "/b/a.zip", BankFormat::Qti12},
        {"/b/notes.v2", qti12, gift, "/b/notes.v2.zip", BankFormat::Qti12},
    };
    for (const Case& c : cases) {
        const ExportTarget target = ExportTargetFor(c.chosen, c.filter, c.proposed);
        EXPECT_EQ(target.path, c.path) << c.chosen << " " << c.filter.toStdString();
        EXPECT_EQ(target.format, c.format) << c.chosen << " " << c.filter.toStdString();
    }
}

// Picking the QTI 2.1 filter turns out/solar into out/solar.zip, and the file's first four bytes
// mark it as a zip archive. The next export proposes Solar.zip, so the format chosen last stays
// with the test.
TEST_F(BankTransferTest, ExportAsAPackageByItsFilterThenProposedAgain) {
    createTest(importBank(bankPath()), "Solar");
    QDir(dir.path()).mkpath("out");
    services.dialogs.shown.clear();
    services.dialogs.saveAnswers.push_back(dir.filePath("out/solar"));
    services.dialogs.saveFilterAnswers.push_back(SaveFilterFor(BankFormat::Qti21));
    item("mnuExport")->trigger();
    // The save dialog's recorded title is the whole filter list, which holds one entry per format.
    EXPECT_EQ(services.dialogs.shown[0].title, BankSaveFilter());
    for (BankFormat f : {BankFormat::Gift, BankFormat::Aiken, BankFormat::MoodleXml, BankFormat::Qti12,
                         BankFormat::Qti21})
        EXPECT_TRUE(BankSaveFilter().contains(SaveFilterFor(f)));
    EXPECT_EQ(services.dialogs.messages().last(),
              QString("2 questions were exported to %1.").arg(dir.filePath("out/solar.zip")));
    QFile written(dir.filePath("out/solar.zip"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().startsWith("PK\x03\x04")) << "a zip file";

    // The next export proposes the same format.
    services.dialogs.shown.clear();
    // No save answer is queued, so this dialog counts as cancelled and only its proposed name is
    // checked.
    item("mnuExport")->trigger();  // cancelled
    ASSERT_EQ(services.dialogs.shown.size(), 1u);
    EXPECT_EQ(services.dialogs.shown[0].defaultText, dir.filePath("tests/Solar.zip"));
}
