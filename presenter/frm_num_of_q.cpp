/*
 * Builds and runs the dialog where the taker chooses how many of a test's questions to take. The
 * constructor lays out the controls, connects them and calls prepare(1), so the dialog is never
 * left without a count range. Callers then call prepare with the real count, show the dialog, and
 * read choice() and customValue() once it closes. The custom count label follows the scroll bar
 * through valueChanged, and each radio button's toggled signal turns the label and bar on only
 * while "Custom" is chosen.
 */
#include "frm_num_of_q.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QShowEvent>

#include "controls.h"
#include "twips.h"
#include "window_placement.h"

namespace quorvel::presenter {

namespace {

// Makes a sunken white panel with centred black text. Both number displays use it.
QLabel* WhiteBox(const QString& name, QWidget* parent) {
    auto* box = new QLabel(parent);
    box->setObjectName(name);
    box->setAutoFillBackground(true);
    QPalette p = box->palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, Qt::black);
    box->setPalette(p);
    box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    box->setAlignment(Qt::AlignCenter);
    return box;
}

}  // namespace

// Positions and sizes are given in twips and turned into pixels by ui::Px. The window gets only a
// title bar, with no system close box.
FrmNumOfQ::FrmNumOfQ(QWidget* parent)
    : ui::ButtonClosedDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    using ui::Px;
    setObjectName("frmNumOfQ");
    setWindowTitle("Select number or questions");

    auto* availableCaption =
        new QLabel("This test has the following number of questions available", this);
    availableCaption->setObjectName("Label1");
    availableCaption->setWordWrap(true);
    availableCaption->setGeometry(Px(180), Px(180), Px(3300), Px(540));

    availableLabel_ = WhiteBox("lblAvailQ", this);
    availableLabel_->setGeometry(Px(3660), Px(240), Px(960), Px(375));
    availableLabel_->setAccessibleName("Questions available");

    auto* chooseCaption = new QLabel("Select number of questions to take", this);
    chooseCaption->setObjectName("Label4");
    chooseCaption->setGeometry(Px(180), Px(900), Px(4500), Px(300));

    allOption_ = new QRadioButton("All Questions", this);
    allOption_->setObjectName("optAll");
    allOption_->setGeometry(Px(360), Px(1260), Px(2880), Px(330));
    halfOption_ = new QRadioButton("Half of the Questions", this);
    halfOption_->setObjectName("optHalf");
    halfOption_->setGeometry(Px(360), Px(1620), Px(2880), Px(330));
    customOption_ = new QRadioButton("Custom # of Questions", this);
    customOption_->setObjectName("optCustom");
    customOption_->setGeometry(Px(360), Px(1980), Px(2880), Px(330));

    customCountLabel_ = WhiteBox("lblQtoTake", this);
    customCountLabel_->setGeometry(Px(3360), Px(1620), Px(840), Px(375));
    customCountLabel_->setAccessibleName("Custom number of questions");

    customCountBar_ = new ui::UpwardScrollBar(this);
    customCountBar_->setObjectName("scrQtoTake");
    customCountBar_->setGeometry(Px(4230), Px(1260), Px(270), Px(1080));
    // A step of one for both arrow clicks and page clicks means each click changes the count by
    // exactly one question.
    customCountBar_->setSingleStep(1);
    customCountBar_->setPageStep(1);
    customCountBar_->setFocusPolicy(Qt::StrongFocus);
    customCountBar_->setAccessibleName("Custom number of questions");

    okButton_ = new QPushButton("&Ok", this);
    okButton_->setObjectName("Command1");
    okButton_->setGeometry(Px(1740), Px(2580), Px(1335), Px(420));
    okButton_->setDefault(true);

    setTabOrder(allOption_, halfOption_);
    setTabOrder(halfOption_, customOption_);
    setTabOrder(customOption_, customCountBar_);
    setTabOrder(customCountBar_, okButton_);

    // Checking one option unchecks another, and both emit toggled, so updateCustomEnabled runs
    // twice per change. Each run reads only the current state, so the result is the same.
    for (QRadioButton* option : {allOption_, halfOption_, customOption_})
        connect(option, &QRadioButton::toggled, this, [this] { updateCustomEnabled(); });
    connect(customCountBar_, &QScrollBar::valueChanged, this,
            [this](int value) { customCountLabel_->setText(QString::number(value)); });
    // Ok is the dialog's only accepting path. The chosen values are read from the controls
    // afterwards, not passed through the result.
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(Px(4800), Px(3240));
    // Sets valid starting values before any real prepare call, so the bar's range is never left at
    // its defaults.
    prepare(1);
}

void FrmNumOfQ::prepare(int available) {
    const QString digits = QString::number(available);
    availableLabel_->setText(digits);
    // In Qt, a maximum below the minimum makes the minimum the only value. A count of 0 would
    // therefore give a bar fixed at 1.
    customCountBar_->setRange(1, available);
    customCountBar_->setValue(available);
    customCountLabel_->setText(digits);
    allOption_->setChecked(true);
    updateCustomEnabled();
}

CountChoice FrmNumOfQ::choice() const {
    // "All" is the fallback whenever neither of the other two options is checked.
    if (halfOption_->isChecked()) return CountChoice::Half;
    if (customOption_->isChecked()) return CountChoice::Custom;
    return CountChoice::All;
}

int FrmNumOfQ::customValue() const { return customCountBar_->value(); }

void FrmNumOfQ::updateCustomEnabled() {
    const bool custom = customOption_->isChecked();
    customCountLabel_->setEnabled(custom);
    customCountBar_->setEnabled(custom);
}

void FrmNumOfQ::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show requested by the program re-centres and resets. A spontaneous show from the
    // window system, such as a restore, keeps what the taker set.
    if (event->spontaneous()) return;
    ui::CenterOnOwner(this, parentWidget());
    // The label is set as well, because valueChanged does not fire when the bar already stands at
    // 1.
    customCountBar_->setValue(1);
    customCountLabel_->setText("1");
}



}  // namespace quorvel::presenter
