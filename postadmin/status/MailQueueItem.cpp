#include "MailQueueItem.h"

#include "MailImages.h"
#include "Time.h"
#include "VCol.h"
#include "VListView.h"
#include "VpbUtCombo.h"

#include <QIcon>
#include <QStringTokenizer>

#include <array>
#include <limits>

MailQueueItem::MailQueueItem(VListView *list, DBRow *row, VCols *cols)
    : StatusListItem(list, row, cols),
      m_size(rowText(QStringLiteral("size")).trimmed().toInt()),
      m_create(dateOrder(rowText(QStringLiteral("create")))),
      m_nexttry(dateOrder(rowText(QStringLiteral("nexttry"))))
{
}

bool MailQueueItem::showCol(const VCol &col)
{
    if (col.isNamed("id")) {
        // One icon shared by every row, not one made for each.
        static const QIcon icon(pixmap());
        setIcon(col.m_section, icon);
    }
    return false;
}

namespace {

// The numbers a queue row sorts by.
enum class QueueNumber { None, Size, Create, NextTry };

// The number a column sorts by, found by the column's name. The name last
// looked at is held with its answer: a name at the same address is the
// same text, so that a long sort asks no name again for every row.
QueueNumber queueNumberOf(const VCol &col)
{
    thread_local QString lastName;
    thread_local QueueNumber lastNumber = QueueNumber::None;
    if (lastName.isNull() || col.m_name.constData() != lastName.constData()) {
        lastName = col.m_name;
        lastNumber = col.isNamed("size")   ? QueueNumber::Size
            : col.isNamed("create")        ? QueueNumber::Create
            : col.isNamed("nexttry")       ? QueueNumber::NextTry
                                           : QueueNumber::None;
    }
    return lastNumber;
}

} // namespace

bool MailQueueItem::sortNumber(int column, qint64 *number) const
{
    const VCol *col = columnAt(column);
    if (!col)
        return false;
    switch (queueNumberOf(*col)) {
    case QueueNumber::Size:
        *number = m_size;
        return true;
    case QueueNumber::Create:
        *number = m_create;
        return true;
    case QueueNumber::NextTry:
        *number = m_nexttry;
        return true;
    case QueueNumber::None:
        break;
    }
    return false;
}

const QPixmap &MailQueueItem::pixmap()
{
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("mailqueue_list.png"));
    return icon;
}

namespace {

// The first N parts of the text between single separators, as split()
// gives them; null past the last part. Reading a row's times makes no
// lists.
template <size_t N>
std::array<QStringView, N> partsOf(QStringView text, QChar separator)
{
    std::array<QStringView, N> parts;
    size_t i = 0;
    for (const QStringView part : qTokenize(text, separator)) {
        if (i == N)
            break;
        parts[i++] = part;
    }
    return parts;
}

// The part's number as toInt() reads it; plain digits, as the server
// writes them, are read in place.
int numberOf(QStringView part, bool *ok)
{
    if (!part.isEmpty() && part.size() <= 9) {
        int value = 0;
        bool digits = true;
        for (const QChar c : part) {
            if (c < u'0' || c > u'9') {
                digits = false;
                break;
            }
            value = value * 10 + (c.unicode() - u'0');
        }
        if (digits) {
            *ok = true;
            return value;
        }
    }
    return part.toInt(ok);
}

// The month's number (0 for January) by its three-letter name, any case;
// 0 for any other text.
int monthOf(QStringView name)
{
    // No name of a month is longer.
    if (name.size() > 3)
        return 0;
    char latin1[4] = {};
    for (qsizetype i = 0; i < name.size(); ++i)
        latin1[i] = name[i].unicode() < 0x100 ? char(name[i].unicode()) : '?';
    return vardo::tiny::getMonthNum(latin1);
}

// "3 Jan 2007 10:20:30" (UTC) as a date and a time; false for a text that
// is not one.
bool readDate(QStringView text, QDate *date, QTime *time)
{
    const auto parts = partsOf<4>(text, u' ');
    bool number = false;
    const int day = numberOf(parts[0], &number);
    if (!number)
        return false;
    const int month = monthOf(parts[1]) + 1;
    const int year = numberOf(parts[2], &number);
    if (!number)
        return false;
    const auto clock = partsOf<3>(parts[3], u':');
    int hms[3] = {0, 0, 0};
    for (size_t i = 0; i < 3; ++i) {
        hms[i] = numberOf(clock[i], &number);
        if (!number)
            return false;
    }
    *date = QDate(year, month, day);
    *time = QTime(hms[0], hms[1], hms[2]);
    return date->isValid() && time->isValid();
}

} // namespace

QDateTime MailQueueItem::getDateFromString(const QString &text, bool *ok)
{
    QDate date;
    QTime time;
    *ok = readDate(text, &date, &time);
    return *ok ? QDateTime(date, time, Qt::UTC) : QDateTime();
}

qint64 MailQueueItem::dateOrder(const QString &text)
{
    // The seconds since the epoch, as the UTC date and time give them; read
    // for every row of a long queue, so without a QDateTime.
    static const qint64 epochDay = QDate(1970, 1, 1).toJulianDay();
    QDate date;
    QTime time;
    if (!readDate(text, &date, &time))
        return std::numeric_limits<qint64>::min();
    return (date.toJulianDay() - epochDay) * 86400 + time.msecsSinceStartOfDay() / 1000;
}

int MailQueueItem::compareDate(const QString &a, const QString &b)
{
    return vpbUtCompareNums<qint64>(dateOrder(a), dateOrder(b), false);
}
