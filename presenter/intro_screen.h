// The intro screen, the window "Form2": the test's name, its owner and its logo.
#pragma once

#include "button_dialog.h"
#include <QString>

class QLabel;

namespace quorvel::ui {
class PictureBox;
}

namespace quorvel::presenter {

class IntroScreen : public ui::ButtonClosedDialog {
    Q_OBJECT
public:
    explicit IntroScreen(QWidget* parent = nullptr);

    // Shows `testName` and `ownerLine`, and the best logo found in `testsFolder`:
    // the test's own "<testName>.bmp", else "default.bmp", else the stock picture.
    // A logo that cannot be loaded is passed over.
    void fill(const QString& testName, const QString& ownerLine, const QString& testsFolder);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void loadLogo(const QString& folder, const QString& fileName);

    // The controls, with their object names.
    QLabel* testNameLabel_;  // "Label1"
    QLabel* ownerLabel_;     // "Label2": under "Created by:"
    ui::PictureBox* logo_;   // "Image1"
};

}  // namespace quorvel::presenter
