// The question editor: one question at a time, with moves between questions.
#pragma once

#include <QWidget>

#include <array>

#include "question_editor.h"
#include "test_record.h"

class QButtonGroup;
class QLabel;
class QPushButton;

namespace quorvel::ui {
class LimitedTextEdit;
}

namespace quorvel::builder {

class FrmTestBuild : public QWidget {
    Q_OBJECT
public:
    explicit FrmTestBuild(QWidget* parent = nullptr);

    // The editor's opening steps on CurrentTestPath: caption, question 1 (or a new
    // True/False question on an empty test), the main window's Open and New disabled.
    void openEditor();
    // Sets the text boxes' maximum lengths for the current EncryptionActive (an
    // enciphered value takes 3 characters more than its text). The properties view
    // calls it after a save that may have changed the test's encryption. Text already
    // longer than a shrunk limit is cut to it, so that what is shown is what a save
    // keeps.
    void refreshFieldLimits();

protected:
    // Close (Done or the close box): the main window's Open and New come back and
    // the properties view closes unsaved. The shown question is not saved.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void buildChoiceRows();
    void buildMoveButtons();

    // The operations of the editor. A save that fails shows the write message and
    // returns false; the move that asked for it then does not happen.
    bool saveQuestion(long record);
    void loadQuestion(long record);
    void resetChoices();
    void clearQuestion();
    void clearHighlights();
    void updateCounter();
    void applyKind(QuestionKind kind);
    void applyTrueFalse();
    void applyTyped();
    void applyMultipleChoice();
    void markCorrect(int choice);  // 0..4

    // The events.
    void kindClicked(int id);
    void nextQuestion();
    void lastQuestion();
    void saveShown();
    // Saves the shown question and shows n + 1 with an empty layout (Next, Last);
    // false when the save failed.
    bool saveAndAdvance();
    // Saves the shown question and loads `record` (Back, First); nothing on question 1.
    void returnTo(long record);

    long recordCount() const;  // read afresh from the test file
    void showNumber(int n);
    QuestionValues shownValues() const;

    int shown_ = 1;  // n, shown in lblQuestionNumber: question n lives in record n + 1
    QuestionKind kind_ = QuestionKind::TrueFalse;
    TestRecord record_{};  // the working record

    QLabel* Label1;
    std::array<QPushButton*, 3> kindButtons_{};  // Option1..Option3
    QButtonGroup* kindGroup_;
    QLabel* Label3;
    ui::LimitedTextEdit* txtQuestion;
    QLabel* lblQuestionNumber;
    QLabel* Label2_0;
    std::array<ui::LimitedTextEdit*, 5> choices_{};  // txtChoice1..txtChoice5
    std::array<QPushButton*, 5> marks_{};            // Option4..Option8
    QButtonGroup* markGroup_;
    QLabel* Label9;
    QLabel* Label2_1;
    ui::LimitedTextEdit* txtExplain;
    QPushButton* Command7;
    QPushButton* Command3;
    QLabel* Label11;
    QPushButton* Command1;
    QPushButton* Command8;
    QPushButton* Command4;
    QPushButton* Command2;
};

}  // namespace quorvel::builder
