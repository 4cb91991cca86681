// The test window: runs one test from the intro screen to the score report.
#pragma once

#include <QDialog>

#include <array>
#include <optional>
#include <functional>

#include "open_test.h"
#include "test_run.h"

class QButtonGroup;
class QFrame;
class QDateTime;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::ui {
class Ticker;
}

namespace quorvel::presenter {

class FrmTakeTest : public QDialog {
    Q_OBJECT
public:
    // The window of one run of `test`; its buttons follow the test's settings.
    FrmTakeTest(OpenTest test, bool playSounds, QWidget* parent = nullptr);
    ~FrmTakeTest() override;

    const OpenTest& openTest() const { return test_; }
    const TestRun& run() const { return run_; }

public slots:
    void setPlaySounds(bool on);  // read at each sound
    void zeroElapsedSeconds();    // the time limit counts on from 0
    void startRun();       // the start of a run (once per window)
    void nextStep();       // "&Next"
    void exitTest();       // "E&xit Test"
    void printQuestion(bool markAnswers);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;  // Escape acts as the close box
    void keyPressEvent(QKeyEvent* event) override;
    void setVisible(bool visible) override;

private:
    void buildControls();
    void showNextQuestion();
    void resetQuestionView();
    void updateScore();
    void onTick();
    void timeUp();
    void finishTest();
    // Appends the attempt's answers to the taker's answers file.
    void recordAnswers(const QDateTime& finished);
    void endRun();                   // closes the window; Running off
    void failRead();                 // the test file could not be read
    bool readRecord(long record);    // into record_
    int selectedAnswer() const;      // 0..4, or -1
    void selectAnswer(int index);    // -1 selects none
    void setChoiceText(int index, const QString& text);
    void playSound(const char* name);
    // Runs a modal window of the run; a time-out meanwhile is acted on afterwards.
    void whileModal(const std::function<void()>& show);
    bool settleTimeUp();             // true when a pending time-out ended the run
    void hideForScreens(bool hidden);

    const OpenTest test_;
    TestRecord record_;              // receives every record read from the test file
    bool playSounds_;
    TestRun run_;
    bool started_ = false;
    bool closing_ = false;
    bool hiddenForScreens_ = false;
    bool timeUpPending_ = false;
    int modalDepth_ = 0;

    // The controls, with their object names.
    QLabel* counterLabel_;                 // "Label1": " 3 of  12"
    QLabel* elapsedLabel_;                 // "lblElapsedTime"
    QLabel* questionMark_;                 // "Label4": the "Q"
    QLabel* questionBox_;                  // "Label3": the white box behind the question
    QLabel* questionLabel_;                // "lblQuestion"
    QLabel* answerMark_;                   // "Label5": the "A"
    QFrame* answersFrame_;                 // "Shape2"
    std::array<QPushButton*, 5> answerButtons_{};  // "answerA" .. "answerE"
    std::array<QLabel*, 5> choiceLabels_{};        // "labelA" .. "labelE"
    // How the question on screen was laid out: its kind as displayed (none: no
    // choices shown), and the stored choice at each position.
    std::optional<QuestionKind> displayedKind_;
    std::array<int, 5> shownChoices_{};
    QButtonGroup* answerGroup_;
    QLineEdit* answerEdit_;                // "txtANswer": the typed answer
    QPushButton* nextButton_;              // "Command1"
    QPushButton* printButton_;             // "Command3"
    QPushButton* exitButton_;              // "Command2"
    QLabel* scoreLabel_;                   // "lblScore"
    QFrame* scoreFrame_;                   // "Shape1"
    QLabel* scoreBar_;                     // "scoreBar", inside the frame
    ui::Ticker* clockTimer_;               // "Timer1": one tick a second while the clock runs
};

}  // namespace quorvel::presenter
