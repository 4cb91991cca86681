// Building print jobs and breaking them into printed lines.
#include "print_job.h"

#include <QStringList>

namespace quorvel::ui {

// The item starts as a copy of the current font settings in font_, so a later setBold or
// setFontName leaves items already added as they were.
void PrintJobBuilder::printLine(const QString& text) {
    PrintItem item = font_;
    item.text = text;
    item.endsLine = true;
    job_.items.append(item);
}

void PrintJobBuilder::printOnLine(const QString& text) {
    PrintItem item = font_;
    item.text = text;
    item.endsLine = false;
    job_.items.append(item);
}

// An image item keeps the default text and font; PrintLines and the renderer tell it from a text
// only by its non-null image.
void PrintJobBuilder::printImage(const QImage& image) {
    PrintItem item;
    item.image = image;
    job_.items.append(item);
}

// For printOnLine("A") then printLine("B\nC"), "A" stays open, "B" joins it and the break ends the
// line [A, B], then "C" ends a second line: the result is [[A, B], [C]].
QList<QList<PrintItem>> PrintLines(const QList<PrintItem>& items) {
    QList<QList<PrintItem>> lines;
    QList<PrintItem> current;
    auto endLine = [&] {
        lines.append(current);
        current.clear();
    };
    for (const PrintItem& item : items) {
        if (!item.image.isNull()) {
            // An open line is closed first, so the image never shares a line with text.
            if (!current.isEmpty()) endLine();
            current.append(item);
            endLine();
            continue;
        }
        QString text = item.text;
        // CR LF becomes LF before lone CRs are converted, or it would give two breaks and an extra
        // empty line.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList parts = text.split(QLatin1Char('\n'));
        for (int i = 0; i < parts.size(); ++i) {
            const bool last = i == parts.size() - 1;
            // Every piece but the last ends a line; the last ends it only when the item does.
            const bool breaks = !last || item.endsLine;
            // An empty piece only stands for an empty line.
            if (!parts[i].isEmpty() || (current.isEmpty() && breaks)) {
                PrintItem piece = item;
                piece.text = parts[i];
                // From here the line lists carry the breaks, so each piece's own flag is cleared.
                piece.endsLine = false;
                current.append(piece);
            }
            if (breaks) endLine();
        }
    }
    // A final item that did not end its line still makes a last line.
    if (!current.isEmpty()) endLine();
    return lines;
}

}  // namespace quorvel::ui
