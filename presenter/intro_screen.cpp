/*
 * Builds the frameless "Form2" intro dialog: the test's name, a "Created by:" line with the owner,
 * a logo, a grooved strip and a "Start Test" button that accepts the dialog. Every position and
 * size is given in twips and turned into pixels by Px. The constructor shows the stock logo, and
 * fill then tries "default.bmp" and the test's own bitmap in that order, so the later successful
 * load is the one left on screen. showEvent centres the window on its owner.
 */
#include "intro_screen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "artwork.h"
#include "controls.h"
#include "paths.h"
#include "text_conversion.h"
#include "twips.h"
#include "window_decoration.h"
#include "window_placement.h"

namespace quorvel::presenter {

namespace {

const QColor kDarkBlue(0, 0, 128);

// Makes a centred, word-wrapped, plain-text, bold dark-blue label; a pointSize of 0 or less keeps
// the label's default size, as "Created by:" does.
QLabel* BlueLabel(const QString& name, const QString& text, double pointSize, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    if (pointSize > 0) font.setPointSizeF(pointSize);
    font.setBold(true);
    label->setFont(font);
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, kDarkBlue);
    label->setPalette(p);
    return label;
}

// A 1-pixel line from (x1, y1) to (x2, y2) twips, horizontal or vertical.
QFrame* Line(const QString& name, int x1, int y1, int x2, int y2, const QColor& colour,
             QWidget* parent) {
    using ui::Px;
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    // The direction comes only from y1 == y2; a vertical line ignores x2, and a horizontal one
    // ignores y2.
    const bool horizontal = y1 == y2;
    line->setFrameShape(horizontal ? QFrame::HLine : QFrame::VLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    // Each end is converted on its own, so a line ends at Px of its end coordinate, as do controls
    // placed there.
    if (horizontal)
        line->setGeometry(Px(x1), Px(y1), Px(x2) - Px(x1), 1);
    else
        line->setGeometry(Px(x1), Px(y1), 1, Px(y2) - Px(y1));
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, colour);
    line->setPalette(p);
    // Lets clicks through to whatever lies under the line.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

}  // namespace

IntroScreen::IntroScreen(QWidget* parent) : ui::ButtonClosedDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    using ui::Px;
    // In twips: the strip starts 3840 down, and 5160 across is where the vertical pair divides off
    // the button area.
    constexpr int kWidth = 7215, kHeight = 5175, kStripTop = 3840, kButtonArea = 5160;
    setObjectName("Form2");
    setWindowTitle("Quorvel Dovetto");
    ui::SetTiledBackground(this, ui::TextureTile());
    setFixedSize(Px(kWidth), Px(kHeight));

    // The border is recoloured dark blue here and raised last, so it is drawn above the labels and
    // lines created after it.
    QFrame* border = ui::AddWindowBorder(this, "Shape1");
    QPalette ink = border->palette();
    ink.setColor(QPalette::WindowText, kDarkBlue);
    border->setPalette(ink);

    testNameLabel_ = BlueLabel("Label1", QString(), 18, this);
    testNameLabel_->setGeometry(Px(120), Px(240), Px(3240), Px(1320));
    auto* createdBy = BlueLabel("Label3(0)", "Created by:", 0, this);
    createdBy->setGeometry(Px(120), Px(1800), Px(3240), Px(300));
    ownerLabel_ = BlueLabel("Label2", QString(), 12, this);
    ownerLabel_->setGeometry(Px(120), Px(2160), Px(3240), Px(1080));

    logo_ = new ui::PictureBox(this);
    logo_->setObjectName("Image1");
    logo_->setAccessibleName("Test logo");
    logo_->setGeometry(Px(3480), Px(240), Px(3615), Px(3375));
    logo_->setPicture(ui::StockLogo());

    // Each pair (dark grey, then white 15 twips later) makes a sunken groove: a horizontal one
    // across the full width and a vertical one down to the bottom.
    Line("Line1", 0, kStripTop, kWidth, kStripTop, Qt::darkGray, this);
    Line("Line2", 0, kStripTop + 15, kWidth, kStripTop + 15, Qt::white, this);
    Line("Line3(0)", kButtonArea, kStripTop + 15, kButtonArea, kHeight, Qt::darkGray, this);
    Line("Line3(1)", kButtonArea + 15, kStripTop + 15, kButtonArea + 15, kHeight, Qt::white,
         this);

    auto* version = new QLabel("Quorvel Dovetto v2.01", this);
    version->setObjectName("Label3(1)");
    version->setGeometry(Px(240), Px(4740), Px(4800), Px(300));

    auto* startButton = new QPushButton("&Start Test", this);
    startButton->setObjectName("Command1");
    startButton->setGeometry(Px(5400), Px(4200), Px(1575), Px(495));
    // Default, so Enter presses the button and accepts the dialog.
    startButton->setDefault(true);
    startButton->setFocus();
    connect(startButton, &QPushButton::clicked, this, &QDialog::accept);

    border->raise();
}

void IntroScreen::fill(const QString& testName, const QString& ownerLine, const QString& testsFolder) {
    ownerLabel_->setText(ownerLine);
    testNameLabel_->setText(testName);
    // Loaded before the test's own bitmap so that, when both exist, the test's own logo replaces
    // it.
    loadLogo(testsFolder, "default.bmp");
    loadLogo(testsFolder, testName + ".bmp");
}

void IntroScreen::loadLogo(const QString& folder, const QString& fileName) {
    const auto found = FindFileIgnoringCase(ui::ToPath(folder), ui::ToPath(fileName));
    // A file not found leaves whatever logo is already shown.
    if (found) logo_->loadPicture(ui::FromPath(*found));
}

void IntroScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only shows the program asks for are centred, not spontaneous ones sent by the window system.
    if (!event->spontaneous()) ui::CenterOnOwner(this, parentWidget());
}



}  // namespace quorvel::presenter
