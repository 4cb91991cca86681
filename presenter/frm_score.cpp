#include "frm_score.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

#include "date_texts.h"
#include "services.h"
#include "twips.h"
#include "window_placement.h"

namespace quorvel::presenter {

namespace {

const QColor kYellow(255, 255, 0);
const QColor kPassGreen(0, 128, 0);
const QColor kFailRed(128, 0, 0);

// The chart, in twips of Frame1.
constexpr int kZeroLine = kChartZeroLine, kHalfLine = 2640, kFullLine = 5040;
constexpr int kLineTop = 360, kLineBottom = 1920;
constexpr int kRequiredTop = 600, kMyScoreTop = 1200, kBarHeight = 495;
static_assert(kZeroLine + kChartBarMaxTwips < kChartFrameWidth, "a bar stays inside Frame1");

// A bar's width in pixels, never wider than the chart's room.
int BarPx(double twips) {
    return ui::Px(std::clamp(twips, kChartBarMinTwips, kChartBarMaxTwips));
}

// A label drawn as a bar. Its text is drawn only when it fits inside the bar; a short
// bar's text is shown beside it instead (see FrmScore::placeBesideText).
class ChartBar : public QLabel {
public:
    using QLabel::QLabel;
    bool textFits() const {
        return fontMetrics().horizontalAdvance(text()) + 2 * margin() + 4 <= width();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        if (textFits()) QLabel::paintEvent(event);
    }
};

QLabel* Bar(const QString& name, const QString& accessibleName, int top, QWidget* frame) {
    using ui::Px;
    auto* bar = new ChartBar(frame);
    bar->setObjectName(name);
    bar->setAccessibleName(accessibleName);
    bar->setAutoFillBackground(true);
    bar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bar->setTextFormat(Qt::PlainText);
    bar->setGeometry(Px(kZeroLine), Px(top), BarPx(kChartBarMinTwips), Px(kBarHeight));
    return bar;
}

void SetColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    widget->setPalette(p);
}

void SetBackground(QWidget* widget, const QColor& background) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, background);
    widget->setPalette(p);
}

}  // namespace

QString ReportDateText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when.date(), QLocale::ShortFormat);
}

QString ReportTimeText(const QDateTime& when, const QLocale& locale) {
    return locale.toString(when.time(),
                           ui::TimeFormatWithSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

FrmScore::FrmScore(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    using ui::Px;
    setObjectName("frmScore");
    setWindowTitle("Test Score");

    label1_ = new QLabel(this);
    label1_->setObjectName("Label1");
    QFont bold = label1_->font();
    bold.setBold(true);
    label1_->setFont(bold);
    label1_->setGeometry(Px(240), Px(120), Px(3360), Px(300));
    label2_ = new QLabel(this);
    label2_->setObjectName("Label2");
    label2_->setGeometry(Px(240), Px(480), Px(3360), Px(300));
    label3_ = new QLabel(this);
    label3_->setObjectName("Label3");
    label3_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label3_->setGeometry(Px(3600), Px(120), Px(1920), Px(300));
    label4_ = new QLabel(this);
    label4_->setObjectName("Label4");
    label4_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label4_->setGeometry(Px(3600), Px(480), Px(1920), Px(300));

    frame1_ = new QGroupBox(this);
    frame1_->setObjectName("Frame1");
    frame1_->setAutoFillBackground(true);
    frame1_->setGeometry(Px(240), Px(900), Px(kChartFrameWidth), Px(2160));

    barRequired_ = Bar("barRequired", "Passing score", kRequiredTop, frame1_);
    SetColours(barRequired_, kYellow, Qt::black);
    barMyScore_ = Bar("barMyScore", "Your score", kMyScoreTop, frame1_);
    // Texts shown beside bars too short to hold them; screen readers read the bars.
    requiredBeside_ = new QLabel(frame1_);
    requiredBeside_->setObjectName("lblRequiredBeside");
    myScoreBeside_ = new QLabel(frame1_);
    myScoreBeside_->setObjectName("lblMyScoreBeside");
    for (QLabel* beside : {requiredBeside_, myScoreBeside_}) {
        beside->setTextFormat(Qt::PlainText);
        beside->setAccessibleName(QString());
        beside->hide();
    }

    int lineNumber = 1;
    for (int x : {kZeroLine, kHalfLine, kFullLine}) {
        auto* line = new QFrame(frame1_);
        line->setObjectName(QString("Line%1").arg(lineNumber++));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
        line->setGeometry(Px(x), Px(kLineTop), 1, Px(kLineBottom) - Px(kLineTop));
        QPalette ink = line->palette();
        ink.setColor(QPalette::WindowText, Qt::black);
        line->setPalette(ink);
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    command2_ = new QPushButton("Print", this);
    command2_->setObjectName("Command2");
    command2_->setGeometry(Px(240), Px(3240), Px(1335), Px(420));
    connect(command2_, &QPushButton::clicked, this, &FrmScore::PrintScoreSheet);

    command1_ = new QPushButton("&Ok", this);
    command1_->setObjectName("Command1");
    command1_->setGeometry(Px(5520) - Px(1335), Px(3240), Px(1335), Px(420));
    command1_->setDefault(true);
    command1_->setFocus();
    connect(command1_, &QPushButton::clicked, this, &QDialog::accept);

    setTabOrder(command1_, command2_);
    setFixedSize(Px(5760), Px(3900));
}

void FrmScore::fill(const QString& testName, const QString& takerName, const QString& dateText,
                    const QString& timeText, const ScoreReport& report) {
    using ui::Px;
    label1_->setText(testName);
    label2_->setText("Name: " + takerName);
    label3_->setText(dateText);
    label4_->setText(timeText);

    const QString required = QString::fromStdString(report.requiredText);
    barRequired_->setText(required);
    barRequired_->setAccessibleDescription(required);
    barRequired_->resize(BarPx(report.requiredBarTwips), barRequired_->height());

    const QString mine = QString::fromStdString(report.myScoreText);
    barMyScore_->setText(mine);
    barMyScore_->setAccessibleDescription(mine);
    barMyScore_->resize(BarPx(report.myScoreBarTwips), barMyScore_->height());
    if (report.passed)
        SetColours(barMyScore_, kPassGreen, Qt::black);
    else
        SetColours(barMyScore_, kFailRed, Qt::white);
    placeBesideText(barRequired_, requiredBeside_);
    placeBesideText(barMyScore_, myScoreBeside_);
}

void FrmScore::placeBesideText(QLabel* bar, QLabel* beside) {
    // A bar too short for its text (a low score) shows the text just after its end.
    const bool fits = static_cast<ChartBar*>(bar)->textFits();
    beside->setVisible(!fits);
    if (fits) return;
    beside->setText(bar->text().trimmed());
    beside->adjustSize();
    beside->move(bar->geometry().right() + 6, bar->y() + (bar->height() - beside->height()) / 2);
}

void FrmScore::setAllowPrint(bool allow) { command2_->setEnabled(allow); }

void FrmScore::PrintScoreSheet() {
    command2_->hide();
    command1_->hide();
    const QColor windowColour = palette().color(QPalette::Window);
    const QColor frameColour = frame1_->palette().color(QPalette::Window);
    SetBackground(this, Qt::white);
    SetBackground(frame1_, Qt::white);

    ui::services().printer->printWindowImage(this, pdfFolder_);

    SetBackground(this, windowColour);
    SetBackground(frame1_, frameColour);
    command2_->show();
    command1_->show();
}

void FrmScore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) ui::CenterForm(this);
}

}  // namespace quorvel::presenter
