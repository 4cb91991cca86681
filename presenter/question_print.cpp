// What "Print Question" puts on paper.
#include "question_print.h"

#include "text_conversion.h"
#include "wrap_text.h"

namespace quorvel::presenter {

namespace {

const QString kTitle = QStringLiteral("QUORVEL DOVETTO v 2.0");
// The title is padded to 69 characters so the underline runs past the text, and it is wrapped at
// kTitleWidth (75) rather than kBodyWidth so it stays one line.
constexpr int kTitleLength = 69;  // the underline runs on under the blanks
constexpr std::int16_t kTitleWidth = 75;
constexpr std::int16_t kBodyWidth = 70;

// Removes blanks (spaces) at both ends.
QString TrimBlanks(const QString& text) {
    // Only spaces are trimmed, not tabs or line breaks: "  a b  " becomes "a b".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
    return text.mid(first, last - first);
}

// WrapText on the file-text form of `text`.
QString Wrapped(const QString& text, std::int16_t width) {
    return ui::FromFileText(WrapText(ui::ToFileText(text), width, 0));
}

void PrintWrapped(ui::PrintJobBuilder& out, const QString& text,
                  std::int16_t width = kBodyWidth) {
    out.printLine(Wrapped(text, width));
}

// "Correct Answer Is:", the answer, and the explanation when there is one.
void PrintCorrectAnswer(ui::PrintJobBuilder& out, const QString& correct,
                        const QString& explanation) {
    // Two blank lines part the answers from the "Correct Answer Is:" heading.
    out.printLine();
    out.printLine();
    PrintWrapped(out, QStringLiteral("Correct Answer Is:"));
    PrintWrapped(out, correct);
    // The explanation and its heading print only when the trimmed explanation is not empty.
    if (!explanation.isEmpty()) {
        out.printLine();
        PrintWrapped(out, QStringLiteral("EXPLANATION:"));
        PrintWrapped(out, explanation);
    }
}

}  // namespace

ui::PrintJob BuildQuestionPrint(const QuestionOnScreen& shown, bool markAnswers) {
    ui::PrintJobBuilder out;

    // Header.
    out.setFontName(QStringLiteral("Courier"));
    out.setFontSize(12);
    out.setBold(false);
    out.setItalic(false);
    out.setCopies(1);
    out.printLine();
    out.setBold(true);
    out.setUnderline(true);
    out.printLine();
    PrintWrapped(out, kTitle.leftJustified(kTitleLength, QLatin1Char(' ')), kTitleWidth);
    out.setUnderline(false);
    PrintWrapped(out, QString());
    PrintWrapped(out, TrimBlanks(shown.testName));
    PrintWrapped(out, QString());
    // With the counter " 3 of  12" this prints "Question : 3 of  12": only the ends are trimmed,
    // so inner spaces stay.
    PrintWrapped(out, TrimBlanks(QStringLiteral("Question :") + shown.counter));
    out.setBold(false);

    // Body.
    out.setBold(false);
    out.setItalic(false);
    out.setFontName(QStringLiteral("Courier"));
    out.setFontSize(12);
    out.printLine();

    const QString question = TrimBlanks(shown.question);
    const QString correct = TrimBlanks(shown.correctAnswer);
    const QString explanation = TrimBlanks(shown.explanation);
    // Only the first four letters count, with case ignored: "typed" and "Type-in" print as typed
    // answers, while "TYP" does not.
    const bool typed = shown.kind.left(4).toUpper() == QLatin1String("TYPE");

    PrintWrapped(out, question);
    out.printLine();

    if (!typed) {
        out.setBold(false);
        out.setItalic(false);
        for (int i = 0; i < static_cast<int>(shown.choices.size()); ++i) {
            const QString text = TrimBlanks(shown.choices[static_cast<std::size_t>(i)]);
            // Blank positions print nothing, so the printed choices close up.
            if (text.isEmpty()) continue;
            if (shown.selected == i) out.setItalic(true);
            // Matching is by trimmed text, so every choice whose text equals the correct answer is
            // bolded.
            if (markAnswers && text == correct) out.setBold(true);
            PrintWrapped(out, text);
            // Styles are reset after each choice so they don't carry into the next one.
            out.setItalic(false);
            out.setBold(false);
        }
        if (markAnswers) PrintCorrectAnswer(out, correct, explanation);
    } else {
        const QString answer = TrimBlanks(shown.typedAnswer);
        // The comparison is exact and case-sensitive; the typed answer is printed in italics even
        // when it is empty.
        if (markAnswers && answer == correct) out.setBold(true);
        out.setItalic(true);
        PrintWrapped(out, answer);
        out.setItalic(false);
        out.setBold(false);
        if (markAnswers) PrintCorrectAnswer(out, correct, explanation);
    }

    return out.job();
}

}  // namespace quorvel::presenter
