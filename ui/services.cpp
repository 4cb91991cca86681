// The service registry, the modal and shell helpers, date and time texts and the
// print job builder.
#include "services.h"
#include "text_conversion.h"

#include "score_log.h"

#include <QDialog>
#include <QLocale>

namespace quorvel::ui {

namespace {
constexpr qsizetype kDateWidth = sizeof(ScoreLogRecord::LogDate);
constexpr qsizetype kTimeWidth = sizeof(ScoreLogRecord::LogTime);
}  // namespace

const char* const kMakerWebSite = "https://www.example.org/quorvel/";

Services& services() {
    static Services current = RealServices();
    return current;
}

ScopedServices::ScopedServices(const Services& replacement) : previous_(services()) {
    Services& s = services();
    if (replacement.dialogs) s.dialogs = replacement.dialogs;
    if (replacement.clock) s.clock = replacement.clock;
    if (replacement.random) s.random = replacement.random;
    if (replacement.tickers) s.tickers = replacement.tickers;
    if (replacement.sound) s.sound = replacement.sound;
    if (replacement.printer) s.printer = replacement.printer;
    if (replacement.shell) s.shell = replacement.shell;
    if (replacement.processes) s.processes = replacement.processes;
    if (replacement.modals) s.modals = replacement.modals;
}

ScopedServices::~ScopedServices() { services() = previous_; }

int ExecModal(QDialog* dialog) { return services().modals->exec(dialog); }

void LaunchDocument(QWidget* /*owner*/, const QString& target) {
    services().shell->openDocument(target);
}

namespace {
// The log stores Windows-1252 text: a form in other digits or letters (Arabic-Indic
// digits, say) would arrive there as question marks.
bool FitsFileText(const QString& text) { return FromFileText(ToFileText(text)) == text; }
}  // namespace

QString ShortDateText(const QDateTime& when) { return ShortDateText(when, QLocale::system()); }
QString TimeText(const QDateTime& when) { return TimeText(when, QLocale::system()); }

QString ShortDateText(const QDateTime& when, const QLocale& locale) {
    // The score log keeps 10 characters of the date (LogDate). A short format that
    // writes more (such as "13 Dec 2026") would lose the end of the year, so the numeric
    // year-month-day form stands in for it, as it does for a form the file's code
    // page cannot hold.
    const QString text = locale.toString(when.date(), QLocale::ShortFormat);
    if (text.size() <= kDateWidth && FitsFileText(text)) return text;
    return when.date().toString(QStringLiteral("yyyy-MM-dd"));
}

QString TimeFormatWithSeconds(const QString& format) {
    // Find the letters that are not inside quotes: seconds, and the last run of minutes.
    int minutesEnd = -1;  // one past the last 'm' of the last run of minutes
    int minutesStart = -1;
    bool quoted = false;
    for (int i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (quoted) continue;
        if (c == QLatin1Char('s')) return format;
        if (c == QLatin1Char('m')) {
            if (minutesEnd != i) minutesStart = i;
            minutesEnd = i + 1;
        }
    }
    if (minutesEnd < 0) return format;
    // Seconds follow the minutes with the separator that leads the minutes.
    QString separator = QStringLiteral(":");
    if (minutesStart > 0) {
        const QChar before = format.at(minutesStart - 1);
        if (!before.isLetterOrNumber() && before != QLatin1Char('\'') && !before.isSpace())
            separator = QString(before);
    }
    QString result = format;
    result.insert(minutesEnd, separator + QStringLiteral("ss"));
    return result;
}

QString TimeText(const QDateTime& when, const QLocale& locale) {
    // The score log keeps 15 characters of the time (LogTime); a longer form falls back to
    // the 24-hour clock.
    const QString text =
        locale.toString(when.time(), TimeFormatWithSeconds(locale.timeFormat(QLocale::ShortFormat)));
    if (text.size() <= kTimeWidth && FitsFileText(text)) return text;
    return when.time().toString(QStringLiteral("HH:mm:ss"));
}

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

QList<QList<PrintItem>> PrintLines(const QList<PrintItem>& items) {
    QList<QList<PrintItem>> lines;
    QList<PrintItem> current;
    auto endLine = [&] {
        lines.append(current);
        current.clear();
    };
    for (const PrintItem& item : items) {
        QString text = item.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        const QStringList parts = text.split(QLatin1Char('\n'));
        for (int i = 0; i < parts.size(); ++i) {
            const bool last = i == parts.size() - 1;
            const bool breaks = !last || item.endsLine;
            // An empty piece only stands for an empty line.
            if (!parts[i].isEmpty() || (current.isEmpty() && breaks)) {
                PrintItem piece = item;
                piece.text = parts[i];
                piece.endsLine = false;
                current.append(piece);
            }
            if (breaks) endLine();
        }
    }
    if (!current.isEmpty()) endLine();
    return lines;
}

}  // namespace quorvel::ui
