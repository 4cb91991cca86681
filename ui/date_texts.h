// The date and the time of day as the score log and the windows write them.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace quorvel::ui {

// Today's date in the system's short date format, e.g. "12/11/98".
QString ShortDateText(const QDateTime& when);
// The time of day in the system's time format, with seconds, e.g. "3:45:12 PM".
QString TimeText(const QDateTime& when);
// The same in a given locale. The texts fit the score log's LogDate and LogTime fields
// (10 and 15 characters): a locale whose form is longer gets "2026-03-14" or "15:45:12".
QString ShortDateText(const QDateTime& when, const QLocale& locale);
QString TimeText(const QDateTime& when, const QLocale& locale);
// A time format with seconds: `format` itself when it shows seconds, otherwise with
// the seconds added after the minutes ("h:mm AP" gives "h:mm:ss AP").
QString TimeFormatWithSeconds(const QString& format);

}  // namespace quorvel::ui
