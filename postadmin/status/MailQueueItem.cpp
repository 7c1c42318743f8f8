#include "MailQueueItem.h"

#include "MailImages.h"
#include "Time.h"
#include "VCol.h"
#include "VListView.h"
#include "VpbUtCombo.h"

#include <QIcon>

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

// Part n (from 0) of the text between single separators, as split() gives
// them; empty past the last part. Reading a row's times makes no lists.
QStringView partOf(QStringView text, QChar separator, int n)
{
    qsizetype from = 0;
    for (int i = 0; i < n; ++i) {
        const qsizetype at = text.indexOf(separator, from);
        if (at < 0)
            return {};
        from = at + 1;
    }
    const qsizetype end = text.indexOf(separator, from);
    return text.mid(from, end < 0 ? -1 : end - from);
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

} // namespace

QDateTime MailQueueItem::getDateFromString(const QString &text, bool *ok)
{
    *ok = false;
    bool number = false;
    const int day = partOf(text, u' ', 0).toInt(&number);
    if (!number)
        return {};
    const int month = monthOf(partOf(text, u' ', 1)) + 1;
    const int year = partOf(text, u' ', 2).toInt(&number);
    if (!number)
        return {};
    const QStringView clock = partOf(text, u' ', 3);
    int hms[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        hms[i] = partOf(clock, u':', i).toInt(&number);
        if (!number)
            return {};
    }
    const QDate date(year, month, day);
    const QTime time(hms[0], hms[1], hms[2]);
    if (!date.isValid() || !time.isValid())
        return {};
    *ok = true;
    return QDateTime(date, time, Qt::UTC);
}

qint64 MailQueueItem::dateOrder(const QString &text)
{
    bool ok = false;
    const QDateTime when = getDateFromString(text, &ok);
    return ok ? when.toSecsSinceEpoch() : std::numeric_limits<qint64>::min();
}

int MailQueueItem::compareDate(const QString &a, const QString &b)
{
    return vpbUtCompareNums<qint64>(dateOrder(a), dateOrder(b), false);
}
