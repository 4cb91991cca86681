// The small verdict window: "CORRECT!" or "INCORRECT!" between two icons.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace quorvel::ui {
class PictureBox;
}

namespace quorvel::presenter {

class FrmCI : public QDialog {
    Q_OBJECT
public:
    explicit FrmCI(QWidget* parent = nullptr);

    // "CORRECT!" with both correct icons shown and the incorrect ones hidden, or
    // "INCORRECT!" with the reverse.
    void showVerdict(bool correct);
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
    QPushButton* command2_;
};

}  // namespace quorvel::presenter
