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

bool MailQueueItem::sortNumber(int column, qint64 *number) const
{
    const VCol *col = columnAt(column);
    if (!col)
        return false;
    if (col->isNamed("size")) {
        *number = m_size;
        return true;
    }
    if (col->isNamed("create")) {
        *number = m_create;
        return true;
    }
    if (col->isNamed("nexttry")) {
        *number = m_nexttry;
        return true;
    }
    return false;
}

const QPixmap &MailQueueItem::pixmap()
{
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("mailqueue_list.png"));
    return icon;
}

QDateTime MailQueueItem::getDateFromString(const QString &text, bool *ok)
{
    *ok = false;
    // Views into the text: reading a row's times makes no strings.
    const QList<QStringView> fields = QStringView(text).split(u' ');
    bool number = false;
    const int day = fields.value(0).toInt(&number);
    if (!number)
        return {};
    const int month = vardo::tiny::getMonthNum(fields.value(1).toLatin1().constData()) + 1;
    const int year = fields.value(2).toInt(&number);
    if (!number)
        return {};
    const QList<QStringView> parts = fields.value(3).split(u':');
    int hms[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        hms[i] = parts.value(i).toInt(&number);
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
