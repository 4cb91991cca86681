// The question editor: one question at a time, with moves between questions.
#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <string>

#include "open_test.h"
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
    // The editor of `test`: it stores its questions enciphered as the test's
    // EncryptionActive says at each save.
    explicit FrmTestBuild(SharedTest test, QWidget* parent = nullptr);

    // The editor's opening steps: caption, question 1 (or a new True/False question on
    // an empty test).
    void openEditor();
    // The test the editor works on.
    const std::string& testPath() const { return testPath_; }
    const SharedTest& openTest() const { return test_; }
    // The properties view of the same test: closing the editor closes it first.
    void setPropertiesView(QWidget* view);
    // Sets the text boxes' maximum lengths for the test's EncryptionActive (an
    // enciphered value takes 3 characters more than its text). Run after a save of
    // the properties, which may have changed the test's encryption. Text already
    // longer than a shrunk limit is cut to it, so that what is shown is what a save
    // keeps.
    void refreshFieldLimits();
    // Delete Question: asks "Delete question N?" (No is the default) and removes the
    // shown question, the later ones moving up; the test is rewritten whole or not at
    // all. A new question that was never stored is only dropped. Afterwards the
    // question that took its place is shown, else the new last one, else a new
    // question 1.
    void deleteShownQuestion();

signals:
    // The editor closed: the test at `testPath` is no longer edited (its instructions
    // editors go, and another test may be opened).
    void testClosed(const std::string& testPath);

protected:
    // Close (Done or the close box) closes the test: its properties view closes by its
    // own rules first (it may ask to save its settings; Cancel there keeps the editor
    // open too), then testClosed. The shown question is not saved.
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

    // A new question (not stored yet) whose texts are all empty: moving away from it
    // stores nothing. The fixed "TRUE" and "FALSE" of a True/False question are no
    // texts of the author's.
    bool isBlankNewQuestion() const;

    // Question 1 of an empty test: a new True/False question.
    void showFirstNewQuestion();

    long recordCount() const;  // read afresh from the test file
    bool encrypted() const;    // the test's questions are stored enciphered
    void showNumber(int n);
    QuestionValues shownValues() const;

    SharedTest test_;
    std::string testPath_;
    QPointer<QWidget> propertiesView_;
    int shown_ = 1;  // n, shown in the number label: question n lives in record n + 1
    QuestionKind kind_ = QuestionKind::TrueFalse;
    TestRecord record_{};  // the working record

    QLabel* kindLabel_;
    std::array<QPushButton*, 3> kindButtons_{};  // Option1..Option3
    QButtonGroup* kindGroup_;
    QLabel* questionLetter_;
    ui::LimitedTextEdit* questionBox_;
    QLabel* numberLabel_;
    QLabel* choicesLetter_;
    std::array<ui::LimitedTextEdit*, 5> choiceBoxes_{};  // txtChoice1..txtChoice5
    std::array<QPushButton*, 5> markButtons_{};          // Option4..Option8
    QButtonGroup* markGroup_;
    QLabel* explanationLabel_;
    QLabel* explanationLetter_;
    ui::LimitedTextEdit* explanationBox_;
    QPushButton* firstButton_;
    QPushButton* backButton_;
    QLabel* counterLabel_;
    QPushButton* nextButton_;
    QPushButton* lastButton_;
    QPushButton* saveButton_;
    QPushButton* deleteButton_;
    QPushButton* doneButton_;
};

}  // namespace quorvel::builder
