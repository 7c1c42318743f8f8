/*
 * Turns the rows of the time ranges editor into text. showCol asks txtName, txtType or txtDesc for
 * a column, and these read the database row and pass its values to the static periodText and
 * daysText. The stored Type decides how Start and End are read: "0" as seconds since midnight, "1"
 * as seconds since Monday 0:00, "2" as seconds since the epoch shown in local time. Node rows show
 * just their name and icon.
 */
#include "GTimeIntItem.h"

#include "DBRow.h"
#include "GEditorImages.h"
#include "VCol.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QIcon>

namespace {

// The context must stay the same as in the QT_TRANSLATE_NOOP marks below, or the marked texts are
// not found in the translation.
QString tr(const char *text)
{
    return QCoreApplication::translate("GTimeIntItem", text);
}

QString clock(int h, int m, int s)
{
    return QString::asprintf("%d:%02d:%02d", h, m, s);
}

// "d. Month yyyy", with " h:mm:ss" unless the time is `omitted`.
QString point(const QDateTime &at, const char *withTime, const char *withoutTime, QTime omitted)
{
    const QString day = at.toString(QStringLiteral("d"));
    const QString month = GTimeIntItem::getLongMonthName(at.date().month());
    const QString year = at.toString(QStringLiteral("yyyy"));
    // Callers pass the time that needs no mention: midnight for a start, 23:59:59 for an end. The
    // text without a time has one placeholder fewer, so it needs its own template.
    if (at.time() == omitted)
        return tr(withoutTime).arg(day, month, year);
    return tr(withTime).arg(day, month, year, at.toString(QStringLiteral("h:mm:ss")));
}

} // namespace

const QPixmap *GTimeIntItem::pixmapTimeIntGroup(bool small)
{
    return GEditorImages::cached(small ? "g_timegroup14.png" : "g_timegroup.png");
}

const QPixmap *GTimeIntItem::pixmap() const
{
    return isNode() ? pixmapTimeIntGroup(false) : GEditorImages::cached("g_timeint.png");
}

// Hours are not wrapped at 24: 86399 gives 23:59:59, but 86400 gives 24:00:00.
void GTimeIntItem::parseTime0(int secs, int *h, int *m, int *s)
{
    *h = secs / 3600;
    *m = (secs % 3600) / 60;
    *s = secs % 60;
}

// For example, 90061 is day 1 with 3661 seconds left, which is Tuesday 1:01:01.
void GTimeIntItem::parseTime1(int secs, int *d, int *h, int *m, int *s)
{
    *d = secs / 86400;
    parseTime0(secs % 86400, h, m, s);
}

QString GTimeIntItem::getLongDayName(int index)
{
    // The table holds the source texts and tr() runs at each call, so the names follow the
    // translator installed at that time.
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("GTimeIntItem", "Monday"),   QT_TRANSLATE_NOOP("GTimeIntItem", "Tuesday"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "Wednesday"), QT_TRANSLATE_NOOP("GTimeIntItem", "Thursday"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "Friday"),   QT_TRANSLATE_NOOP("GTimeIntItem", "Saturday"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "Sunday")};
    if (index < 0 || index > 6)
        return QStringLiteral(" ");
    return tr(names[index]);
}

QString GTimeIntItem::getLongMonthName(int month)
{
    static const char *const names[] = {
        QT_TRANSLATE_NOOP("GTimeIntItem", "January"),   QT_TRANSLATE_NOOP("GTimeIntItem", "February"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "March"),     QT_TRANSLATE_NOOP("GTimeIntItem", "April"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "May"),       QT_TRANSLATE_NOOP("GTimeIntItem", "June"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "July"),      QT_TRANSLATE_NOOP("GTimeIntItem", "August"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "September"), QT_TRANSLATE_NOOP("GTimeIntItem", "October"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "November"),  QT_TRANSLATE_NOOP("GTimeIntItem", "December")};
    // Months count from 1, as QDate::month() does, hence the shift by one below; an invalid date
    // has month 0 and ends here.
    if (month < 1 || month > 12)
        return QString();
    return tr(names[month - 1]);
}

// Gives the period as one sentence, or the empty text for an unknown type. The weekdays of a daily
// period are left to daysText.
QString GTimeIntItem::periodText(const QString &type, const QString &days, qint64 start, qint64 end)
{
    (void)days;
    if (type == QLatin1String("0")) {
        int h1, m1, s1, h2, m2, s2;
        parseTime0(int(start), &h1, &m1, &s1);
        parseTime0(int(end), &h2, &m2, &s2);
        return tr("Daily from %1 to %2").arg(clock(h1, m1, s1), clock(h2, m2, s2));
    }
    if (type == QLatin1String("1")) {
        int d1, h1, m1, s1, d2, h2, m2, s2;
        parseTime1(int(start), &d1, &h1, &m1, &s1);
        parseTime1(int(end), &d2, &h2, &m2, &s2);
        // A span starting at 0:00:00 or ending at 23:59:59 covers that whole day, so the clock
        // time is left out. Its placeholder is filled with the empty text, and the blank beside it
        // stays.
        const QString from = (h1 == 0 && m1 == 0 && s1 == 0) ? QString() : clock(h1, m1, s1);
        const QString to = (h2 == 23 && m2 == 59 && s2 == 59) ? QString() : clock(h2, m2, s2);
        // The four texts go in with one arg() call, which fills the placeholders in a single pass,
        // so nothing inside a value is taken for a placeholder.
        return tr("Weekly from %1 %2 to %3 %4")
            .arg(getLongDayName(d1), from, getLongDayName(d2), to);
    }
    if (type == QLatin1String("2")) {
        // Local time means the same stored second can read differently on computers in different
        // time zones.
        const QDateTime from = QDateTime::fromSecsSinceEpoch(start, Qt::LocalTime);
        const QDateTime to = QDateTime::fromSecsSinceEpoch(end, Qt::LocalTime);
        return point(from, QT_TRANSLATE_NOOP("GTimeIntItem", "From %1. %2 %3 %4"),
                     QT_TRANSLATE_NOOP("GTimeIntItem", "From %1. %2 %3"), QTime(0, 0, 0))
               + QLatin1Char(' ')
               + point(to, QT_TRANSLATE_NOOP("GTimeIntItem", "to %1. %2 %3 %4"),
                       QT_TRANSLATE_NOOP("GTimeIntItem", "to %1. %2 %3"), QTime(23, 59, 59));
    }
    return QString();
}

QString GTimeIntItem::daysText(const QString &type, const QString &days)
{
    // Weekdays belong to daily periods; the other types already name their days in periodText.
    if (type != QLatin1String("0"))
        return QString();
    // No days stored, or just blanks, means the same as all seven.
    if (days == QLatin1String("1234567") || days.simplified().remove(QLatin1Char(' ')).isEmpty())
        return tr("All days");
    // The short words need the exact digits in this order; "21" is spelled out as "Tue, Mon".
    if (days == QLatin1String("12345"))
        return tr("Weekday");
    if (days == QLatin1String("67"))
        return tr("Weekend");
    static const char *const abbreviations[] = {
        QT_TRANSLATE_NOOP("GTimeIntItem", "Mon"), QT_TRANSLATE_NOOP("GTimeIntItem", "Tue"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "Wed"), QT_TRANSLATE_NOOP("GTimeIntItem", "Thu"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "Fri"), QT_TRANSLATE_NOOP("GTimeIntItem", "Sat"),
        QT_TRANSLATE_NOOP("GTimeIntItem", "Sun")};
    QString text;
    // Digits are taken in stored order, 1 for Monday to 7 for Sunday, so "135" reads "Mon, Wed,
    // Fri".
    for (qsizetype i = 0; i < days.size(); ++i) {
        if (i > 0)
            text += QLatin1String(", ");
        const QChar c = days.at(i);
        if (c >= QLatin1Char('1') && c <= QLatin1Char('7'))
            text += tr(abbreviations[c.unicode() - '1']);
    }
    return text;
}

QString GTimeIntItem::txtName() const
{
    if (isNode())
        return name();
    // toLongLong() gives 0 for text that is not a number, so an empty Start of a daily period
    // reads 0:00:00.
    return periodText(rowText(QStringLiteral("Type")), rowText(QStringLiteral("Days")),
                      rowText(QStringLiteral("Start")).toLongLong(),
                      rowText(QStringLiteral("End")).toLongLong());
}

QString GTimeIntItem::txtType() const
{
    if (isNode())
        return QString();
    return daysText(rowText(QStringLiteral("Type")), rowText(QStringLiteral("Days")));
}

QString GTimeIntItem::txtDesc() const
{
    return isNode() ? QString() : rowText(QStringLiteral("Desc"));
}

bool GTimeIntItem::showCol(const VCol &col)
{
    if (col.m_name == QLatin1String("Name")) {
        setText(col.m_section, txtName());
        setIcon(col.m_section, QIcon(*pixmap()));
    } else if (col.m_name == QLatin1String("Type")) {
        // This column shows the weekdays of a daily period, not the stored Type, and stays empty
        // for the other types.
        setText(col.m_section, txtType());
    } else if (col.m_name == QLatin1String("Desc")) {
        setText(col.m_section, txtDesc());
    } else {
        setText(col.m_section, QString());
    }
    return true;
}
