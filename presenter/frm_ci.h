// The small verdict window: "CORRECT!" or "INCORRECT!" between two icons.
#pragma once

#include "feedback_dialog.h"

namespace quorvel::presenter {

class FrmCI : public FeedbackDialog {
    Q_OBJECT
public:
    explicit FrmCI(QWidget* parent = nullptr);

    // "CORRECT!" with both correct icons shown and the incorrect ones hidden, or
    // "INCORRECT!" with the reverse.
    void showVerdict(bool correct);

private:
    QLabel* label1_;
};

}  // namespace quorvel::presenter
