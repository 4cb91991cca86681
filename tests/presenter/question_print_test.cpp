// What "Print Question" puts on paper: the items of the print job, with their fonts.
#include <gtest/gtest.h>

#include "question_print.h"

namespace quorvel::presenter {
namespace {

using ui::PrintItem;

PrintItem Item(const QString& text, bool bold = false, bool italic = false,
               bool underline = false) {
    // Only the text and the three style flags are set; font and line ending keep their defaults.
    PrintItem item;
    item.text = text;
    item.bold = bold;
    item.italic = italic;
    item.underline = underline;
    return item;
}
PrintItem Bold(const QString& text) { return Item(text, true); }
PrintItem Italic(const QString& text) { return Item(text, false, true); }
PrintItem BoldItalic(const QString& text) { return Item(text, true, true); }
PrintItem Empty() { return Item({}); }

// Every printed line is indented by four spaces.
QString Line(const QString& text) { return QStringLiteral("    ") + text; }

// The on-screen order is Oslo, Rome, Paris with two empty labels, and Rome, at position 1, is the
// right answer.
QuestionOnScreen Capitals() {
    QuestionOnScreen shown;
    shown.testName = QStringLiteral("Geography");
    // The counter keeps its padding blanks. The header prints it after "Question :", which gives
    // "Question : 3 of  12".
    shown.counter = QStringLiteral(" 3 of  12");
    shown.question = QStringLiteral("Which city is the capital of Italy?");
    shown.choices = {QStringLiteral("Oslo"), QStringLiteral("Rome"), QStringLiteral("Paris"),
                     QString(), QString()};
    shown.kind = QStringLiteral("MULTIPLE");
    shown.correctAnswer = QStringLiteral("Rome");
    shown.explanation = QStringLiteral("Rome has been the capital since 1871.");
    return shown;
}

QuestionOnScreen TypedQuestion() {
    QuestionOnScreen shown = Capitals();
    shown.question = QStringLiteral("Name the capital of France.");
    shown.choices = {};
    shown.selected = 0;  // button A stays pressed beside the box
    shown.kind = QStringLiteral("TYPED");
    shown.correctAnswer = QStringLiteral("Paris");
    shown.explanation = QString();
    return shown;
}

// The header is items 0 to 6: an empty item, an underlined empty item, the title, a blank, the
// test name, a blank and the question counter.
constexpr int kHeaderItems = 7;

// The items after the header and the body's empty line.
QList<PrintItem> Body(const ui::PrintJob& job) {
    // Skips the seven header items and the empty item after them, so the result starts at the
    // question text. For Capitals that is index 8.
    return job.items.mid(kHeaderItems + 1);
}

void ExpectItems(const QList<PrintItem>& actual, const QList<PrintItem>& expected) {
    // The sizes are compared first so the loop below never indexes past either list.
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        const PrintItem& a = actual[i];
        const PrintItem& e = expected[i];
        // Prints the text and all three style flags on a mismatch, because operator== alone does
        // not say which one differs.
        EXPECT_EQ(a, e) << "item " << i << ": \"" << a.text.toStdString() << "\" bold " << a.bold
                        << " italic " << a.italic << " underline " << a.underline
                        << " expected \"" << e.text.toStdString() << "\" bold " << e.bold
                        << " italic " << e.italic << " underline " << e.underline;
    }
}

TEST(QuestionPrint, UnmarkedWithoutASelection) {
    const ui::PrintJob job = BuildQuestionPrint(Capitals(), false);
    EXPECT_EQ(job.copies, 1);

    // The title is padded to 69 columns so the underline of item 2 runs on under the blanks. With
    // the indent that gives 4 + 69 = 73 characters, checked at the end of this test.
    const QString title = QStringLiteral("QUORVEL DOVETTO v 2.0").leftJustified(69, ' ');
    ExpectItems(job.items, {
        Empty(),
        Item({}, true, false, true),
        Item(Line(title), true, false, true),  // the underline runs on under the blanks
        Bold(Line({})),
        Bold(Line("Geography")),
        Bold(Line({})),
        Bold(Line("Question : 3 of  12")),
        Empty(),
        Item(Line("Which city is the capital of Italy?")),
        Empty(),
        // On-screen order, no italics, no bold, nothing for the empty labels.
        Item(Line("Oslo")),
        Item(Line("Rome")),
        Item(Line("Paris")),
    });
    // Every item, header included, uses 12-point Courier and ends its line.
    for (const PrintItem& item : job.items) {
        EXPECT_EQ(item.fontName, "Courier");
        EXPECT_EQ(item.fontSize, 12);
        EXPECT_TRUE(item.endsLine);
    }
    EXPECT_EQ(job.items[2].text.size(), 4 + 69);
}

TEST(QuestionPrint, UnmarkedShowsTheSelectionInItalics) {
    QuestionOnScreen shown = Capitals();
    // selected counts on-screen positions from 0, so 2 is Paris, the third label.
    shown.selected = 2;
    ExpectItems(Body(BuildQuestionPrint(shown, false)),
                {Item(Line("Which city is the capital of Italy?")), Empty(), Item(Line("Oslo")),
                 Item(Line("Rome")), Italic(Line("Paris"))});
}

TEST(QuestionPrint, MarkedAfterACorrectChoice) {
    QuestionOnScreen shown = Capitals();
    // With marking on, the right answer is bold and the selection italic. A correct selection is
    // therefore bold and italic, followed by two empty items, the answer block, one more empty
    // item and the explanation.
    shown.selected = 1;
    ExpectItems(Body(BuildQuestionPrint(shown, true)),
                {Item(Line("Which city is the capital of Italy?")), Empty(),
                 Item(Line("Oslo")), BoldItalic(Line("Rome")), Item(Line("Paris")),
                 Empty(), Empty(),
                 Item(Line("Correct Answer Is:")), Item(Line("Rome")),
                 Empty(),
                 Item(Line("EXPLANATION:")), Item(Line("Rome has been the capital since 1871."))});
}

TEST(QuestionPrint, MarkedAfterAWrongChoiceWithoutExplanation) {
    QuestionOnScreen shown = Capitals();
    shown.selected = 0;
    // An explanation of blanks is treated as none: there is neither an EXPLANATION heading nor the
    // empty item before it.
    shown.explanation = QStringLiteral("   ");  // blanks only: no explanation
    ExpectItems(Body(BuildQuestionPrint(shown, true)),
                {Item(Line("Which city is the capital of Italy?")), Empty(),
                 Italic(Line("Oslo")), Bold(Line("Rome")), Item(Line("Paris")),
                 Empty(), Empty(),
                 Item(Line("Correct Answer Is:")), Item(Line("Rome"))});
}

TEST(QuestionPrint, TextsAreTrimmedAndComparedExactly) {
    QuestionOnScreen shown = Capitals();
    // The question, each choice and the correct answer are trimmed before printing and before
    // comparing.
    shown.question = QStringLiteral("  Which one?  ");
    // Worked example: " ROME " trims to "ROME", which differs in case from "Rome" and stays plain.
    // "Rome   " trims to "Rome", equal to the trimmed correct answer, and prints bold. The label
    // of blanks and the null label print nothing.
    shown.choices = {QStringLiteral(" ROME "), QStringLiteral("Rome   "), QStringLiteral("   "),
                     QString(), QStringLiteral("Oslo")};
    shown.correctAnswer = QStringLiteral(" Rome ");
    shown.explanation = QString();
    ExpectItems(Body(BuildQuestionPrint(shown, true)),
                {Item(Line("Which one?")), Empty(),
                 Item(Line("ROME")),  // letter case counts
                 Bold(Line("Rome")),
                 Item(Line("Oslo")),  // a label of blanks prints nothing
                 Empty(), Empty(), Item(Line("Correct Answer Is:")), Item(Line("Rome"))});
}

TEST(QuestionPrint, TypedAnswerLayout) {
    struct Case {
        const char* name;
        QString kind, typed;
        bool mark;
        QList<PrintItem> afterQuestion;
    };
    const QList<PrintItem> answerBlock = {Empty(), Empty(), Item(Line("Correct Answer Is:")),
                                          Item(Line("Paris"))};
    // The typed answer is printed trimmed and in italics where the choices would go. It is bold
    // only on an exact, case-sensitive match once marked. The last two cases show that a kind is
    // treated as typed when its first four letters are "TYPE", in either letter case.
    const Case cases[] = {
        {"empty answer, unmarked", "TYPED", "", false, {Italic(Line({}))}},
        {"answer, unmarked", "TYPED", "  Paris ", false, {Italic(Line("Paris"))}},
        {"right answer, marked", "TYPED", "Paris", true,
         QList<PrintItem>{BoldItalic(Line("Paris"))} + answerBlock},
        {"other case, marked", "TYPED", "paris", true,
         QList<PrintItem>{Italic(Line("paris"))} + answerBlock},
        {"kind in small letters", "typed", "", false, {Italic(Line({}))}},
        {"first four letters TYPE", "TYPEx", "", false, {Italic(Line({}))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuestionOnScreen shown = TypedQuestion();
        shown.kind = c.kind;
        shown.typedAnswer = c.typed;
        ExpectItems(Body(BuildQuestionPrint(shown, c.mark)),
                    QList<PrintItem>{Item(Line("Name the capital of France.")), Empty()} +
                        c.afterQuestion);
    }
}

TEST(QuestionPrint, TrueFalseUsesTheChoiceLayout) {
    QuestionOnScreen shown = Capitals();
    // A kind that does not start with "TYPE" uses the choice layout, even when it is cut short
    // like this one.
    shown.kind = QStringLiteral("TRUE/FA");
    shown.question = QStringLiteral("Rome is in Italy.");
    shown.choices = {QStringLiteral("TRUE"), QStringLiteral("FALSE"), QString(), QString(),
                     QString()};
    shown.correctAnswer = QStringLiteral("TRUE");
    shown.explanation = QString();
    // Position 1 is FALSE, a wrong choice, so it is italic while TRUE is bold as the right answer.
    // The three empty labels print nothing.
    shown.selected = 1;
    ExpectItems(Body(BuildQuestionPrint(shown, true)),
                {Item(Line("Rome is in Italy.")), Empty(), Bold(Line("TRUE")),
                 Italic(Line("FALSE")), Empty(), Empty(), Item(Line("Correct Answer Is:")),
                 Item(Line("TRUE"))});
}

TEST(QuestionPrint, LongTextsAreWrappedInOneItem) {
    QuestionOnScreen shown = Capitals();
    shown.testName = QStringLiteral("Caf\u00e9 culture");
    // Eighty-one characters are too long for one line with its indent. They are broken at the
    // space, and both parts stay in one item joined by CR LF, each part indented.
    shown.question = QString(60, 'a') + QStringLiteral(" ") + QString(20, 'b');
    const ui::PrintJob job = BuildQuestionPrint(shown, false);
    // A non-ASCII test name is printed as it is.
    EXPECT_EQ(job.items[4].text, Line(QStringLiteral("Caf\u00e9 culture")));
    EXPECT_EQ(job.items[kHeaderItems + 1].text,
              Line(QString(60, 'a')) + QStringLiteral("\r\n") + Line(QString(20, 'b')));
}

}  // namespace
}  // namespace quorvel::presenter
