// What the two feedback windows share: the dark-blue verdict panel with its yellow
// verdict text between two pairs of icons, "&Print Question", "&Ok", centring on
// the test window.
#pragma once

#include <QDialog>
#include <QRect>

class QLabel;
class QPushButton;

namespace quorvel::ui {
class PictureBox;
}

namespace quorvel::presenter {

class FeedbackDialog : public QDialog {
    Q_OBJECT
public:
    // "&Print Question" is disabled when printing is not allowed.
    void setAllowPrint(bool allow);

signals:
    // "&Print Question": print the current question with the answers marked.
    void printRequested();

protected:
    FeedbackDialog(QWidget* parent, const QString& name);

    // The panel `panelName` over `panel`, with the icons `iconInset` pixels inside its
    // left and right edges, and the verdict label "Label1" between them.
    QLabel* addVerdictPanel(const QString& panelName, const QRect& panel, int iconInset,
                            int textGap, double pointSize);
    QPushButton* addPrintButton(const QRect& geometry);  // Command2
    QPushButton* addOkButton(const QRect& geometry);     // Command1, the default button
    // The correct icons shown and the incorrect ones hidden, or the reverse.
    void showIcons(bool correct);

    void showEvent(QShowEvent* event) override;

private:
    ui::PictureBox* correctIcons_[2] = {};    // "imgCorrect(0)", "imgCorrect(1)"
    ui::PictureBox* incorrectIcons_[2] = {};  // "imgIncorrect(0)", "imgIncorrect(1)"
    QPushButton* printButton_ = nullptr;      // "Command2"
};

}  // namespace quorvel::presenter
