// The small verdict window "frmCI": "CORRECT!" or "INCORRECT!" between two icons.
#pragma once

#include "feedback_dialog.h"

namespace quorvel::presenter {

class VerdictDialog : public FeedbackDialog {
    Q_OBJECT
public:
    explicit VerdictDialog(QWidget* parent = nullptr);

    // "CORRECT!" with both correct icons shown and the incorrect ones hidden, or
    // "INCORRECT!" with the reverse.
    void showVerdict(bool correct);

private:
    QLabel* verdictLabel_;  // "Label1"
};

}  // namespace quorvel::presenter
