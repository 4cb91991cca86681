// The number-of-questions dialog: the taker chooses all, half or a custom number
// of the questions a test holds.
#pragma once

#include "button_dialog.h"

#include "test_run.h"

class QLabel;
class QRadioButton;
class QPushButton;
class QScrollBar;

namespace quorvel::presenter {

class FrmNumOfQ : public ui::ButtonClosedDialog {
    Q_OBJECT
public:
    explicit FrmNumOfQ(QWidget* parent = nullptr);

    // Sets the dialog up for a test with `available` questions: both numbers show
    // `available`, the scroll bar runs from 1 (bottom) to `available` (top) and
    // stands at the top, "All Questions" is selected and the custom number is off.
    void prepare(int available);

    CountChoice choice() const;
    int customValue() const;  // the scroll bar's value

protected:
    // Each showing sets the custom number back to 1.
    void showEvent(QShowEvent* event) override;

private:
    void updateCustomEnabled();

    // The controls, with their object names.
    QLabel* availableLabel_;        // "lblAvailQ": the questions the test holds
    QRadioButton* allOption_;       // "optAll"
    QRadioButton* halfOption_;      // "optHalf"
    QRadioButton* customOption_;    // "optCustom"
    QLabel* customCountLabel_;      // "lblQtoTake": the custom number
    QScrollBar* customCountBar_;    // "scrQtoTake": sets the custom number
    QPushButton* okButton_;         // "Command1"
};

}  // namespace quorvel::presenter
