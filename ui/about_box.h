// The About box both programs show: a picture, the product's line and an OK button.
#pragma once

#include <QDialog>
#include <QPixmap>
#include <QSize>
#include <QString>

class QLabel;
class QPushButton;

namespace quorvel::ui {

class PictureBox;

// Caption "About", a fixed size and no system buttons. The picture is `Image1`, the
// product's line `Label1` (centred) and the button `Command1` "&OK", the default
// button, which closes the box. Shown modally or as a child window of a frame.
class AboutBox : public QDialog {
    Q_OBJECT
public:
    // The picture is stretched to `pictureSize`; `framed` draws a sunken frame around it.
    AboutBox(const QPixmap& picture, QSize pictureSize, bool framed, const QString& productLine,
             QWidget* parent = nullptr);

    PictureBox* picture() const { return pictureBox_; }
    QLabel* productLine() const { return productLineLabel_; }
    QPushButton* okButton() const { return okButton_; }

private:
    PictureBox* pictureBox_ = nullptr;
    QLabel* productLineLabel_ = nullptr;
    QPushButton* okButton_ = nullptr;
};

}  // namespace quorvel::ui
