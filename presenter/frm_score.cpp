/*
 * Shows the end-of-test score report and prints it. The constructor builds a chart frame holding
 * two bars, the passing score and the taker's score, over three vertical guide lines. fill() sets
 * the texts, sizes each bar from its twip width in the ScoreReport, colours the score bar by pass
 * or fail, and then calls placeBesideText. That call must come after the resize, because whether a
 * bar's text fits depends on the bar's width. PrintScoreSheet briefly turns the window white and
 * hides its buttons so the printed image shows only the report.
 */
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
// The longest bar, started at the zero line, must end inside the frame. This is checked when the
// code is built.
static_assert(kZeroLine + kChartBarMaxTwips < kChartFrameWidth, "a bar stays inside Frame1");

// A bar's width in pixels, never wider than the chart's room.
int BarPx(double twips) {
    // Widths are clamped in twips before conversion. A very low or very high score still gives a
    // bar between the minimum and maximum widths.
    return ui::Px(std::clamp(twips, kChartBarMinTwips, kChartBarMaxTwips));
}

// A label drawn as a bar. Its text is drawn only when it fits inside the bar; a short
// bar's text is shown beside it instead (see FrmScore::placeBesideText).
class ChartBar : public QLabel {
public:
    using QLabel::QLabel;
    bool textFits() const {
        // Fits when the text's width, both margins and 4 spare pixels fit within the bar. For
        // example, 40-pixel text with no margin needs a bar at least 44 pixels wide.
        return fontMetrics().horizontalAdvance(text()) + 2 * margin() + 4 <= width();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The filled background is painted apart from paintEvent, so a short bar still shows its
        // colour. Only its text is left out.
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
    // Every bar starts at the zero line with the minimum width. fill() later changes only the
    // width, keeping the left edge on the zero line.
    bar->setGeometry(Px(kZeroLine), Px(top), BarPx(kChartBarMinTwips), Px(kBarHeight));
    return bar;
}

void SetColours(QWidget* widget, const QColor& background, const QColor& text) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, background);
    p.setColor(QPalette::WindowText, text);
    widget->setPalette(p);
}

// Unlike SetColours, this keeps the widget's text colour. It is used when the background is
// swapped for printing.
void SetBackground(QWidget* widget, const QColor& background) {
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, background);
    widget->setPalette(p);
}

}  // namespace

QString ReportDateText(const QDateTime& when, const QLocale& locale) {
    // The date part only, in the locale's short date form.
    return locale.toString(when.date(), QLocale::ShortFormat);
}

QString ReportTimeText(const QDateTime& when, const QLocale& locale) {
    // The locale's short time pattern is passed through ui::TimeFormatWithSeconds, so the time is
    // shown with its seconds.
    return locale.toString(when.time(),
                           ui::TimeFormatWithSeconds(locale.timeFormat(QLocale::ShortFormat)));
}

FrmScore::FrmScore(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    using ui::Px;
    setObjectName("frmScore");
    setWindowTitle("Test Score");

    testNameLabel_ = new QLabel(this);
    testNameLabel_->setObjectName("Label1");
    QFont bold = testNameLabel_->font();
    bold.setBold(true);
    testNameLabel_->setFont(bold);
    testNameLabel_->setGeometry(Px(240), Px(120), Px(3360), Px(300));
    takerLabel_ = new QLabel(this);
    takerLabel_->setObjectName("Label2");
    takerLabel_->setGeometry(Px(240), Px(480), Px(3360), Px(300));
    dateLabel_ = new QLabel(this);
    dateLabel_->setObjectName("Label3");
    dateLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dateLabel_->setGeometry(Px(3600), Px(120), Px(1920), Px(300));
    timeLabel_ = new QLabel(this);
    timeLabel_->setObjectName("Label4");
    timeLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    timeLabel_->setGeometry(Px(3600), Px(480), Px(1920), Px(300));

    chartFrame_ = new QGroupBox(this);
    chartFrame_->setObjectName("Frame1");
    chartFrame_->setAutoFillBackground(true);
    chartFrame_->setGeometry(Px(240), Px(900), Px(kChartFrameWidth), Px(2160));

    requiredBar_ = Bar("barRequired", "Passing score", kRequiredTop, chartFrame_);
    SetColours(requiredBar_, kYellow, Qt::black);
    myScoreBar_ = Bar("barMyScore", "Your score", kMyScoreTop, chartFrame_);
    // Texts shown beside bars too short to hold them; screen readers read the bars.
    requiredBeside_ = new QLabel(chartFrame_);
    requiredBeside_->setObjectName("lblRequiredBeside");
    myScoreBeside_ = new QLabel(chartFrame_);
    myScoreBeside_->setObjectName("lblMyScoreBeside");
    // The beside labels have an empty accessible name, so the bar itself is what a screen reader
    // announces. They stay hidden until placeBesideText finds a bar too short for its text.
    for (QLabel* beside : {requiredBeside_, myScoreBeside_}) {
        beside->setTextFormat(Qt::PlainText);
        beside->setAccessibleName(QString());
        beside->hide();
    }

    int lineNumber = 1;
    for (int x : {kZeroLine, kHalfLine, kFullLine}) {
        auto* line = new QFrame(chartFrame_);
        line->setObjectName(QString("Line%1").arg(lineNumber++));
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Plain);
        line->setLineWidth(1);
        // The height is the difference of the converted ends, not a converted length. This keeps
        // each line's bottom on the same pixel as Px(kLineBottom) whatever the rounding.
        line->setGeometry(Px(x), Px(kLineTop), 1, Px(kLineBottom) - Px(kLineTop));
        QPalette ink = line->palette();
        ink.setColor(QPalette::WindowText, Qt::black);
        line->setPalette(ink);
        // The lines let mouse clicks pass through to the bars and labels beneath them.
        line->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    printButton_ = new QPushButton("Print", this);
    printButton_->setObjectName("Command2");
    printButton_->setGeometry(Px(240), Px(3240), Px(1335), Px(420));
    connect(printButton_, &QPushButton::clicked, this, &FrmScore::PrintScoreSheet);

    okButton_ = new QPushButton("&Ok", this);
    okButton_->setObjectName("Command1");
    // The button's right edge lines up with the date and time labels, which end at 3600 + 1920 =
    // 5520 twips.
    okButton_->setGeometry(Px(5520) - Px(1335), Px(3240), Px(1335), Px(420));
    okButton_->setDefault(true);
    okButton_->setFocus();
    connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);

    // Ok takes focus first, so Enter or Space dismisses the report and Tab then moves to Print.
    setTabOrder(okButton_, printButton_);
    setFixedSize(Px(5760), Px(3900));
}

void FrmScore::fill(const QString& testName, const QString& takerName, const QString& dateText,
                    const QString& timeText, const ScoreReport& report) {
    using ui::Px;
    testNameLabel_->setText(testName);
    takerLabel_->setText("Name: " + takerName);
    dateLabel_->setText(dateText);
    timeLabel_->setText(timeText);

    const QString required = QString::fromStdString(report.requiredText);
    requiredBar_->setText(required);
    requiredBar_->setAccessibleDescription(required);
    // The bar's height stays at kBarHeight; only its width follows the report.
    requiredBar_->resize(BarPx(report.requiredBarTwips), requiredBar_->height());

    const QString mine = QString::fromStdString(report.myScoreText);
    myScoreBar_->setText(mine);
    myScoreBar_->setAccessibleDescription(mine);
    myScoreBar_->resize(BarPx(report.myScoreBarTwips), myScoreBar_->height());
    // A passing score is drawn dark green with black text. A failing score is drawn dark red with
    // white text so the text stays readable.
    if (report.passed)
        SetColours(myScoreBar_, kPassGreen, Qt::black);
    else
        SetColours(myScoreBar_, kFailRed, Qt::white);
    placeBesideText(requiredBar_, requiredBeside_);
    placeBesideText(myScoreBar_, myScoreBeside_);
}

void FrmScore::placeBesideText(QLabel* bar, QLabel* beside) {
    // A bar too short for its text (a low score) shows the text just after its end.
    const bool fits = static_cast<ChartBar*>(bar)->textFits();
    beside->setVisible(!fits);
    if (fits) return;
    beside->setText(bar->text().trimmed());
    beside->adjustSize();
    // The label sits 6 pixels past the bar's right edge and is centred on the bar's height. For
    // example, a 33-pixel bar and a 17-pixel label give a y offset of 8.
    beside->move(bar->geometry().right() + 6, bar->y() + (bar->height() - beside->height()) / 2);
}

void FrmScore::setAllowPrint(bool allow) { printButton_->setEnabled(allow); }

void FrmScore::PrintScoreSheet() {
    printButton_->hide();
    okButton_->hide();
    // The current backgrounds are saved before whitening, so the exact colours come back after
    // printing whatever the style set.
    const QColor windowColour = palette().color(QPalette::Window);
    const QColor frameColour = chartFrame_->palette().color(QPalette::Window);
    SetBackground(this, Qt::white);
    SetBackground(chartFrame_, Qt::white);

    // The image is taken while the window is white and its buttons are hidden. Restoring before
    // this call would put both into the printout.
    ui::services().printer->printWindowImage(this, pdfFolder_);

    SetBackground(this, windowColour);
    SetBackground(chartFrame_, frameColour);
    printButton_->show();
    okButton_->show();
}

void FrmScore::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show made by the program centres the form; a restore by the window system leaves it
    // where it is.
    if (!event->spontaneous()) ui::CenterForm(this);
}

}  // namespace quorvel::presenter
