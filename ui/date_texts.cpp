// The date and time texts, sized to the score log's fields.
#include "date_texts.h"

#include "score_log.h"
#include "text_conversion.h"

namespace quorvel::ui {
namespace {

constexpr qsizetype kDateWidth = sizeof(ScoreLogRecord::LogDate);
constexpr qsizetype kTimeWidth = sizeof(ScoreLogRecord::LogTime);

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

}  // namespace quorvel::ui
