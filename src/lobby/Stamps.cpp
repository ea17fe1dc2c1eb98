/*
 * Formats dates and times in a locale's short date and long time formats, with the time-zone
 * letters dropped, and joins them into the lobby's text stamps.
 */
#include "lobby/Stamps.h"

#include "platform/Latin1.h"

namespace lobby {
namespace {

// The long time format without its time-zone letters ("t") and the blanks around them;
// quoted literals are kept as they are.
QString timeFormatWithoutZone(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // The quote toggles before the check, so the quote itself is kept and a "t" inside quotes
        // is left alone.
        if (c == u'\'') quoted = !quoted;
        if (!quoted && c == u't') continue;
        out += c;
    }
    // For example, "h:mm:ss AP t" loses its "t" and becomes "h:mm:ss AP ", and simplified() then
    // trims it to "h:mm:ss AP".
    return out.simplified();
}

} // namespace

std::string ShortDateText(const QDate& date, const QLocale& locale) {
    return platform::SWithBlanks(locale.toString(date, QLocale::ShortFormat));
}

std::string LongTimeText(const QTime& time, const QLocale& locale) {
    return platform::SWithBlanks(locale.toString(time, timeFormatWithoutZone(locale)));
}

std::string ShortTimeText(const QTime& time, const QLocale& locale) {
    return platform::SWithBlanks(locale.toString(time, QLocale::ShortFormat));
}

std::string StampA(const QDateTime& at, const QLocale& locale) {
    // The date and time are joined by a single "/", giving the short date, then "/", then the long
    // time.
    return ShortDateText(at.date(), locale) + "/" + LongTimeText(at.time(), locale);
}

std::string StampB(const QDateTime& at, const QLocale& locale) {
    // The same parts as StampA, but worded "on … at …".
    return "on " + ShortDateText(at.date(), locale) + " at " + LongTimeText(at.time(), locale);
}

std::string ComposerStamp(const QDateTime& at, const QLocale& locale) {
    return " le " + ShortDateText(at.date(), locale) + " \xE0 " + LongTimeText(at.time(), locale);
}

} // namespace lobby
