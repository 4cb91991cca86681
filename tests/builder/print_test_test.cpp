// Printing a test: the checks of "&Print" in their order, the paper test item by item,
// the options, the font boxes, encrypted tests, the bound on record numbers, and the
// builder's state after a print.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "field_cipher.h"
#include "print_test.h"
#include "print_test_files.h"
#include "test_record.h"
#include "text_conversion.h"
#include "wrap_text.h"

using namespace quorvel;
using namespace quorvel::builder;
using quorvel::testing::Describe;
using quorvel::testing::LineTexts;
using quorvel::testing::QuestionTexts;
using quorvel::testing::ThreeKinds;
using quorvel::testing::WriteTest;

namespace {

// Refusal texts that PrintTest returns, compared word for word; an empty string from PrintTest
// means the test was printed.
const QString kRequired = "Test, Name AND password are required entries.";
const QString kDenied = "Incorrect Name and/or Password. Access Denied.";
const QString kInvalid = "Invalid # questions to print.";

// Each test starts with a fresh temporary folder holding Geo.tst, the three questions of
// ThreeKinds stored plain, owned by "Ms Rivera" with the password "Secret".
class PrintTestRules : public ::testing::Test {
protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before any file is written if the temporary folder
        // could not be made.
        ASSERT_TRUE(dir.isValid());
        WriteTest(path("Geo.tst"), ThreeKinds(), false);
    }

    // WriteTest, OfferedQuestionCount and the cipher calls take std::string paths, so the Qt path
    // is passed through ui::ToPath.
    std::string path(const QString& name) const { return ui::ToPath(dir.filePath(name)); }
    // Only the test, owner and password boxes are filled; every option keeps the value a default
    // PrintSetup gives it.
    PrintSetup setupFor(const QString& name) const {
        PrintSetup s;
        s.testPath = dir.filePath(name);
        s.owner = "Ms Rivera";
        s.password = "Secret";
        return s;
    }
    // The refusal, or the job printed.
    QString print(const PrintSetup& setup, ui::PrintJob* job = nullptr) {
        // Jobs from an earlier call are dropped so that the count check below sees only this call.
        jobs.clear();
        const std::string refusal =
            PrintTest(setup, [this](const ui::PrintJob& printed) { jobs.push_back(printed); });
        // A refusal must print nothing and a success must print exactly one job; either mismatch
        // fails the calling test.
        EXPECT_EQ(jobs.size(), refusal.empty() ? 1u : 0u);
        // Only the first job is copied out, and only when the caller asked for it.
        if (job && !jobs.empty()) *job = jobs.front();
        return QString::fromStdString(refusal);
    }
    // On a refusal this records a failure carrying the refusal text and returns a default
    // PrintJob, so later checks compare against an empty job.
    ui::PrintJob job(const PrintSetup& setup) {
        ui::PrintJob printed;
        const QString refusal = print(setup, &printed);
        EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        return printed;
    }
    // Heading items carry 50 trailing blanks, so the text is trimmed to leave "QUESTION #n".
    static QStringList headings(const ui::PrintJob& job) {
        QStringList found;
        for (const ui::PrintItem& item : job.items)
            if (item.text.startsWith("QUESTION #")) found << item.text.trimmed();
        return found;
    }

    QTemporaryDir dir;
    std::vector<ui::PrintJob> jobs;
};

// The underlined rule printed after the test's name in the title block.
const QString kTitleRule(42, ' ');

// Each case makes the first failing check speak. Empty boxes are checked before the file: a
// missing file with no password gives kRequired. The file is opened before the owner is checked: a
// missing file with a wrong owner gives the open error. The owner is checked before the count: a
// wrong owner with the count "abc" gives kDenied. The count is checked only when onlyFirst is set.
TEST_F(PrintTestRules, ChecksRunInOrderAndTheFirstFailureSpeaks) {
    // A folder named like a test, so that a path that exists but cannot be read as a test gets the
    // open error.
    QDir(dir.path()).mkdir("Folder.tst");
    const QString missing = dir.filePath("Missing.tst");
    struct Case {
        const char* what;
        QString test, owner, password;
        bool onlyFirst;
        QString count;
        QString message;
    };
    const QString geo = dir.filePath("Geo.tst");
    const std::vector<Case> cases = {
        {"no test", "", "Ms Rivera", "Secret", false, "", kRequired},
        {"no owner", geo, "", "Secret", false, "", kRequired},
        {"no password", geo, "Ms Rivera", "", false, "", kRequired},
        {"boxes before the file", missing, "Ms Rivera", "", false, "", kRequired},
        {"a missing test", missing, "Ms Rivera", "Secret", false, "",
         "This test could not be opened.\n" + missing},
        {"the file before the owner", missing, "Nobody", "Secret", false, "",
         "This test could not be opened.\n" + missing},
        {"a folder", dir.filePath("Folder.tst"), "Ms Rivera", "Secret", false, "",
         "This test could not be opened.\n" + dir.filePath("Folder.tst")},
        {"blanks fill a box", geo, "   ", "Secret", false, "", kDenied},
        {"a typed trailing blank", geo, "Ms Rivera ", "Secret", false, "", kDenied},
        {"a wrong password", geo, "Ms Rivera", "Secrets", false, "", kDenied},
        {"the owner before the count", geo, "Nobody", "Secret", true, "abc", kDenied},
        {"letter case is ignored", geo, "MS RIVERA", "sECRET", false, "", ""},
        {"count 0", geo, "Ms Rivera", "Secret", true, "0", kInvalid},
        {"count above the questions", geo, "Ms Rivera", "Secret", true, "4", kInvalid},
        {"an empty count", geo, "Ms Rivera", "Secret", true, "", kInvalid},
        {"a count of letters", geo, "Ms Rivera", "Secret", true, "abc", kInvalid},
        {"a negative count", geo, "Ms Rivera", "Secret", true, "-1", kInvalid},
        {"the count is not asked for the entire test", geo, "Ms Rivera", "Secret", false, "abc", ""},
        {"a leading number", geo, "Ms Rivera", "Secret", true, "3x", ""},
    };
    // Each case builds its setup from a default PrintSetup, so the options not set here stay at
    // their defaults.
    for (const Case& c : cases) {
        PrintSetup s;
        s.testPath = c.test;
        s.owner = c.owner;
        s.password = c.password;
        s.onlyFirst = c.onlyFirst;
        s.count = c.count;
        // The case's description labels any mismatch.
        EXPECT_EQ(print(s), c.message) << c.what;
    }
    EXPECT_FALSE(QFile::exists(missing));  // reading never creates a test
}

TEST_F(PrintTestRules, TheCountChoosesTheFirstQuestions) {
    // By the same rule as below, "2.5" asks for 3.5 records, which rounds to the even 4: the
    // header and three questions. " 2" and "3x" show that leading blanks are skipped and trailing
    // text is ignored.
    const std::vector<std::pair<QString, QStringList>> cases = {
        {"1", {"QUESTION #1"}},
        {"3x", {"QUESTION #1", "QUESTION #2", "QUESTION #3"}},
        {" 2", {"QUESTION #1", "QUESTION #2"}},
        {"1.5", {"QUESTION #1"}},  // 2.5 records rounds half to even
        {"2.5", {"QUESTION #1", "QUESTION #2", "QUESTION #3"}},
    };
    for (const auto& [count, expected] : cases) {
        PrintSetup s = setupFor("Geo.tst");
        s.onlyFirst = true;
        s.count = count;
        EXPECT_EQ(headings(job(s)), expected) << count.toStdString();
    }
    // Asking for the first three of a three-question test must print exactly what the entire test
    // prints.
    PrintSetup all = setupFor("Geo.tst");
    PrintSetup three = all;
    three.onlyFirst = true;
    three.count = "3";
    EXPECT_EQ(Describe(job(three).items), Describe(job(all).items));
}

// Turning on both options shows every item the printout can contain. The first five items are the
// title block in Courier 20, and the rest use the default body font, Courier 12.
TEST_F(PrintTestRules, EveryKindPrintsItemByItem) {
    PrintSetup s = setupFor("Geo.tst");
    s.italicAnswers = true;
    s.explanations = true;
    const ui::PrintJob printed = job(s);
    // A print made from the setup boxes asks for one copy.
    EXPECT_EQ(printed.copies, 1);
    // Question headings are padded with 50 blanks so that the underline runs past the number.
    const QString heading50(50, ' ');
    const QStringList expected = {
        // The title block.
        "--- Courier 20 ''",
        "--- Courier 20 '   ' +",
        "B-- Courier 20 'Geo'",
        "B-- Courier 20 '   ' +",
        "B-U Courier 20 '" + kTitleRule + "'",
        // A multiple-choice question: the empty second choice keeps its letter.
        "--- Courier 12 ' '",
        "B-- Courier 12 '    ' +",
        "B-U Courier 12 'QUESTION #1" + heading50 + "'",
        "--- Courier 12 '    Capital of France?'",
        "--- Courier 12 ' '",
        "-I- Courier 12 '       (A) ' +",
        "-I- Courier 12 '    Paris'",
        "--- Courier 12 '       (C) ' +",
        "--- Courier 12 '    Lyon'",
        "--- Courier 12 '       (D) ' +",
        "--- Courier 12 '    Nice'",
        "--- Courier 12 ''",
        "--- Courier 12 '    ' +",
        "BIU Courier 12 'Explanation:'",
        "-I- Courier 12 '    Paris is the capital.'",
        // True/false: TRUE under (A), FALSE under (B); no explanation still has its heading.
        "--- Courier 12 ' '",
        "B-- Courier 12 '    ' +",
        "B-U Courier 12 'QUESTION #2" + heading50 + "'",
        "--- Courier 12 '    The sky is green.'",
        "--- Courier 12 ' '",
        "--- Courier 12 '       (A) ' +",
        "--- Courier 12 '    TRUE'",
        "-I- Courier 12 '       (B) ' +",
        "-I- Courier 12 '    FALSE'",
        "--- Courier 12 ''",
        "--- Courier 12 '    ' +",
        "BIU Courier 12 'Explanation:'",
        "-I- Courier 12 '    '",
        // A typed answer, shown because the italics option is on.
        "--- Courier 12 ' '",
        "B-- Courier 12 '    ' +",
        "B-U Courier 12 'QUESTION #3" + heading50 + "'",
        "--- Courier 12 '    Type the number two.'",
        "--- Courier 12 ' '",
        "-I- Courier 12 '    >> 2'",
        "-I- Courier 12 ' '",
        "--- Courier 12 ''",
        "--- Courier 12 '    ' +",
        "BIU Courier 12 'Explanation:'",
        "-I- Courier 12 '    Two.'",
    };
    // Describe covers bold, italic and underline, the font, the text and whether the line goes on,
    // so any change to the item list shows up here.
    EXPECT_EQ(Describe(printed.items), expected);
}

// With headings off and neither option on, each question prints as a blank line, its text, another
// blank line and its choices.
TEST_F(PrintTestRules, WithoutOptionsOnlyQuestionsAndChoicesPrint) {
    const QStringList expected = {
        "--- Courier 12 ' '",
        "--- Courier 12 '    Capital of France?'",
        "--- Courier 12 ' '",
        "--- Courier 12 '       (A) ' +",
        "--- Courier 12 '    Paris'",
        "--- Courier 12 '       (C) ' +",
        "--- Courier 12 '    Lyon'",
        "--- Courier 12 '       (D) ' +",
        "--- Courier 12 '    Nice'",
    };
    PrintSetup s = setupFor("Geo.tst");
    s.questionHeadings = false;
    const ui::PrintJob printed = job(s);
    // The offset 5 skips the title block, which is printed even with headings off.
    EXPECT_EQ(Describe(printed.items, 5, expected.size()), expected);
    // The typed question ends the job with blank lines only: no answer without italics.
    EXPECT_EQ(Describe(printed.items.mid(printed.items.size() - 2)),
              (QStringList{"--- Courier 12 ' '", "--- Courier 12 ' '"}));
}

TEST_F(PrintTestRules, ChoiceTextStartsInColumnSixteenOnEveryLine) {
    // Longer than one 55-character printed line, so the choice has to wrap.
    const std::string longChoice =
        "A rather long choice that will not fit on one printed line of fifty-five "
        "characters and so goes on";
    // 130 letters with no blank, so the typed answer can only be broken inside the word.
    const std::string longAnswer(130, 'x');
    const std::string longQuestion =
        "Which of the following statements about the water cycle is true when the "
        "weather is warm and the sea is calm, and which is false?";
    WriteTest(path("Long.tst"),
              {{"MULTIPLE", longQuestion, {"Paris", longChoice, "", "", ""}, "Paris", ""},
               {"TYPED", "Type it.", {longAnswer, "", "", "", ""}, longAnswer, ""}},
              false);
    PrintSetup s = setupFor("Long.tst");
    s.italicAnswers = true;
    const QStringList lines = LineTexts(job(s).items);

    EXPECT_TRUE(lines.contains("       (A)     Paris"));
    // WrapText's lines end in CR LF, so the text is converted and split on them, and only the
    // first wrapped line is looked for.
    const QString question = ui::FromFileText(WrapText(longQuestion, 75, 0));
    EXPECT_TRUE(lines.contains(question.split("\r\n").first()));

    const qsizetype first = lines.indexOf(QRegularExpression("^       \\(B\\)     A rather.*"));
    ASSERT_GE(first, 0);
    // Fifteen columns hold "       (B)     ", so the choice text starts at index 15 on the first
    // line and on every following line.
    QString choice = lines[first].mid(15);
    // Following lines of the same choice are recognised by their 15 leading blanks, and each must
    // have text in column 16. Joining them with single blanks must give back the stored choice, so
    // no words are lost at the breaks.
    for (qsizetype i = first + 1; lines[i].startsWith(QString(15, ' ')); ++i) {
        EXPECT_NE(lines[i].at(15), ' ') << lines[i].toStdString();
        choice += ' ' + lines[i].mid(15);
    }
    EXPECT_EQ(choice, QString::fromStdString(longChoice));

    // A typed answer: ">> " after four blanks, further lines after eight.
    const qsizetype typed = lines.indexOf(QRegularExpression("^    >> x+$"));
    ASSERT_GE(typed, 0);
    // The first line is 64 characters: 4 blanks, ">> " and 57 letters, leaving 130 - 57 = 73
    // letters for the lines below.
    EXPECT_EQ(lines[typed].size(), 4 + 60);
    EXPECT_EQ(lines[typed + 1].toStdString(), std::string(8, ' ') + std::string(60, 'x'));
    // After a full line of 60 letters, the remaining 73 - 60 = 13 letters make the third line.
    EXPECT_EQ(lines[typed + 2].toStdString(), std::string(8, ' ') + std::string(130 - 57 - 60, 'x'));
}

// Both choices equal to the answer, (A) and (C), are italic. A typed answer that differs from the
// stored answer prints only blank lines.
TEST_F(PrintTestRules, ItalicsMarkEveryChoiceEqualToTheAnswerAndTheMatchingTypedAnswer) {
    WriteTest(path("Marks.tst"),
              {{"MULTIPLE", "Pick.", {"Same", "Other", "Same", "", ""}, "Same", ""},
               {"TYPED", "Type.", {"blue", "", "", "", ""}, "green", ""}},
              false);
    PrintSetup s = setupFor("Marks.tst");
    s.questionHeadings = false;
    for (const bool italics : {true, false}) {
        s.italicAnswers = italics;
        const QStringList expected = {
            QString(italics ? "-I-" : "---") + " Courier 12 '       (A) ' +",
            QString(italics ? "-I-" : "---") + " Courier 12 '    Same'",
            "--- Courier 12 '       (B) ' +",
            "--- Courier 12 '    Other'",
            QString(italics ? "-I-" : "---") + " Courier 12 '       (C) ' +",
            QString(italics ? "-I-" : "---") + " Courier 12 '    Same'",
            // The typed answer differs from the stored answer: blank lines only.
            "--- Courier 12 ' '",
            "--- Courier 12 '    Type.'",
            "--- Courier 12 ' '",
            "--- Courier 12 ' '",
            "--- Courier 12 ' '",
        };
        // The offset 8 skips the five title items and the first question's blank line, text and
        // second blank line, so the list starts at (A).
        EXPECT_EQ(Describe(job(s).items, 8), expected) << italics;
    }
}

// The italics of a typed answer must stop with it, so the next question's heading and text print
// upright.
TEST_F(PrintTestRules, ItalicsEndWithATypedAnswer) {
    WriteTest(path("Typed.tst"),
              {{"TYPED", "Type two.", {"2", "", "", "", ""}, "2", ""},
               {"TRUE/FALSE", "Next.", {"TRUE", "FALSE", "", "", ""}, "TRUE", ""}},
              false);
    PrintSetup s = setupFor("Typed.tst");
    s.italicAnswers = true;
    const QStringList expected = {
        "-I- Courier 12 '    >> 2'",
        "-I- Courier 12 ' '",
        // The next question's heading and text are not marked as an answer.
        "--- Courier 12 ' '",
        "B-- Courier 12 '    ' +",
        "B-U Courier 12 'QUESTION #2" + QString(50, ' ') + "'",
        "--- Courier 12 '    Next.'",
    };
    // The offset 10 skips the five title items and the first question's blank line, indent,
    // heading, text and blank line.
    EXPECT_EQ(Describe(job(s).items, 10, expected.size()), expected);
}

// An enciphered test must print the same deciphered items as the plain one. The lower-case owner
// shows that the name is still compared without regard to case. Only the title differs, because
// the title comes from the file name.
TEST_F(PrintTestRules, AnEncryptedTestPrintsItsPlainText) {
    WriteTest(path("Secret.tst"), ThreeKinds(), true);
    PrintSetup plain = setupFor("Geo.tst");
    plain.italicAnswers = plain.explanations = true;
    PrintSetup secret = plain;
    secret.testPath = dir.filePath("Secret.tst");
    secret.owner = "ms rivera";
    QStringList expected = Describe(job(plain).items);
    expected[2] = "B-- Courier 20 'Secret'";  // the title is the test's name
    EXPECT_EQ(Describe(job(secret).items), expected);
}

TEST_F(PrintTestRules, AHeaderOnlyTestPrintsItsTitleAlone) {
    // An empty question list writes only the header record.
    WriteTest(path("Blank Test.tst"), {}, false);
    const QStringList expected = {
        "--- Courier 20 ''",
        "--- Courier 20 '   ' +",
        "B-- Courier 20 'Blank Test'",
        "B-- Courier 20 '   ' +",
        "B-U Courier 20 '" + kTitleRule + "'",
    };
    // The title block is printed alone, with the name taken from the file name without ".tst".
    EXPECT_EQ(Describe(job(setupFor("Blank Test.tst")).items), expected);
}

// The expected counts: 3 for Geo.tst, no value for a header-only test, a missing file or a folder,
// and 0 for a file of zero bytes. Asking must not create the missing file.
TEST_F(PrintTestRules, TheCountListOffersTheQuestionNumbers) {
    WriteTest(path("Blank.tst"), {}, false);
    QFile(dir.filePath("Empty.tst")).open(QIODevice::WriteOnly);
    QDir(dir.path()).mkdir("Folder.tst");
    const std::vector<std::pair<QString, std::optional<long>>> cases = {
        {"Geo.tst", 3}, {"Blank.tst", std::nullopt}, {"Empty.tst", 0},
        {"Missing.tst", std::nullopt}, {"Folder.tst", std::nullopt}};
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(OfferedQuestionCount(path(name)), expected) << name.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("Missing.tst")));
}

// An empty name falls back to Courier. A size that is empty, not a number, 0 or 99999 falls back
// to 12, while 10.5 is kept. The title block stays Courier 20 whatever the boxes hold.
TEST_F(PrintTestRules, TheFontBoxesChooseTheBodyFont) {
    struct Case { QString name, size, expectedName; double expectedSize; };
    const std::vector<Case> cases = {
        {"", "", "Courier", 12},        {"Arial", "10", "Arial", 10},
        {"", "10.5", "Courier", 10.5},  {"Times", "abc", "Times", 12},
        {"", "0", "Courier", 12},       {"", "99999", "Courier", 12},
    };
    for (const Case& c : cases) {
        PrintSetup s = setupFor("Geo.tst");
        s.fontName = c.name;
        s.fontSize = c.size;
        const ui::PrintJob printed = job(s);
        for (qsizetype i = 0; i < printed.items.size(); ++i) {
            // Items 0 to 4 are the title block.
            const bool title = i < 5;
            EXPECT_EQ(printed.items[i].fontName, title ? "Courier" : c.expectedName) << i;
            EXPECT_EQ(printed.items[i].fontSize, title ? 20 : c.expectedSize) << i;
        }
    }
}

TEST_F(PrintTestRules, RecordNumbersStopAtTheirSixteenBitLimit) {
    // A sparse file of 40,000 records: the header, then empty questions.
    QFile big(dir.filePath("Big.tst"));
    QFile::copy(dir.filePath("Geo.tst"), big.fileName());
    // Extending the copy of Geo.tst to 40,000 whole records fills the new records with zero bytes,
    // which read as empty questions.
    ASSERT_TRUE(big.resize(40000LL * static_cast<qint64>(kTestRecordSize)));
    // Only 32767 questions are offered, the largest value a 16-bit record number holds, even
    // though 39,999 records follow the header.
    EXPECT_EQ(OfferedQuestionCount(path("Big.tst")), 32767);

    PrintSetup s = setupFor("Big.tst");
    s.onlyFirst = true;
    // One past the limit is refused as an invalid count, while printing the entire test stops at
    // question 32767.
    s.count = "32768";
    EXPECT_EQ(print(s), kInvalid);
    s.onlyFirst = false;
    const QStringList found = headings(job(s));
    ASSERT_EQ(found.size(), 32767);
    EXPECT_EQ(found.back(), "QUESTION #32767");
}

// Leading blanks, a sign and a decimal point are read. Reading stops at the first character that
// cannot continue the number, so "1 2" gives 1, and text with no leading number gives 0.
TEST(LeadingNumber, ReadsTheNumberThatLeadsTheText) {
    const std::vector<std::pair<QString, double>> cases = {
        {"", 0}, {"abc", 0}, {"3x", 3}, {"  12", 12}, {"-4", -4}, {"+7", 7},
        {"2.5", 2.5}, {".5", 0.5}, {"1 2", 1}, {"x3", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(LeadingNumber(text), value) << text.toStdString();
}

}  // namespace
