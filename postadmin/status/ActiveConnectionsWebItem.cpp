/*
 * Shows a web session's expiry as a local date and sorts by the numbers behind the texts. The
 * picture and the address order are borrowed from the general connection item, so both lists look
 * and sort alike.
 */
#include "ActiveConnectionsWebItem.h"

#include "ActiveConnectionsGeneralItem.h"
#include "VCol.h"
#include "VListView.h"

#include <QDateTime>
#include <QIcon>
#include <QLocale>

ActiveConnectionsWebItem::ActiveConnectionsWebItem(VListView *list, DBRow *row, VCols *cols)
    : StatusListItem(list, row, cols)
{
}

bool ActiveConnectionsWebItem::showCol(const VCol &col)
{
    if (col.isNamed("User")) {
        setIcon(col.m_section, QIcon(ActiveConnectionsGeneralItem::pixmap()));
        return false;
    }
    if (col.isNamed("Expires")) {
        setText(col.m_section, time(rowText(col)));
        return true;
    }
    return false;
}

bool ActiveConnectionsWebItem::sortNumber(int column, qint64 *number) const
{
    // An address without a port sorts as if its port were 0.
    if (isColumn(column, "ClientAddress")) {
        *number = ActiveConnectionsGeneralItem::ipAddressOrder(rowText(QStringLiteral("ClientAddress")));
        return true;
    }
    // Sorts by the raw seconds, since locale date texts do not sort in time order.
    if (isColumn(column, "Expires")) {
        *number = rowText(QStringLiteral("Expires")).trimmed().toLongLong();
        return true;
    }
    return false;
}

QString ActiveConnectionsWebItem::time(const QString &seconds)
{
    const qint64 s = seconds.trimmed().toLongLong();
    // The seconds are read as UTC first and only then moved to the local zone: 86400 is midnight
    // UTC on 2 January 1970, shown as the local time of that moment.
    return QLocale().toString(QDateTime::fromSecsSinceEpoch(s, Qt::UTC).toLocalTime(), QLocale::ShortFormat);
}
