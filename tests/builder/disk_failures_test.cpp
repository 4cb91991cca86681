// The builder's saves when the disk fails: every file call that a save through the real
// windows makes is made to fail in turn (an error, a short write), and afterwards the
// test holds its old bytes or the change whole, the window keeps what was typed, the
// message names the cause, and one more save gives a correct test.
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "controls.h"
#include "fault_plan.h"
#include "field_cipher.h"
#include "frm_properties.h"
#include "frm_test_build.h"
#include "question.h"
#include "question_editor.h"
#include "test_contents.h"
#include "test_doubles.h"
#include "test_properties.h"
#include "test_record.h"
#include "text_conversion.h"
#include "work_folder.h"

using namespace quorvel;
using namespace quorvel::builder;
using quorvel::testing::EveryFault;
using quorvel::testing::Fault;
using quorvel::testing::FaultPlan;
using quorvel::testing::RecordCalls;

namespace {

const char* const kQuestions[] = {"First question?", "Second question?", "Third question?"};

std::string Bytes(const std::string& path) {
    QFile f(ui::FromPath(path));
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll().toStdString();
}

// Puts the bytes back without the core, so that no call of the plan is spent on it.
void PutBytes(const std::string& path, const std::string& bytes) {
    QFile f(ui::FromPath(path));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

class DiskFailuresTest : public BuilderWorkFolderTest {
protected:
    void SetUp() override {
        BuilderWorkFolderTest::SetUp();
        path = ui::ToPath(dir.filePath("Chemistry.tst"));
        test->Path = path;
        // A test whose properties were saved once, with three multiple-choice questions.
        std::vector<QuestionValues> questions;
        for (const char* text : kQuestions) {
            QuestionValues q;
            q.kind = QuestionKind::MultipleChoice;
            q.question = text;
            q.choices = {"yes", "no", "", "", ""};
            q.correct = 1;
            questions.push_back(q);
        }
        ASSERT_TRUE(WriteWholeTestFile(path, NewTestRecords(questions, "Dr Lee", "flask", false, path), true));
        original = Bytes(path);
    }
    void TearDown() override {
        editor.reset();
        properties.reset();
        BuilderWorkFolderTest::TearDown();
    }

    // The editor on question 2, its text changed but not saved.
    void openEditorOnSecond() {
        editor = std::make_unique<FrmTestBuild>(test);
        editor->openEditor();
        editor->findChild<QPushButton*>("Command1")->click();
        editor->findChild<ui::LimitedTextEdit*>("txtQuestion")->setPlainText("Edited second?");
    }
    void openProperties() {
        properties = std::make_unique<FrmProperties>(test);
        properties->LoadProperties();
    }
    QString shownQuestion() const { return editor->findChild<ui::LimitedTextEdit*>("txtQuestion")->toPlainText(); }
    TestContents contents() const {
        TestContents c;
        EXPECT_TRUE(ReadTestContents(path, &c));
        return c;
    }
    // The test reads back whole: the questions as expected, under whatever encryption
    // its header states, and nothing else of the file damaged.
    void expectQuestions(const std::vector<std::string>& expected) const {
        const TestContents c = contents();
        ASSERT_EQ(c.questions.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(c.questions[i].question, expected[i]) << i;
            EXPECT_EQ(c.questions[i].choices[1], "no") << i;
            EXPECT_EQ(c.questions[i].correct, 1) << i;
        }
        IoStatus status;
        EXPECT_TRUE(CheckTest(path, &status).empty());
    }

    ui::TestServices services;
    std::string path;
    std::string original;
    SharedTest test = std::make_shared<OpenTest>();  // shared by the editor and the properties view
    std::unique_ptr<FrmTestBuild> editor;
    std::unique_ptr<FrmProperties> properties;
};

TEST_F(DiskFailuresTest, AQuestionSaveThatFailsAtAnyCallLeavesTheRecordOrSaysWhichToSaveAgain) {
    openEditorOnSecond();
    const auto calls = RecordCalls([&] { editor->findChild<QPushButton*>("Command4")->click(); });
    const std::string saved = Bytes(path);
    ASSERT_NE(saved, original);
    ASSERT_FALSE(calls.empty());

    for (const Fault& fault : EveryFault(calls)) {
        SCOPED_TRACE(fault.Describe());
        PutBytes(path, original);
        openEditorOnSecond();  // Next has stored question 1 again
        const std::string before = Bytes(path);
        services.dialogs.shown.clear();
        {
            FaultPlan plan(fault);
            editor->findChild<QPushButton*>("Command4")->click();
        }
        const QStringList messages = services.dialogs.messages();
        const std::string after = Bytes(path);
        if (messages.isEmpty()) {
            EXPECT_EQ(after, saved);  // the fault did not keep the save from its end
        } else {
            ASSERT_EQ(messages.size(), 1);
            if (after != before) {
                EXPECT_TRUE(messages[0].contains("Save question 2 again")) << messages[0].toStdString();
            } else {
                EXPECT_TRUE(messages[0] == QString::fromLatin1(kWriteDeniedMessage) ||
                            messages[0].endsWith("The test is as it was."))
                    << messages[0].toStdString();
            }
        }
        EXPECT_EQ(shownQuestion(), "Edited second?");  // nothing typed is lost

        editor->findChild<QPushButton*>("Command4")->click();
        EXPECT_EQ(Bytes(path), saved);
    }
}

TEST_F(DiskFailuresTest, MessagesNameTheCauseOfAFailedQuestionSave) {
    struct Case {
        int error;
        const char* message;
    };
    const Case cases[] = {
        {ENOSPC, "The disk is full.\nThe test is as it was."},
        {EIO, "The disk reported an error.\nThe test is as it was."},
        {EACCES, kWriteDeniedMessage},
        {EROFS, kWriteDeniedMessage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        PutBytes(path, original);
        openEditorOnSecond();
        services.dialogs.shown.clear();
        {
            FaultPlan plan;
            plan.Fail(quorvel::testing::Call::Pwrite, 1, c.error);
            editor->findChild<QPushButton*>("Command4")->click();
            EXPECT_TRUE(plan.fired());
        }
        EXPECT_EQ(services.dialogs.messages(), QStringList{QString::fromLatin1(c.message)});
        EXPECT_EQ(Bytes(path), original);
    }
}

// A write that fails part way and cannot be undone either: the message says which
// question to save again, the text stays, and the next save mends the record.
TEST_F(DiskFailuresTest, ARecordThatCannotBePutBackIsNamedAndTheNextSaveMendsIt) {
    openEditorOnSecond();
    const std::string before = Bytes(path);
    {
        FaultPlan plan;
        plan.ShortWrite(quorvel::testing::Call::Pwrite, 1, EIO);
        for (int n = 2; n <= 6; ++n) plan.Fail(quorvel::testing::Call::Pwrite, n, EIO);
        editor->findChild<QPushButton*>("Command4")->click();
    }
    EXPECT_EQ(services.dialogs.messages(),
              QStringList{"The disk reported an error.\nSave question 2 again before the test is used."});
    EXPECT_NE(Bytes(path), before);  // half new, half old
    EXPECT_EQ(shownQuestion(), "Edited second?");
    editor->findChild<QPushButton*>("Command4")->click();
    expectQuestions({kQuestions[0], "Edited second?", kQuestions[2]});
}

TEST_F(DiskFailuresTest, ADeleteThatFailsAtAnyCallLeavesTheTestOrIsDoneWhole) {
    const auto deleteShown = [&] {
        services.dialogs.yesNoAnswers = {true};
        editor->findChild<QPushButton*>("cmdDelete")->click();
    };
    openEditorOnSecond();
    const auto calls = RecordCalls(deleteShown);
    ASSERT_FALSE(calls.empty());
    for (const Fault& fault : EveryFault(calls)) {
        SCOPED_TRACE(fault.Describe());
        PutBytes(path, original);
        openEditorOnSecond();
        const std::string before = Bytes(path);
        services.dialogs.shown.clear();
        {
            FaultPlan plan(fault);
            deleteShown();
        }
        const std::string after = Bytes(path);
        if (after == before) {
            EXPECT_EQ(services.dialogs.messages().size(), 1);
            EXPECT_EQ(shownQuestion(), "Edited second?");
            deleteShown();  // once more, with a sound disk
        }
        expectQuestions({kQuestions[0], kQuestions[2]});
        // No hidden new file stays behind in the folder.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).filter(".Chemistry").size(), 0);
    }
}

TEST_F(DiskFailuresTest, ASettingsSaveThatFailsAtAnyCallLeavesTheHeaderOrSaysToSaveItAgain) {
    openProperties();
    properties->findChild<QCheckBox*>("chkTimeLimit")->click();
    const auto calls = RecordCalls([&] { properties->SaveProperties(); });
    const std::string saved = Bytes(path);
    ASSERT_NE(saved, original);

    for (const Fault& fault : EveryFault(calls)) {
        SCOPED_TRACE(fault.Describe());
        PutBytes(path, original);
        openProperties();
        properties->findChild<QCheckBox*>("chkTimeLimit")->click();
        services.dialogs.shown.clear();
        bool ok = false;
        {
            FaultPlan plan(fault);
            ok = properties->SaveProperties();
        }
        const QStringList messages = services.dialogs.messages();
        const std::string after = Bytes(path);
        if (ok) {
            EXPECT_EQ(after, saved);
        } else {
            ASSERT_EQ(messages.size(), 1);
            if (after != original) {
                EXPECT_TRUE(messages[0].contains("Save the settings again")) << messages[0].toStdString();
            }
        }
        EXPECT_TRUE(properties->findChild<QCheckBox*>("chkTimeLimit")->isChecked());
        EXPECT_TRUE(properties->SaveProperties());
        EXPECT_EQ(Bytes(path), saved);
    }
}

// Whatever a failed change of encryption leaves, the questions saved after it are
// stored as the test's header says: the test never mixes plain and enciphered records.
TEST_F(DiskFailuresTest, AFailedChangeOfEncryptionNeverLetsTheNextSaveMixTheRecords) {
    for (bool encrypt : {true, false}) {
        SCOPED_TRACE(encrypt ? "encrypting" : "decrypting");
        ASSERT_EQ(contents().encrypted, !encrypt);  // the encrypting round ends encrypted
        const std::string start = Bytes(path);
        openProperties();
        properties->findChild<QCheckBox*>("chkEncrypt")->click();
        const auto calls = RecordCalls([&] { properties->SaveProperties(); });
        ASSERT_FALSE(calls.empty());
        ASSERT_EQ(contents().encrypted, encrypt);

        for (const Fault& fault : EveryFault(calls)) {
            SCOPED_TRACE(fault.Describe());
            PutBytes(path, start);
            openProperties();
            properties->findChild<QCheckBox*>("chkEncrypt")->click();
            openEditorOnSecond();  // Next has stored question 1 again
            const std::string before = Bytes(path);
            services.dialogs.shown.clear();
            bool ok = false;
            {
                FaultPlan plan(fault);
                ok = properties->SaveProperties();
            }
            const bool nowEncrypted = contents().encrypted;
            if (ok) {
                EXPECT_EQ(nowEncrypted, encrypt);
            } else {
                EXPECT_EQ(Bytes(path), before);
            }
            EXPECT_EQ(test->EncryptionActive, nowEncrypted);

            // One more save, of a question: it is stored as the header says.
            editor->findChild<QPushButton*>("Command4")->click();
            expectQuestions({kQuestions[0], "Edited second?", kQuestions[2]});
        }
        PutBytes(path, start);
        openProperties();
        properties->findChild<QCheckBox*>("chkEncrypt")->click();
        ASSERT_TRUE(properties->SaveProperties());
        EXPECT_EQ(contents().encrypted, encrypt);
    }
}

}  // namespace
