// A test written in the builder, from "Create a New Test" to the last question and
// the saved properties, then taken in the presenter to its score report and log.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "controls.h"
#include "field_cipher.h"
#include "frm_main.h"
#include "frm_take_test.h"
#include "mdi_form1.h"
#include "score_log.h"
#include "test_doubles.h"
#include "test_record.h"
#include "text_conversion.h"

using namespace quorvel;

namespace {

// findChild searches the whole subtree by object name. A miss records a non-fatal failure naming
// the control and returns null, so callers can ASSERT on the result.
template <typename T = QWidget>
T* Child(QObject* parent, const QString& name) {
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << "no control " << name.toStdString();
    return child;
}

// Focus comes first, so the keys go through the box's own key handling, as typing would.
void Type(QWidget* box, const QString& text) {
    box->setFocus();
    QTest::keyClicks(box, text);
}

// QAbstractButton::click does nothing on a disabled button, so the check turns that case into a
// failure instead of a silent skip.
void Click(QObject* parent, const QString& name) {
    auto* button = Child<QAbstractButton>(parent, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    button->click();
}

class AuthorToTakerTest : public ::testing::Test {
protected:
    // The working folder moves to the temporary folder, so the relative "Tests/" files are created
    // and read there. TearDown restores the previous folder.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        previousCwd = QDir::currentPath();
        QDir::setCurrent(dir.path());
    }
    void TearDown() override { QDir::setCurrent(previousCwd); }

    QTemporaryDir dir;
    QString previousCwd;
    // Gives the tests access to the shown dialogs' messages and lets them script the modal
    // dialogs.
    ui::TestServices services;
};

TEST_F(AuthorToTakerTest, AnEncryptedTestWrittenInTheBuilderIsTakenToItsReport) {
    // ---- The teacher ----
    {
        // The block ends before the file is read, so the builder frame is destroyed first.
        builder::MDIForm1 frame;
        frame.show();
        frame.findChild<QAction*>("mnuNew")->trigger();
        QWidget* newTest = Child(&frame, "frmNewTest");
        ASSERT_NE(newTest, nullptr);
        Type(Child(newTest, "Text1"), "Planets");
        Type(Child(newTest, "Text2"), "Ms Rivera");
        Type(Child(newTest, "Text3"), "orbit");
        Click(newTest, "Command1");
        // Any message box shown while creating the test would appear here and fail the check.
        ASSERT_TRUE(services.dialogs.messages().isEmpty()) << services.dialogs.messages().join("|").toStdString();

        QWidget* editor = Child(&frame, "frmTestBuild");
        QWidget* properties = Child(&frame, "frmProperties");
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(properties, nullptr);

        // Question 1: True/False, FALSE is right.
        Type(Child(editor, "txtQuestion"), "The Sun is a planet.");
        Click(editor, "Option5");
        Type(Child(editor, "txtExplain"), "The Sun is a star.");
        Click(editor, "Command1");  // Next >
        // Question 2: multiple choice, the second choice is right.
        Type(Child(editor, "txtQuestion"), "Which planet is largest?");
        Type(Child(editor, "txtChoice1"), "Mars");
        Type(Child(editor, "txtChoice2"), "Jupiter");
        Type(Child(editor, "txtChoice3"), "Venus");
        Click(editor, "Option5");
        Type(Child(editor, "txtExplain"), "Jupiter is a gas giant.");
        Click(editor, "Command1");
        // Question 3: typed.
        Click(editor, "Option2");
        Type(Child(editor, "txtQuestion"), "Which planet do we live on?");
        Type(Child(editor, "txtChoice1"), "Earth");
        Click(editor, "Command4");  // Save
        // The editor label counts three saved questions.
        EXPECT_EQ(Child<QLabel>(editor, "Label11")->text(), "3 of 3");

        // Properties: stored order, encrypted, then saved.
        Click(properties, "chkDontShuffle");
        Click(properties, "chkEncrypt");
        Click(properties, "Command1");
        EXPECT_TRUE(services.dialogs.messages().isEmpty()) << services.dialogs.messages().join("|").toStdString();
        Click(editor, "Command2");  // Done
        // Done closes both windows and enables New again.
        EXPECT_EQ(frame.questionEditor(), nullptr);
        EXPECT_EQ(frame.propertiesView(), nullptr);
        EXPECT_TRUE(frame.findChild<QAction*>("mnuNew")->isEnabled());
    }
    const QString testPath = dir.filePath("Tests/Planets.tst");
    QFile file(testPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Four records of 2514 bytes: the header plus three questions.
    EXPECT_EQ(bytes.size(), 4 * 2514);
    // Encryption was chosen, so neither the plain choice text nor the owner name appears in the
    // bytes.
    EXPECT_FALSE(bytes.contains("Jupiter"));  // enciphered
    EXPECT_FALSE(bytes.contains("Rivera"));

    // ---- The student ----
    QStringList reports;
    // always handlers run on every showing of the named dialog. Here they confirm each dialog with
    // its Command1 button.
    services.modals.always["Form2"] = [](QDialog* d) { d->findChild<QPushButton*>("Command1")->click(); };
    services.modals.always["frmCI"] = [](QDialog* d) { d->findChild<QPushButton*>("Command1")->click(); };
    services.modals.always["frmBig"] = [](QDialog* d) { d->findChild<QPushButton*>("Command1")->click(); };
    services.modals.always["frmNumOfQ"] = [](QDialog* d) {
        d->findChild<QAbstractButton*>("optAll")->click();
        d->findChild<QPushButton*>("Command1")->click();
    };
    // The score dialog's text is kept before it is closed.
    services.modals.always["frmScore"] = [&](QDialog* d) {
        reports << d->findChild<QLabel*>("barMyScore")->text();
        d->findChild<QPushButton*>("Command1")->click();
    };
    QStringList questions;
    // Runs once, when the take-test dialog shows. It answers the three questions in the order they
    // were written.
    services.modals.handlers["frmTakeTest"].push_back([&](QDialog* d) {
        auto* w = static_cast<presenter::FrmTakeTest*>(d);
        w->startRun();
        auto answerWith = [&](const QString& label) {
            for (char p : std::string("ABCDE")) {
                auto* text = w->findChild<QLabel*>(QString("label") + p);
                // Only a visible label whose text matches the answer is clicked.
                if (text && text->isVisible() && text->text() == label) QTest::mouseClick(text, Qt::LeftButton);
            }
        };
        questions << w->findChild<QLabel*>("lblQuestion")->text();
        answerWith("FALSE");
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        questions << w->findChild<QLabel*>("lblQuestion")->text();
        answerWith("Jupiter");
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
        questions << w->findChild<QLabel*>("lblQuestion")->text();
        // The answer is typed in lower case while the stored answer is "Earth", and the report
        // still expects 100%.
        QTest::keyClicks(w->findChild<QLineEdit*>("txtANswer"), "earth");
        QTest::mouseClick(w->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    });
    presenter::FrmMain taker;
    auto* list = taker.findChild<ui::FileListBox*>("File4");
    // The list must show the saved test exactly once.
    auto items = list->findItems("Planets.tst", Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    list->setCurrentItem(items.first());
    taker.findChild<QLineEdit*>("txtName")->setText("Ana");
    // Starts the test for "Ana". The scripted dialogs above then run in turn.
    taker.findChild<QPushButton*>("Command9")->click();

    // chkDontShuffle was set, so the questions come in the order they were written.
    EXPECT_EQ(questions, (QStringList{"The Sun is a planet.", "Which planet is largest?",
                                      "Which planet do we live on?"}));
    EXPECT_EQ(reports, QStringList{"Your Score =  100%     (PASS)    "});
    std::vector<ScoreLogRecord> log;
    // The log is named after the student and lies in the Tests folder.
    ASSERT_TRUE(ReadScoreLog(ui::ToPath(dir.filePath("Tests/Ana.log")), &log).ok);
    ASSERT_EQ(log.size(), 1u);
    // The name and score are fixed-width char arrays of 50 and 6 bytes, trimmed before comparing.
    EXPECT_EQ(TrimRight(std::string(log[0].LogTestName, 50)), "Planets");
    EXPECT_EQ(TrimRight(std::string(log[0].LogScore, 6)), "100");
    EXPECT_EQ(log[0].LogQuestions, 3);
}

}  // namespace
