// The large feedback window: the verdict, the explanation, the correct answer and
// the number of correct answers so far, each shown as the test's feedback code asks.
#pragma once

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QPushButton;

namespace quorvel::ui {
class PictureBox;
}

namespace quorvel::presenter {

struct BigFeedback {
    QString heading;             // " CORRECT ANSWER" / " INCORRECT ANSWER"; empty: none
    bool correct = false;        // which icons are shown
    QString countLine;           // "# CORRECT:  3"; empty: none
    bool showExplanation = false;
    QString explanation;
    bool showCorrectAnswer = false;
    QString correctAnswer;
};

class FrmBig : public QDialog {
    Q_OBJECT
public:
    explicit FrmBig(QWidget* parent = nullptr);

    // Empties the heading and the count line, hides both frames, sets the icons, then
    // shows what `feedback` asks for.
    void fill(const BigFeedback& feedback);
    // "&Print Question" is disabled when printing is not allowed.
    void setAllowPrint(bool allow);

signals:
    // "&Print Question": print the current question with the answers marked.
    void printRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* label1_;
    ui::PictureBox* imgCorrect_[2];
    ui::PictureBox* imgIncorrect_[2];
    QGroupBox* frame1_;
    QLabel* label2_;
    QGroupBox* frame2_;
    QLabel* label3_;
    QLabel* label4_;
    QPushButton* command2_;
};

}  // namespace quorvel::presenter
