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

FrmNumOfQ::FrmNumOfQ(QWidget* parent)
    : ui::ButtonClosedDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    using ui::Px;
    setObjectName("frmNumOfQ");
    setWindowTitle("Select number or questions");

    auto* label1 =
        new QLabel("This test has the following number of questions available", this);
    label1->setObjectName("Label1");
    label1->setWordWrap(true);
    label1->setGeometry(Px(180), Px(180), Px(3300), Px(540));

    lblAvailQ_ = WhiteBox("lblAvailQ", this);
    lblAvailQ_->setGeometry(Px(3660), Px(240), Px(960), Px(375));
    lblAvailQ_->setAccessibleName("Questions available");

    auto* label4 = new QLabel("Select number of questions to take", this);
    label4->setObjectName("Label4");
    label4->setGeometry(Px(180), Px(900), Px(4500), Px(300));

    optAll_ = new QRadioButton("All Questions", this);
    optAll_->setObjectName("optAll");
    optAll_->setGeometry(Px(360), Px(1260), Px(2880), Px(330));
    optHalf_ = new QRadioButton("Half of the Questions", this);
    optHalf_->setObjectName("optHalf");
    optHalf_->setGeometry(Px(360), Px(1620), Px(2880), Px(330));
    optCustom_ = new QRadioButton("Custom # of Questions", this);
    optCustom_->setObjectName("optCustom");
    optCustom_->setGeometry(Px(360), Px(1980), Px(2880), Px(330));

    lblQtoTake_ = WhiteBox("lblQtoTake", this);
    lblQtoTake_->setGeometry(Px(3360), Px(1620), Px(840), Px(375));
    lblQtoTake_->setAccessibleName("Custom number of questions");

    scrQtoTake_ = new ui::UpwardScrollBar(this);
    scrQtoTake_->setObjectName("scrQtoTake");
    scrQtoTake_->setGeometry(Px(4230), Px(1260), Px(270), Px(1080));
    scrQtoTake_->setSingleStep(1);
    scrQtoTake_->setPageStep(1);
    scrQtoTake_->setFocusPolicy(Qt::StrongFocus);
    scrQtoTake_->setAccessibleName("Custom number of questions");

    command1_ = new QPushButton("&Ok", this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(Px(1740), Px(2580), Px(1335), Px(420));
    command1_->setDefault(true);

    setTabOrder(optAll_, optHalf_);
    setTabOrder(optHalf_, optCustom_);
    setTabOrder(optCustom_, scrQtoTake_);
    setTabOrder(scrQtoTake_, command1_);

    for (QRadioButton* option : {optAll_, optHalf_, optCustom_})
        connect(option, &QRadioButton::toggled, this, [this] { updateCustomEnabled(); });
    connect(scrQtoTake_, &QScrollBar::valueChanged, this,
            [this](int value) { lblQtoTake_->setText(QString::number(value)); });
    connect(command1_, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(Px(4800), Px(3240));
    prepare(1);
}

void FrmNumOfQ::prepare(int available) {
    const QString digits = QString::number(available);
    lblAvailQ_->setText(digits);
    scrQtoTake_->setRange(1, available);
    scrQtoTake_->setValue(available);
    lblQtoTake_->setText(digits);
    optAll_->setChecked(true);
    updateCustomEnabled();
}

CountChoice FrmNumOfQ::choice() const {
    if (optHalf_->isChecked()) return CountChoice::Half;
    if (optCustom_->isChecked()) return CountChoice::Custom;
    return CountChoice::All;
}

int FrmNumOfQ::customValue() const { return scrQtoTake_->value(); }

void FrmNumOfQ::updateCustomEnabled() {
    const bool custom = optCustom_->isChecked();
    lblQtoTake_->setEnabled(custom);
    scrQtoTake_->setEnabled(custom);
}

void FrmNumOfQ::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    ui::CenterOnOwner(this, parentWidget());
    scrQtoTake_->setValue(1);
    lblQtoTake_->setText("1");
}



}  // namespace quorvel::presenter
