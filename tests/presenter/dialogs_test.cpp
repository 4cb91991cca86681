// The presenter's dialogs: the number-of-questions dialog, the two feedback
// windows, the score report, the intro screen and the instructions screen.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "controls.h"
#include "date_texts.h"
#include "detailed_feedback_dialog.h"
#include "frm_instructions.h"
#include "frm_num_of_q.h"
#include "frm_score.h"
#include "intro_screen.h"
#include "services.h"
#include "test_doubles.h"
#include "test_run.h"
#include "twips.h"
#include "verdict_dialog.h"

using namespace quorvel;
using namespace quorvel::presenter;
using ui::Px;

namespace {

// Finds a descendant by objectName; the type defaults to QWidget so callers that need only
// geometry, visibility or palette can omit it. A missing control records a non-fatal failure
// naming it, and the null result is returned.
template <typename T = QWidget>
T* Child(QWidget* parent, const QString& name) {
    T* child = parent->findChild<T*>(name);
    EXPECT_NE(child, nullptr) << "no control " << name.toStdString();
    return child;
}

// True when the window system will offer no close button: either the window has no frame at all,
// or its title bar is customised and the close-button hint was left out.
bool HasNoCloseButton(QWidget* window) {
    const Qt::WindowFlags flags = window->windowFlags();
    return flags.testFlag(Qt::FramelessWindowHint) ||
           (flags.testFlag(Qt::CustomizeWindowHint) &&
            !flags.testFlag(Qt::WindowCloseButtonHint));
}

// Equal minimum and maximum sizes mean the user cannot resize the window; tests pass the current
// size when only fixedness matters, or exact pixel sizes when the layout is pinned.
bool IsFixedSize(QWidget* window, int width, int height) {
    return window->minimumSize() == QSize(width, height) &&
           window->maximumSize() == QSize(width, height);
}

// Both read the widget's palette, not rendered pixels, so they check the colour roles the code set
// even before the widget is painted.
QColor Background(QWidget* w) { return w->palette().color(QPalette::Window); }
QColor TextColour(QWidget* w) { return w->palette().color(QPalette::WindowText); }

// ---------------------------------------------------------------- frmNumOfQ

class NumOfQTest : public ::testing::Test {
protected:
    // Every test starts from a dialog prepared for 7 available questions, with its controls looked
    // up once by objectName.
    void SetUp() override {
        dialog.prepare(7);
        avail = Child<QLabel>(&dialog, "lblAvailQ");
        toTake = Child<QLabel>(&dialog, "lblQtoTake");
        scroll = Child<QScrollBar>(&dialog, "scrQtoTake");
        all = Child<QRadioButton>(&dialog, "optAll");
        half = Child<QRadioButton>(&dialog, "optHalf");
        custom = Child<QRadioButton>(&dialog, "optCustom");
        ok = Child<QPushButton>(&dialog, "Command1");
    }

    // Turns the current option and custom value into the number of questions out of 7; for example
    // Half gives 3, since 7 halved rounds down to 3.
    int count() const { return CountFromChoice(dialog.choice(), 7, dialog.customValue()); }

    // Where the scroll bar's parts are drawn now.
    QRect partOfScrollBar(QStyle::SubControl part) const {
        // Rebuilds the style option from the live scroll bar so subControlRect reports the
        // rectangles the style would draw now; the tests then click at their centres.
        QStyleOptionSlider opt;
        opt.initFrom(scroll);
        opt.orientation = Qt::Vertical;
        opt.minimum = scroll->minimum();
        opt.maximum = scroll->maximum();
        opt.sliderPosition = scroll->sliderPosition();
        opt.sliderValue = scroll->value();
        opt.singleStep = scroll->singleStep();
        opt.pageStep = scroll->pageStep();
        // Copied so the rectangles match the bar's actual direction; these tests expect a larger
        // number to put the handle higher, and a mismatch here would aim the clicks at the wrong
        // part.
        opt.upsideDown = scroll->invertedAppearance();
        return scroll->style()->subControlRect(QStyle::CC_ScrollBar, &opt, part, scroll);
    }

    FrmNumOfQ dialog;
    QLabel* avail;
    QLabel* toTake;
    QScrollBar* scroll;
    QRadioButton* all;
    QRadioButton* half;
    QRadioButton* custom;
    QPushButton* ok;
};

TEST_F(NumOfQTest, PreparedForTheAvailableCountAndResetToOneOnShowing) {
    EXPECT_EQ(dialog.objectName(), "frmNumOfQ");
    EXPECT_EQ(dialog.windowTitle(), "Select number or questions");
    EXPECT_TRUE(HasNoCloseButton(&dialog));
    EXPECT_TRUE(IsFixedSize(&dialog, dialog.width(), dialog.height()));
    EXPECT_EQ(Child<QLabel>(&dialog, "Label1")->text(),
              "This test has the following number of questions available");
    EXPECT_EQ(Child<QLabel>(&dialog, "Label4")->text(), "Select number of questions to take");
    EXPECT_EQ(all->text(), "All Questions");
    EXPECT_EQ(half->text(), "Half of the Questions");
    EXPECT_EQ(custom->text(), "Custom # of Questions");
    EXPECT_EQ(ok->text(), "&Ok");
    EXPECT_TRUE(ok->isDefault());

    EXPECT_EQ(avail->text(), "7");
    EXPECT_EQ(toTake->text(), "7");
    EXPECT_EQ(scroll->minimum(), 1);
    EXPECT_EQ(scroll->maximum(), 7);
    EXPECT_EQ(scroll->value(), 7);
    EXPECT_TRUE(all->isChecked());
    EXPECT_FALSE(toTake->isEnabled());
    EXPECT_FALSE(scroll->isEnabled());

    // Showing resets the custom number to 1 even though prepare set it to 7; the chosen option
    // stays All, so the count is still the full 7.
    dialog.show();
    EXPECT_EQ(scroll->value(), 1);
    EXPECT_EQ(toTake->text(), "1");
    EXPECT_EQ(dialog.choice(), CountChoice::All);
    EXPECT_EQ(count(), 7);

    // A second showing starts from 1 again, whatever was chosen before.
    custom->click();
    QTest::keyClick(scroll, Qt::Key_Up);
    EXPECT_EQ(scroll->value(), 2);
    // Ok hides the dialog, and the next show again takes the value from 2 back to 1.
    ok->click();
    EXPECT_FALSE(dialog.isVisible());
    dialog.show();
    EXPECT_EQ(scroll->value(), 1);
    EXPECT_EQ(toTake->text(), "1");
}

TEST_F(NumOfQTest, OptionsSwitchTheCustomNumberAndGiveTheCount) {
    dialog.show();
    // Half and All keep the number controls disabled; only Custom enables them, and it counts the
    // value set on showing until the user moves the bar.
    half->click();
    EXPECT_EQ(dialog.choice(), CountChoice::Half);
    EXPECT_EQ(count(), 3);
    EXPECT_FALSE(scroll->isEnabled());

    custom->click();
    EXPECT_TRUE(toTake->isEnabled());
    EXPECT_TRUE(scroll->isEnabled());
    EXPECT_EQ(dialog.choice(), CountChoice::Custom);
    EXPECT_EQ(count(), 1);  // untouched: the value of the showing

    all->click();
    EXPECT_FALSE(toTake->isEnabled());
    EXPECT_FALSE(scroll->isEnabled());
}

TEST_F(NumOfQTest, TheUpEndOfTheScrollBarRaisesTheNumber) {
    dialog.show();
    custom->click();
    scroll->setFocus();
    // The bar must accept Tab focus so a keyboard user can reach it; the key presses below go to
    // it directly.
    EXPECT_NE(scroll->focusPolicy() & Qt::TabFocus, 0);

    // Up raises by one: from 1, two presses give 3 and the label follows, then Down gives 2.
    QTest::keyClick(scroll, Qt::Key_Up);
    QTest::keyClick(scroll, Qt::Key_Up);
    EXPECT_EQ(scroll->value(), 3);
    EXPECT_EQ(toTake->text(), "3");
    QTest::keyClick(scroll, Qt::Key_Down);
    EXPECT_EQ(toTake->text(), "2");

    // The assertion confirms that the SubLine arrow is drawn above the AddLine arrow before
    // clicking; clicking the top one must then raise the number and the bottom one lower it,
    // matching the keys.
    const QRect upArrow = partOfScrollBar(QStyle::SC_ScrollBarSubLine);
    const QRect downArrow = partOfScrollBar(QStyle::SC_ScrollBarAddLine);
    ASSERT_LT(upArrow.top(), downArrow.top());
    QTest::mouseClick(scroll, Qt::LeftButton, {}, upArrow.center());
    EXPECT_EQ(scroll->value(), 3);
    QTest::mouseClick(scroll, Qt::LeftButton, {}, downArrow.center());
    EXPECT_EQ(scroll->value(), 2);

    // The handle stands higher for a larger number, and a click above it raises.
    const int handleAt2 = partOfScrollBar(QStyle::SC_ScrollBarSlider).top();
    // The SubPage area must be non-empty so there is room to click; the test expects that click to
    // take the value from 2 to 3 and the handle to rise.
    const QRect above = partOfScrollBar(QStyle::SC_ScrollBarSubPage);
    ASSERT_FALSE(above.isEmpty());
    QTest::mouseClick(scroll, Qt::LeftButton, {}, above.center());
    EXPECT_EQ(scroll->value(), 3);
    EXPECT_LT(partOfScrollBar(QStyle::SC_ScrollBarSlider).top(), handleAt2);

    EXPECT_EQ(count(), 3);
    // Ten presses from 3 would pass 7, but the value stops at the maximum that prepare set.
    for (int i = 0; i < 10; ++i) QTest::keyClick(scroll, Qt::Key_Up);
    EXPECT_EQ(toTake->text(), "7");  // stops at the number available
}

TEST_F(NumOfQTest, OnlyOkClosesIt) {
    dialog.show();
    // Escape, which would normally reject a dialog, leaves this one open.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();  // the window system's close is not offered; from code it works
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Return);  // the default button
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// ---------------------------------------------------------------- frmCI

TEST(VerdictDialogTest, ShowsTheVerdictBetweenTwoMatchingIcons) {
    // Each verdict runs in a fresh window, checking the text, the yellow bold heading, the navy
    // panel behind it and which icon pair shows.
    struct Case {
        bool correct;
        const char* text;
    };
    for (const Case& c : {Case{true, "CORRECT!"}, Case{false, "INCORRECT!"}}) {
        SCOPED_TRACE(c.text);
        VerdictDialog window;
        window.showVerdict(c.correct);
        window.show();
        EXPECT_EQ(window.objectName(), "frmCI");
        EXPECT_EQ(window.windowTitle(), "Your Answer");
        EXPECT_TRUE(HasNoCloseButton(&window));
        QLabel* verdict = Child<QLabel>(&window, "Label1");
        EXPECT_EQ(verdict->text(), c.text);
        EXPECT_EQ(TextColour(verdict), QColor(255, 255, 0));
        EXPECT_DOUBLE_EQ(verdict->font().pointSizeF(), 14.25);
        EXPECT_TRUE(verdict->font().bold());
        EXPECT_EQ(Background(Child(&window, "Label2")), QColor(0, 0, 128));
        // Each icon name ends in (0) or (1); both copies must show or hide together with the
        // verdict, and each carries an accessible name for screen readers.
        for (const char* side : {"(0)", "(1)"}) {
            auto* right = Child<ui::PictureBox>(&window, QString("imgCorrect") + side);
            auto* wrong = Child<ui::PictureBox>(&window, QString("imgIncorrect") + side);
            EXPECT_EQ(right->isVisible(), c.correct);
            EXPECT_EQ(wrong->isVisible(), !c.correct);
            EXPECT_EQ(right->size(), QSize(32, 32));
            EXPECT_EQ(right->accessibleName(), "Correct");
            EXPECT_EQ(wrong->accessibleName(), "Incorrect");
        }
    }
}

TEST(VerdictDialogTest, PrintAsksForAMarkedPrintUnlessNotAllowedAndOkCloses) {
    VerdictDialog window;
    window.showVerdict(true);
    window.show();
    auto* print = Child<QPushButton>(&window, "Command2");
    auto* ok = Child<QPushButton>(&window, "Command1");
    EXPECT_EQ(print->text(), "&Print Question");
    EXPECT_EQ(ok->text(), "&Ok");
    // The print button only emits printRequested and leaves the window open.
    QSignalSpy printed(&window, &VerdictDialog::printRequested);
    print->click();
    EXPECT_EQ(printed.count(), 1);
    EXPECT_TRUE(window.isVisible());

    // Disallowing print disables the button; Return still reaches the default Ok and closes the
    // window.
    window.setAllowPrint(false);
    EXPECT_FALSE(print->isEnabled());
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());
}

// ---------------------------------------------------------------- frmBig

TEST(DetailedFeedbackDialogTest, ShowsOnlyThePartsTheFeedbackAsksFor) {
    struct Case {
        const char* name;
        DetailedFeedback feedback;
    };
    // Each case sets the verdict and the two frames' visibility flags independently, and cases
    // with hidden frames still carry filler text, so visibility must follow the flags rather than
    // whether any text is present.
    const Case cases[] = {
        {"incorrect 1110",
         {" INCORRECT ANSWER", false, "", true, "Water boils at 100 C.", true, "TRUE"}},
        {"correct 1001", {" CORRECT ANSWER", true, "# CORRECT:  3", false, "x", false, "y"}},
        {"correct 0100", {"", true, "", true, "Because.", false, "y"}},
        {"incorrect 0010", {"", false, "", false, "x", true, "Oslo"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DetailedFeedbackDialog window;
        window.fill(c.feedback);
        window.show();
        EXPECT_EQ(window.objectName(), "frmBig");
        EXPECT_EQ(window.windowTitle(), "Your Answer");
        EXPECT_TRUE(HasNoCloseButton(&window));
        EXPECT_EQ(Child<QLabel>(&window, "Label1")->text(), c.feedback.heading);
        EXPECT_EQ(Child<QLabel>(&window, "Label4")->text(), c.feedback.countLine);
        auto* frame1 = Child<QGroupBox>(&window, "Frame1");
        auto* frame2 = Child<QGroupBox>(&window, "Frame2");
        EXPECT_EQ(frame1->title(), "Explanation of Answer");
        EXPECT_EQ(frame2->title(), "Correct Answer is ");
        EXPECT_EQ(frame1->isVisible(), c.feedback.showExplanation);
        EXPECT_EQ(frame2->isVisible(), c.feedback.showCorrectAnswer);
        auto* explanation = Child<QLabel>(&window, "Label2");
        auto* answer = Child<QLabel>(&window, "Label3");
        // Texts are compared only for frames that are shown; a hidden frame's label is not
        // checked.
        if (c.feedback.showExplanation) {
            EXPECT_EQ(explanation->text(), c.feedback.explanation);
            EXPECT_TRUE(explanation->wordWrap());
            EXPECT_EQ(Background(explanation), QColor(Qt::white));
        }
        if (c.feedback.showCorrectAnswer) {
            EXPECT_EQ(answer->text(), c.feedback.correctAnswer);
        }
        for (const char* side : {"(0)", "(1)"}) {
            EXPECT_EQ(Child(&window, QString("imgCorrect") + side)->isVisible(),
                      c.feedback.correct);
            EXPECT_EQ(Child(&window, QString("imgIncorrect") + side)->isVisible(),
                      !c.feedback.correct);
        }
    }
}

TEST(DetailedFeedbackDialogTest, HeadingPanelPrintAndOk) {
    DetailedFeedbackDialog window;
    window.fill({" CORRECT ANSWER", true, "", false, "", false, ""});
    window.show();
    QLabel* heading = Child<QLabel>(&window, "Label1");
    EXPECT_EQ(TextColour(heading), QColor(255, 255, 0));
    // The heading here is larger than the verdict window's, 15.75 points against 14.25, with the
    // same yellow bold ink on a navy panel.
    EXPECT_DOUBLE_EQ(heading->font().pointSizeF(), 15.75);
    EXPECT_TRUE(heading->font().bold());
    EXPECT_EQ(Background(Child(&window, "Label5")), QColor(0, 0, 128));

    auto* print = Child<QPushButton>(&window, "Command2");
    auto* ok = Child<QPushButton>(&window, "Command1");
    EXPECT_EQ(print->text(), "&Print Question");
    QSignalSpy printed(&window, &DetailedFeedbackDialog::printRequested);
    print->click();
    EXPECT_EQ(printed.count(), 1);
    // Print is disallowed only after one click went through, so setAllowPrint is shown to act on
    // an already visible window.
    window.setAllowPrint(false);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_TRUE(ok->isDefault());
    ok->click();
    EXPECT_FALSE(window.isVisible());
}

// ---------------------------------------------------------------- frmScore

TEST(FrmScoreTest, FillsTheHeaderAndTheChart) {
    FrmScore report;
    // Arguments are the test name, the student's name, the date and time texts as already
    // formatted, and a report built from a passing score and a score, both 75 here.
    report.fill("Algebra 1", "Ann Lee", "3/14/2026", "3:45:12 PM", MakeScoreReport(75, 75));
    report.show();
    EXPECT_EQ(report.objectName(), "frmScore");
    EXPECT_EQ(report.windowTitle(), "Test Score");
    EXPECT_TRUE(IsFixedSize(&report, report.width(), report.height()));

    auto* title = Child<QLabel>(&report, "Label1");
    EXPECT_EQ(title->text(), "Algebra 1");
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(Child<QLabel>(&report, "Label2")->text(), "Name: Ann Lee");
    EXPECT_EQ(Child<QLabel>(&report, "Label3")->text(), "3/14/2026");
    EXPECT_EQ(Child<QLabel>(&report, "Label4")->text(), "3:45:12 PM");
    EXPECT_TRUE(Child<QLabel>(&report, "Label3")->alignment() & Qt::AlignRight);
    EXPECT_TRUE(Child<QLabel>(&report, "Label4")->alignment() & Qt::AlignRight);

    auto* frame = Child(&report, "Frame1");
    // Three vertical guide lines given in twips, 2400 apart, each one pixel wide and running from
    // 360 to 1920 twips; the expected height is the difference of the two converted ends.
    const int lineX[] = {240, 2640, 5040};
    for (int i = 0; i < 3; ++i) {
        auto* line = Child<QFrame>(frame, QString("Line%1").arg(i + 1));
        EXPECT_EQ(line->geometry(), QRect(Px(lineX[i]), Px(360), 1, Px(1920) - Px(360)));
    }
    auto* required = Child<QLabel>(frame, "barRequired");
    // The passing bar starts at the first guide line; its width is 15 + 48 × 75 = 3615 twips,
    // which the next check pins to 241 pixels.
    EXPECT_EQ(required->geometry(), QRect(Px(240), Px(600), Px(3615), Px(495)));
    EXPECT_EQ(required->width(), 241);
    EXPECT_EQ(Background(required), QColor(255, 255, 0));
    EXPECT_EQ(required->text(), "Passing Score =  75%   ");
    EXPECT_TRUE(required->alignment() & Qt::AlignRight);
    EXPECT_EQ(required->accessibleName(), "Passing score");
    // The description repeats the bar's text so a screen reader gets the same value the label
    // shows.
    EXPECT_EQ(required->accessibleDescription(), required->text());
    auto* mine = Child<QLabel>(frame, "barMyScore");
    EXPECT_EQ(mine->y(), Px(1200));
    EXPECT_EQ(mine->x(), Px(240));
    EXPECT_EQ(mine->accessibleName(), "Your score");
}

TEST(FrmScoreTest, PassOnGreenFailOnDarkRed) {
    struct Case {
        int passing, score;
        const char* text;
        QColor background, ink;
    };
    // A score equal to the passing score passes (75 of 75) and one point below fails. Pass is
    // green with black text, fail dark red with white, and each width follows 15 + 48 × value, so
    // 74 gives 3567 twips.
    const Case cases[] = {
        {75, 75, "Your Score =  75%     (PASS)    ", QColor(0, 128, 0), Qt::black},
        {75, 74, "Your Score =  74%     (FAIL)    ", QColor(128, 0, 0), Qt::white},
        {75, 0, "Your Score =  0%     (FAIL)    ", QColor(128, 0, 0), Qt::white},
        {60, 100, "Your Score =  100%     (PASS)    ", QColor(0, 128, 0), Qt::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FrmScore report;
        report.fill("T", "N", "d", "t", MakeScoreReport(c.passing, c.score));
        auto* mine = Child<QLabel>(&report, "barMyScore");
        EXPECT_EQ(mine->text(), c.text);
        EXPECT_EQ(mine->accessibleDescription(), c.text);
        EXPECT_EQ(Background(mine), c.background);
        EXPECT_EQ(TextColour(mine), c.ink);
        EXPECT_EQ(mine->width(), Px(15 + 48 * c.score));
        EXPECT_EQ(Child(&report, "barRequired")->width(), Px(15 + 48 * c.passing));
    }
}

TEST(FrmScoreTest, BarsStayInsideTheChartWhateverThePassingScore) {
    struct Case { int passing; int requiredTwips; const char* text; };
    // A passing score of 104 still fits, at 15 + 48 × 104 = 5007 twips; far larger values, up to
    // the int maximum, are held at 5025 twips so the bar ends inside the chart frame, while the
    // text keeps the full number.
    const Case cases[] = {
        {104, 15 + 48 * 104, "Passing Score =  104%   "},
        {999999999, 5025, "Passing Score =  999999999%   "},
        {2147483647, 5025, "Passing Score =  2147483647%   "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FrmScore report;
        report.fill("T", "N", "d", "t", MakeScoreReport(c.passing, 100));
        report.show();
        auto* frame = Child(&report, "Frame1");
        auto* required = Child<QLabel>(frame, "barRequired");
        EXPECT_EQ(required->width(), Px(c.requiredTwips));
        EXPECT_LT(required->geometry().right(), frame->width());
        EXPECT_EQ(required->text(), c.text);
        EXPECT_EQ(required->accessibleDescription(), c.text);
        auto* mine = Child<QLabel>(frame, "barMyScore");
        EXPECT_EQ(mine->width(), Px(15 + 48 * 100));
        // A perfect score below a passing score above 100 is still reported as a fail.
        EXPECT_EQ(mine->text(), "Your Score =  100%     (FAIL)    ");
    }
}

TEST(FrmScoreTest, DateAndTimeInTheLocalesOwnFormsUncut) {
    // The report shows what the locale writes, even where the score log, with its 10
    // and 15 characters in one code page, keeps another form.
    const QDateTime when(QDate(2026, 3, 14), QTime(15, 45, 12));
    struct Case { const char* locale; QString date, time, logDate, logTime; };
    const Case cases[] = {
        {"C", "14 Mar 2026", "15:45:12", "2026-03-14", "15:45:12"},
        {"en_US", "3/14/26", "3:45:12 PM", "3/14/26", "3:45:12 PM"},
        {"bg_BG", QString::fromUtf8("14.03.26 \u0433."), QString::fromUtf8("15:45:12 \u0447."),
         "2026-03-14", "15:45:12"},
    };
    // For C and bg_BG the log texts use year-month-day and a 24-hour time, while for en_US they
    // equal the report texts.
    for (const Case& c : cases) {
        const QLocale locale(c.locale);
        EXPECT_EQ(ReportDateText(when, locale), c.date) << c.locale;
        EXPECT_EQ(ReportTimeText(when, locale), c.time) << c.locale;
        EXPECT_EQ(ui::ShortDateText(when, locale), c.logDate) << c.locale;
        EXPECT_EQ(ui::TimeText(when, locale), c.logTime) << c.locale;
    }
}

// Checks what the window looks like while its image is being printed.
class ProbingPrinter : public ui::RecordingPrinter {
public:
    // Filled inside printWindowImage, while the report is in its printing state, so the test can
    // inspect that state after the report has restored itself.
    bool buttonsHidden = false;
    QColor windowColour, frameColour;
    QString folder;
    ui::PrintOutcome printWindowImage(QWidget* window, const QString& pdfFolder) override {
        buttonsHidden = window->findChild<QWidget*>("Command1")->isHidden() &&
                        window->findChild<QWidget*>("Command2")->isHidden();
        windowColour = Background(window);
        frameColour = Background(window->findChild<QWidget*>("Frame1"));
        folder = pdfFolder;
        // Delegating keeps the base class's recording, which the test reads back through
        // windowImages.
        return RecordingPrinter::printWindowImage(window, pdfFolder);
    }
};

TEST(FrmScoreTest, PrintShowsTheWindowOnWhiteWithoutItsButtons) {
    ProbingPrinter printer;
    // Only the printer is replaced, and the scope makes the report's Print button reach the probe.
    ui::Services replacement;
    replacement.printer = &printer;
    ui::ScopedServices scope(replacement);

    FrmScore report;
    report.fill("T", "N", "d", "t", MakeScoreReport(75, 80));
    // The PDF folder given here must arrive unchanged at the printer.
    report.setPdfFolder("/tmp/tests");
    report.show();
    const QColor windowBefore = Background(&report);
    const QColor frameBefore = Background(Child(&report, "Frame1"));
    auto* print = Child<QPushButton>(&report, "Command2");
    EXPECT_EQ(print->text(), "Print");
    print->click();

    ASSERT_EQ(printer.windowImages.size(), 1);
    EXPECT_EQ(printer.windowImages[0], &report);
    EXPECT_TRUE(printer.buttonsHidden);
    EXPECT_EQ(printer.windowColour, QColor(Qt::white));
    EXPECT_EQ(printer.frameColour, QColor(Qt::white));
    EXPECT_EQ(printer.folder, "/tmp/tests");

    // After printing, both buttons are shown again and both backgrounds have their earlier
    // colours, while the score bar keeps its pass green.
    EXPECT_TRUE(print->isVisible());
    EXPECT_TRUE(Child(&report, "Command1")->isVisible());
    EXPECT_EQ(Background(&report), windowBefore);
    EXPECT_EQ(Background(Child(&report, "Frame1")), frameBefore);
    EXPECT_EQ(Background(Child(&report, "barMyScore")), QColor(0, 128, 0));

    report.setAllowPrint(false);
    EXPECT_FALSE(print->isEnabled());
    auto* ok = Child<QPushButton>(&report, "Command1");
    EXPECT_EQ(ok->text(), "&Ok");
    ok->click();
    EXPECT_FALSE(report.isVisible());
}

// ---------------------------------------------------------------- Form2

void WriteBmp(const QString& path, const QColor& colour) {
    // The 8 by 8 size lets the logo tests tell a loaded file from the stock picture.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "BMP"));
}

void WriteBroken(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Starts like a BMP header but holds no picture, so loading it fails and the logo choice must
    // fall through to the next candidate.
    file.write("BM this is no picture");
}

TEST(IntroScreenTest, TextsSizeAndLayout) {
    IntroScreen intro;
    // An empty folder leaves the stock logo in place with no picture file.
    intro.fill("Algebra 1", "Ms Rivera", QString());
    intro.show();
    EXPECT_EQ(intro.objectName(), "Form2");
    EXPECT_TRUE(intro.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(IsFixedSize(&intro, Px(7215), Px(5175)));

    auto* name = Child<QLabel>(&intro, "Label1");
    EXPECT_EQ(name->text(), "Algebra 1");
    EXPECT_DOUBLE_EQ(name->font().pointSizeF(), 18);
    EXPECT_TRUE(name->font().bold());
    EXPECT_EQ(TextColour(name), QColor(0, 0, 128));
    auto* owner = Child<QLabel>(&intro, "Label2");
    EXPECT_EQ(owner->text(), "Ms Rivera");
    EXPECT_DOUBLE_EQ(owner->font().pointSizeF(), 12);
    EXPECT_TRUE(owner->font().bold());
    EXPECT_EQ(Child<QLabel>(&intro, "Label3(0)")->text(), "Created by:");
    EXPECT_EQ(Child<QLabel>(&intro, "Label3(1)")->text(), "Quorvel Dovetto v2.01");
    for (const char* shape : {"Shape1", "Line1", "Line2", "Line3(0)", "Line3(1)"})
        Child(&intro, shape);

    auto* logo = Child<ui::PictureBox>(&intro, "Image1");
    EXPECT_EQ(logo->size(), QSize(Px(3615), Px(3375)));
    // The logo sits in the right half of the screen and does not run past its right edge.
    EXPECT_GT(logo->geometry().center().x(), intro.width() / 2);
    EXPECT_LE(logo->geometry().right(), intro.width());
    EXPECT_EQ(logo->accessibleName(), "Test logo");
    EXPECT_FALSE(logo->picture().isNull());  // the stock picture
    EXPECT_TRUE(logo->pictureFile().isEmpty());
}

TEST(IntroScreenTest, TheTestsOwnLogoWinsOverTheDefaultOverTheStockPicture) {
    struct Case {
        const char* name;
        QStringList good, broken;
        QString expected;  // the file shown; empty for the stock picture
    };
    // Priority is a logo named after the test, then default.bmp, then the stock picture; a file
    // that fails to load is passed over, names match in any letter case, and the blue Other
    // test.bmp written in every case must never be chosen.
    const Case cases[] = {
        {"both", {"default.bmp", "Algebra 1.bmp"}, {}, "Algebra 1.bmp"},
        {"only default", {"default.bmp"}, {}, "default.bmp"},
        {"none", {}, {}, ""},
        {"broken own logo", {"default.bmp"}, {"Algebra 1.bmp"}, "default.bmp"},
        {"broken default", {}, {"default.bmp"}, ""},
        {"other letter case", {"DEFAULT.BMP", "algebra 1.BMP"}, {}, "algebra 1.BMP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        WriteBmp(dir.filePath("Other test.bmp"), Qt::blue);
        for (const QString& file : c.good) WriteBmp(dir.filePath(file), Qt::red);
        for (const QString& file : c.broken) WriteBroken(dir.filePath(file));

        IntroScreen intro;
        auto* logo = Child<ui::PictureBox>(&intro, "Image1");
        // Taken before fill so the stock cases can be compared image to image.
        const QPixmap stock = logo->picture();
        intro.fill("Algebra 1", "Ms Rivera", dir.path());
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(logo->pictureFile().isEmpty());
            EXPECT_EQ(logo->picture().toImage(), stock.toImage());
        } else {
            EXPECT_EQ(QFileInfo(logo->pictureFile()).fileName(), c.expected);
            // The 8 by 8 size proves that the written file was loaded rather than the stock
            // picture.
            EXPECT_EQ(logo->picture().size(), QSize(8, 8));
        }
    }
}

TEST(IntroScreenTest, OnlyStartTestClosesIt) {
    IntroScreen intro;
    intro.show();
    // Escape does nothing; only the default Start Test button closes the screen.
    QTest::keyClick(&intro, Qt::Key_Escape);
    EXPECT_TRUE(intro.isVisible());
    auto* start = Child<QPushButton>(&intro, "Command1");
    EXPECT_EQ(start->text(), "&Start Test");
    EXPECT_TRUE(start->isDefault());
    start->click();
    EXPECT_FALSE(intro.isVisible());
}

// ---------------------------------------------------------------- frmInstructions

TEST(FrmInstructionsTest, ShowsTheFileAsStoredReadOnly) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Algebra 1.txt");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file holds a byte above 127 and CR LF line ends; the screen must show that byte as
        // the UTF-8 character in the expected text below, with each CR LF turned into a plain line
        // end.
        file.write("Read each question caref\xE9lly.\r\n\r\nPress Next.\r\n");
    }
    FrmInstructions screen;
    ASSERT_TRUE(screen.loadInstructions(path));
    screen.show();
    EXPECT_EQ(screen.objectName(), "frmInstructions");
    EXPECT_TRUE(screen.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(IsFixedSize(&screen, Px(7335), Px(6270)));
    Child(&screen, "Shape1");

    auto* text = Child<QPlainTextEdit>(&screen, "Text1");
    EXPECT_EQ(text->toPlainText(),
              QString::fromUtf8("Read each question caref\xC3\xA9lly.\n\nPress Next.\n"));
    // Four blocks: the first line, the empty line, Press Next., and the empty block after the
    // final line end.
    EXPECT_EQ(text->document()->blockCount(), 4);
    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_NE(text->focusPolicy() & Qt::TabFocus, 0);
    EXPECT_EQ(text->accessibleName(), "Instructions");
    // Typing into the read-only box must not change it, even though the box still takes Tab focus
    // and so can be reached by keyboard.
    QTest::keyClicks(text, "typed");
    EXPECT_FALSE(text->toPlainText().contains("typed"));

    // A file that cannot be read leaves the text empty.
    EXPECT_FALSE(screen.loadInstructions(dir.filePath("missing.txt")));
    // The failed load clears the text that the earlier load put there.
    EXPECT_TRUE(text->toPlainText().isEmpty());
}

TEST(FrmInstructionsTest, OnlyBeginTestClosesIt) {
    FrmInstructions screen;
    screen.show();
    auto* begin = Child<QPushButton>(&screen, "Command1");
    EXPECT_EQ(begin->text(), "BEGIN TEST");
    EXPECT_DOUBLE_EQ(begin->font().pointSizeF(), 15.75);
    EXPECT_TRUE(begin->font().bold());
    // The button spans more than nine tenths of the screen's width and sits wholly below the text
    // box; Escape leaves the screen open, and Return closes it.
    EXPECT_GT(begin->width(), screen.width() * 9 / 10);
    EXPECT_GT(begin->y(), Child(&screen, "Text1")->geometry().bottom());
    QTest::keyClick(&screen, Qt::Key_Escape);
    EXPECT_TRUE(screen.isVisible());
    QTest::keyClick(&screen, Qt::Key_Return);
    EXPECT_FALSE(screen.isVisible());
}

}  // namespace
