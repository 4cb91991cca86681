/*
 * Builds the About dialog as one vertical layout holding the picture, a centred line of text and
 * the OK button. When framed, the picture becomes a child of a PictureFrame that takes the whole
 * given size, and the picture is shrunk to fit inside it. Otherwise the picture itself takes the
 * size.
 */
#include "about_box.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls.h"

namespace quorvel::ui {
namespace {

// A box around a picture: a 2-pixel outline with two grey lines inside its top and
// left edges, so the picture looks set into the window.
class PictureFrame : public QWidget {
public:
    // The frame owns the first 3 pixels inside each edge: the 2-pixel outline covers pixels 0 and
    // 1 and the grey lines sit on pixel 2, so a picture placed 3 pixels in overlaps neither.
    static constexpr int kInset = 3;
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = rect();
        p.setPen(QPen(palette().color(QPalette::Shadow), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(1, 1, -1, -1));
        p.setPen(QPen(QColor(128, 128, 128), 1));
        p.drawLine(r.left() + 2, r.top() + 2, r.right() - 2, r.top() + 2);
        p.drawLine(r.left() + 2, r.top() + 2, r.left() + 2, r.bottom() - 2);
    }
};

}  // namespace

// CustomizeWindowHint together with only the title hint asks for a caption with no close, minimise
// or maximise buttons, which leaves OK as the way to close the box.
AboutBox::AboutBox(const QPixmap& picture, QSize pictureSize, bool framed,
                   const QString& productLine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmAbout");
    setWindowTitle("About");

    pictureBox_ = new PictureBox;
    pictureBox_->setObjectName("Image1");
    pictureBox_->setPicture(picture);
    pictureBox_->setAccessibleName("Quorvel artwork");
    QWidget* pictureHolder = pictureBox_;
    if (framed) {
        auto* frame = new PictureFrame;
        frame->setObjectName("Frame1");
        frame->setFixedSize(pictureSize);
        pictureBox_->setParent(frame);
        const int inset = PictureFrame::kInset;
        // The picture fills what the frame leaves: for a 241 x 225 size it becomes 235 x 219,
        // placed at (3, 3).
        pictureBox_->setGeometry(inset, inset, pictureSize.width() - 2 * inset,
                                 pictureSize.height() - 2 * inset);
        pictureHolder = frame;
    } else {
        pictureBox_->setFixedSize(pictureSize);
    }

    productLineLabel_ = new QLabel(productLine);
    productLineLabel_->setObjectName("Label1");
    productLineLabel_->setAlignment(Qt::AlignCenter);

    okButton_ = new QPushButton("&OK");
    okButton_->setObjectName("Command1");
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pictureHolder, 0, Qt::AlignHCenter);
    layout->addWidget(productLineLabel_);
    layout->addWidget(okButton_, 0, Qt::AlignHCenter);
}

}  // namespace quorvel::ui
