// The real services: Qt's message boxes, clock, timers, sound, printing, shell and
// process start.
#include "services.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QInputDialog>
#include <QMessageBox>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdint>
#include <random>
#include <string>

#include "paths.h"
#include "print_job.h"
#include "test_conversion.h"  // WriteWholeFile
#include "text_conversion.h"

namespace quorvel::ui {
namespace {

// An empty title is replaced by the application's display name, so no box shows a blank title bar.
QString TitleOr(const QString& title) {
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

// Each method runs a modal Qt dialog on the stack and returns only when the user has closed it.
class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, const QString& text, const QString& title) override {
        QMessageBox box(QMessageBox::NoIcon, TitleOr(title), text, QMessageBox::Ok, parent);
        box.exec();
    }

    // Only the Yes button gives true; No, Escape and closing the box all give false.
    bool askYesNo(QWidget* parent, const QString& text, const QString& title,
                  Answer defaultAnswer) override {
        QMessageBox box(QMessageBox::Question, TitleOr(title), text,
                        QMessageBox::Yes | QMessageBox::No, parent);
        // The caller chooses what Enter does; Escape always takes the cautious No.
        box.setDefaultButton(defaultAnswer == Answer::Yes ? QMessageBox::Yes : QMessageBox::No);
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    // Enter picks Yes, Escape picks Cancel, and any result other than Yes or No is reported as
    // Cancel.
    Answer askYesNoCancel(QWidget* parent, const QString& text, const QString& title) override {
        QMessageBox box(QMessageBox::Question, TitleOr(title), text,
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::Cancel);
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
        }
    }

    // Cancelling gives std::nullopt, so a caller can tell it apart from accepting an empty text.
    std::optional<QString> inputText(QWidget* parent, const QString& prompt, const QString& title,
                                     const QString& defaultText, const QPoint& topLeft) override {
        QInputDialog box(parent);
        box.setInputMode(QInputDialog::TextInput);
        box.setWindowTitle(TitleOr(title));
        box.setLabelText(prompt);
        box.setTextValue(defaultText);
        // The width is at least 460 pixels, and wider when the dialog's own size hint asks for
        // more.
        box.resize(qMax(box.sizeHint().width(), 460), box.sizeHint().height());  // room for a path
        box.move(topLeft);  // a moved dialog is not centred again when shown
        if (box.exec() != QDialog::Accepted) return std::nullopt;
        return box.textValue();
    }

    // The three file dialogs return an empty string when the user cancels; callers here test for
    // that.
    QString saveFileName(QWidget* parent, const QString& caption, const QString& proposedPath,
                         const QString& filter, QString* selectedFilter) override {
        return QFileDialog::getSaveFileName(parent, caption, proposedPath, filter, selectedFilter);
    }

    QString openFileName(QWidget* parent, const QString& caption, const QString& folder,
                         const QString& filter) override {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    }

    QString folderName(QWidget* parent, const QString& caption, const QString& folder) override {
        return QFileDialog::getExistingDirectory(parent, caption, folder);
    }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

// Never seeded: the sequence is the same after every start of the program.
class UniformRandom : public RandomSource {
public:
    // With a 32-bit mt19937 draw, shifting by 5 keeps 27 bits and shifting by 6 keeps 26; joined,
    // they form an integer below 2^53, and dividing by 2^53 gives a value from 0 up to, but never
    // reaching, 1.
    double next() override {
        // 53 random bits make a double in [0, 1).
        const std::uint64_t high = engine_() >> 5;  // 27 bits
        const std::uint64_t low = engine_() >> 6;   // 26 bits
        return static_cast<double>((high << 26) | low) / 9007199254740992.0;
    }
    // Two random_device draws, the current millisecond time and a per-object call counter are
    // combined with XOR; engine_ is not touched, so calling this leaves the sequence from next()
    // unchanged.
    std::uint64_t uniqueNumber() override {
        std::random_device device;
        return (static_cast<std::uint64_t>(device()) << 32) ^ device() ^
               static_cast<std::uint64_t>(QDateTime::currentMSecsSinceEpoch()) ^ ++calls_;
    }

private:
    std::mt19937 engine_;
    std::uint64_t calls_ = 0;
};

class TimerTicker : public Ticker {
public:
    // The timer is a member with this ticker as its parent, and each timeout is forwarded to
    // Ticker::tick.
    explicit TimerTicker(QObject* parent) : Ticker(parent), timer_(this) {
        connect(&timer_, &QTimer::timeout, this, &Ticker::tick);
    }
    // Zero or a negative interval stops the timer and records 0.
    void setInterval(int milliseconds) override {
        if (milliseconds <= 0) {
            timer_.stop();
            interval_ = 0;
            return;
        }
        // Setting the same interval on a running timer is skipped, because start() would restart
        // the countdown: with a 100 ms interval and 60 ms gone, the next tick stays 40 ms away
        // rather than moving to 100.
        if (milliseconds == interval_ && timer_.isActive()) return;
        interval_ = milliseconds;
        timer_.start(milliseconds);
    }
    // Reports 0 while the ticker is stopped.
    int interval() const override { return interval_; }

private:
    QTimer timer_;
    int interval_ = 0;
};

class TimerTickerFactory : public TickerFactory {
public:
    // The new ticker is handed `parent`; nothing here keeps or deletes it.
    Ticker* createTicker(QObject* parent) override { return new TimerTicker(parent); }
};

// One sound effect per file, kept for the life of the application.
class EffectSound : public SoundPlayer {
public:
    // Sounds never overlap: a request made while another sound is busy is dropped, not queued. A
    // file that does not look like a wave file is skipped before any effect is made.
    void play(const QString& path) override {
        if (!qApp || busy()) return;
        if (!LooksLikeWave(path)) return;
        Entry& entry = effects_[path];
        if (!entry.effect) {
            // Each effect is a child of the application object, and the QPointer turns null if it
            // is deleted.
            entry.effect = new QSoundEffect(qApp);
            entry.effect->setSource(QUrl::fromLocalFile(path));
        }
        // A file that failed to load keeps its Error effect in the map, so it is not tried again.
        if (entry.effect->status() == QSoundEffect::Error) return;
        // The request time is taken again on every play, which starts a new loading grace period
        // in busy().
        entry.requested.start();
        entry.effect->play();
    }

private:
    struct Entry {
        QPointer<QSoundEffect> effect;
        QElapsedTimer requested;
    };

    // A regular file (or a link to one) no larger than any sound, that begins as a wave
    // file does. Its head is read through the core, which refuses a pipe named like a
    // sound without waiting for a writer and never reads a device.
    static bool LooksLikeWave(const QString& path) {
        const std::string file = ToPath(path);
        std::string head;
        // Only the first 12 bytes are read: a wave file has "RIFF" at bytes 0 to 3 and "WAVE" at
        // bytes 8 to 11, with the RIFF size between them.
        if (!IsRegularFileWithin(file, kMaxSoundBytes) || !ReadWholeFile(file, &head, 12)) return false;
        return head.size() == 12 && head.compare(0, 4, "RIFF") == 0 && head.compare(8, 4, "WAVE") == 0;
    }

    // A sound is still going: playing, or waiting to be loaded for a short while
    // (a file that never loads must not silence the program for good).
    bool busy() const {
        // Only effects reported as playing are counted. A Ready one always holds the others off;
        // one still Loading holds them off only for 3000 ms after its last request, so a sound
        // stuck loading for 5 s no longer blocks the rest.
        for (const Entry& entry : effects_) {
            if (!entry.effect || !entry.effect->isPlaying()) continue;
            const auto status = entry.effect->status();
            if (status == QSoundEffect::Ready) return true;
            if (status == QSoundEffect::Loading && entry.requested.isValid() &&
                entry.requested.elapsed() < kLoadingGraceMs)
                return true;
        }
        return false;
    }

    static constexpr qint64 kLoadingGraceMs = 3000;
    // The largest sound file played: the whole sound is loaded into memory.
    static constexpr long long kMaxSoundBytes = 64 * 1024 * 1024;
    QHash<QString, Entry> effects_;
};

// Draws the lines of a job from the top of each page, breaking pages when full.
void RenderJob(QPainter& painter, QPagedPaintDevice& device, const PrintJob& job) {
    // The position y runs in device units from the top of the page, and each line or image moves
    // it down by its height.
    const qreal pageHeight = device.height();
    qreal y = 0;
    for (const QList<PrintItem>& line : PrintLines(job.items)) {
        if (line.size() == 1 && !line[0].image.isNull()) {
            const QImage& image = line[0].image;
            qreal width = device.width();
            // An image is as wide as the page and as tall in proportion: on a 4800-wide page a 400
            // by 300 image is 3600 high, and if the page is 3000 high it shrinks to 4000 by 3000.
            qreal height = width * image.height() / image.width();
            if (height > pageHeight) {
                width *= pageHeight / height;
                height = pageHeight;
            }
            // A new page is started only when something is already on this one, so an item at the
            // top of a page is drawn there instead of leaving a blank page.
            if (y > 0 && y + height > pageHeight) {
                device.newPage();
                y = 0;
            }
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(0, y, width, height), image);
            y += height;
            continue;
        }
        QList<QFont> fonts;
        // The line's height and baseline come from the largest ascent, descent and line spacing of
        // its pieces, so pieces in different sizes share one baseline.
        qreal ascent = 0, descent = 0, spacing = 0;
        for (const PrintItem& piece : line) {
            QFont font(piece.fontName);
            // A Courier font name gets the typewriter hint, so a missing Courier is replaced by a
            // fixed-width font.
            if (piece.fontName.contains(QLatin1String("courier"), Qt::CaseInsensitive))
                font.setStyleHint(QFont::TypeWriter);
            // A size of zero or less prints at 12 points.
            font.setPointSizeF(piece.fontSize > 0 ? piece.fontSize : 12);
            font.setBold(piece.bold);
            font.setItalic(piece.italic);
            font.setUnderline(piece.underline);
            // Metrics are taken for the print device, so heights and widths match its resolution
            // and not the screen's.
            const QFontMetricsF metrics(font, &device);
            ascent = qMax(ascent, metrics.ascent());
            descent = qMax(descent, metrics.descent());
            spacing = qMax(spacing, metrics.lineSpacing());
            fonts.append(font);
        }
        const qreal height = qMax(spacing, ascent + descent);
        if (y > 0 && y + height > pageHeight) {
            device.newPage();
            y = 0;
        }
        qreal x = 0;
        for (int i = 0; i < line.size(); ++i) {
            // An empty piece draws nothing, but its font was already measured above, and that
            // gives an empty line its height.
            if (line[i].text.isEmpty()) continue;
            painter.setFont(fonts[i]);
            painter.drawText(QPointF(x, y + ascent), line[i].text);
            // Each piece starts where the one before ended, measured with the same font and
            // device.
            x += QFontMetricsF(fonts[i], &device).horizontalAdvance(line[i].text);
        }
        y += height;
    }
}

class QtPrinter : public Printer {
public:
    PrintOutcome printJob(QWidget* parent, const PrintJob& job, const QString& pdfFolder) override {
        QPrinter printer(QPrinter::HighResolution);
        // Printed here only means that a printer or a PDF file was chosen; Cancelled or Failed is
        // passed straight back.
        const PrintOutcome chosen = choosePrinter(parent, printer, pdfFolder);
        if (chosen != PrintOutcome::Printed) return chosen;
        // A job asking for zero or fewer copies prints one.
        const int copies = qMax(1, job.copies);
        printer.setCopyCount(copies);
        printer.setDocName(job.title);
        // Where the printer cannot make copies itself, the document is repeated.
        const int passes = printer.supportsMultipleCopies() ? 1 : copies;
        QPainter painter;
        if (!painter.begin(&printer)) return fail(parent, printer, cannotStart(printer));
        for (int pass = 0; pass < passes; ++pass) {
            // Each repeated copy starts on a fresh page.
            if (pass > 0) printer.newPage();
            RenderJob(painter, printer, job);
        }
        // A failed end() or an Error state is shown in a message box and returned as Failed.
        if (!painter.end() || printer.printerState() == QPrinter::Error)
            return fail(parent, printer, tr("the printer reported an error."));
        return PrintOutcome::Printed;
    }

    PrintOutcome printWindowImage(QWidget* window, const QString& pdfFolder) override {
        if (!window) return PrintOutcome::Failed;
        // The window is grabbed before a printer is chosen, so a file dialog opened for a PDF does
        // not get into the picture.
        const QPixmap image = window->grab();
        QPrinter printer(QPrinter::HighResolution);
        const PrintOutcome chosen = choosePrinter(window, printer, pdfFolder);
        if (chosen != PrintOutcome::Printed) return chosen;
        QPainter painter;
        if (!painter.begin(&printer)) return fail(window, printer, cannotStart(printer));
        if (!image.isNull() && image.width() > 0) {
            // The page's width, at the top; smaller only when it would run off the page.
            const qreal pageWidth = printer.width(), pageHeight = printer.height();
            // The image fills the page's width unless that would run past the bottom: an 800 by
            // 600 window on a page 4800 wide and 3000 high gets scale 6, which needs 3600, so the
            // scale drops to 5 and it prints as 4000 by 3000.
            qreal scale = pageWidth / image.width();
            if (image.height() * scale > pageHeight) scale = pageHeight / image.height();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawPixmap(QRectF(0, 0, image.width() * scale, image.height() * scale), image,
                               QRectF(image.rect()));
        }
        if (!painter.end() || printer.printerState() == QPrinter::Error)
            return fail(window, printer, tr("the printer reported an error."));
        return PrintOutcome::Printed;
    }

    PrintOutcome saveJobAsPdf(QWidget* parent, const PrintJob& job, const QString& proposedPath) override {
        QString file = services().dialogs->saveFileName(parent, tr("Save as PDF"), proposedPath,
                                                        tr("PDF files (*.pdf)"));
        // An empty name means the user cancelled the dialog.
        if (file.isEmpty()) return PrintOutcome::Cancelled;
        // The ".pdf" ending is added only when the name has no suffix: "report" becomes
        // "report.pdf", "report.txt" stays as it is.
        if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
        // Made in memory, then written through a new file that takes the old one's place.
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        {
            // The writer lives in its own block, so it has been destroyed before the buffer's
            // bytes are read below; a failed render returns before any file is touched.
            QPdfWriter writer(&pdf);
            writer.setTitle(job.title);
            writer.setCreator(QStringLiteral("Quorvel"));
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
            QPainter painter;
            if (!painter.begin(&writer)) return pdfFailed(parent, tr("the PDF could not be made."));
            RenderJob(painter, writer, job);
            if (!painter.end()) return pdfFailed(parent, tr("the PDF could not be made."));
        }
        // The whole PDF is written in one call, and the status's message becomes the text of the
        // error box.
        const IoStatus written = WriteWholeFile(ToPath(file), pdf.data().toStdString());
        if (!written) return pdfFailed(parent, FromPath(written.message));
        return PrintOutcome::Printed;
    }

    QStringList fontNames() const override { return QFontDatabase::families(); }

private:
    // Wraps a Latin-1 text in a QString; no translation is looked up.
    static QString tr(const char* text) { return QString::fromLatin1(text); }

    // The default printer, or a PDF file when the system has no printer.
    static PrintOutcome choosePrinter(QWidget* parent, QPrinter& printer, const QString& pdfFolder) {
        // When a default printer exists it is used at once, with no print dialog.
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            printer.setPrinterName(info.printerName());
            return PrintOutcome::Printed;
        }
        // The proposed name goes into pdfFolder when one is given; otherwise the bare name is
        // proposed.
        const QString proposed = pdfFolder.isEmpty()
                                     ? QStringLiteral("Quorvel print.pdf")
                                     : QDir(pdfFolder).filePath(QStringLiteral("Quorvel print.pdf"));
        QString file = services().dialogs->saveFileName(
            parent, tr("No printer is installed: save the print as a PDF file"), proposed,
            tr("PDF files (*.pdf)"));
        if (file.isEmpty()) return PrintOutcome::Cancelled;
        if (QFileInfo(file).suffix().isEmpty()) file += QStringLiteral(".pdf");
        // From here the same QPrinter writes a PDF file, so the callers draw with no change.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        return PrintOutcome::Printed;
    }

    static QString cannotStart(const QPrinter& printer) {
        // For PDF output the message names the file in the platform's separators; otherwise it
        // names the printer.
        if (printer.outputFormat() == QPrinter::PdfFormat)
            return QStringLiteral("the file \"%1\" could not be written.")
                .arg(QDir::toNativeSeparators(printer.outputFileName()));
        return QStringLiteral("the printer \"%1\" could not be started.").arg(printer.printerName());
    }

    static PrintOutcome pdfFailed(QWidget* parent, const QString& reason) {
        services().dialogs->message(parent, QStringLiteral("The PDF was not saved: ") + reason);
        return PrintOutcome::Failed;
    }

    static PrintOutcome fail(QWidget* parent, const QPrinter&, const QString& reason) {
        services().dialogs->message(parent, QStringLiteral("The print failed: ") + reason);
        return PrintOutcome::Failed;
    }
};

class DesktopShell : public Shell {
public:
    void openDocument(const QString& target) override {
        static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
        const QUrl url = scheme.match(target).hasMatch() ? QUrl(target) : QUrl::fromLocalFile(target);
        QDesktopServices::openUrl(url);
    }
};

class DetachedProcesses : public ProcessStarter {
public:
    bool start(const QString& program, const QStringList& arguments,
               const QString& workingFolder) override {
        // The started program runs on its own and is not stopped when this one exits; false means
        // it could not be started.
        return QProcess::startDetached(program, arguments, workingFolder);
    }
};

class DialogExec : public ModalRunner {
public:
    // exec() blocks in the dialog's own event loop and returns its result code.
    int exec(QDialog* dialog) override { return dialog->exec(); }
};

}  // namespace

// The services are function-local statics, built on the first call and kept until the program
// ends; every call returns pointers to the same objects, so state such as the sound map and the
// random sequence is shared by all callers.
Services RealServices() {
    static QtDialogs dialogs;
    static SystemClock clock;
    static UniformRandom random;
    static TimerTickerFactory tickers;
    static EffectSound sound;
    static QtPrinter printer;
    static DesktopShell shell;
    static DetachedProcesses processes;
    static DialogExec modals;
    return Services{&dialogs, &clock, &random, &tickers, &sound, &printer, &shell, &processes, &modals};
}

}  // namespace quorvel::ui
