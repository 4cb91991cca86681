// A print job: the texts to print, each with its font, built the way a program talks
// to a printer. The Printer service (services.h) puts a job on paper.
#pragma once

#include <QImage>
#include <QList>
#include <QString>

namespace quorvel::ui {

// One printed text with its font; it ends the line or the next item follows on it. Or an
// image, printed as a line of its own.
struct PrintItem {
    QString text;
    QString fontName = QStringLiteral("Courier");
    double fontSize = 12;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool endsLine = true;
    // An image (null for a text): as wide as the page, its height in proportion, or
    // smaller when it would not fit on one page; never split over two.
    QImage image;
    bool operator==(const PrintItem& o) const {
        return text == o.text && fontName == o.fontName && fontSize == o.fontSize &&
               bold == o.bold && italic == o.italic && underline == o.underline &&
               endsLine == o.endsLine && image == o.image;
    }
};

struct PrintJob {
    int copies = 1;
    QString title;  // the document's name, for the print queue and a PDF's properties
    QList<PrintItem> items;
};

// Builds a PrintJob the way a program talks to a printer: set the font, then print
// items that end the line or stay on it.
class PrintJobBuilder {
public:
    void setFontName(const QString& name) { font_.fontName = name; }
    void setFontSize(double size) { font_.fontSize = size; }
    void setBold(bool on) { font_.bold = on; }
    void setItalic(bool on) { font_.italic = on; }
    void setUnderline(bool on) { font_.underline = on; }
    void setCopies(int copies) { job_.copies = copies; }
    void printLine(const QString& text = {});  // prints and ends the line
    void printOnLine(const QString& text);     // prints; the next item follows on the line
    void printImage(const QImage& image);      // a line of its own
    void setTitle(const QString& title) { job_.title = title; }
    const PrintJob& job() const { return job_; }

private:
    PrintItem font_;
    PrintJob job_;
};

// The printed lines of `items`: each line is the pieces printed on it, in order. An
// item that does not end the line continues on the next item's line, a CR LF (or LF)
// inside a text starts a new line, and an empty line is one piece with empty text
// (its font gives the line's height). An image is a line of its own.
QList<QList<PrintItem>> PrintLines(const QList<PrintItem>& items);

}  // namespace quorvel::ui
