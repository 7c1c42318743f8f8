/*
 * Turns the raw texts of a connection row into what the list shows and sorts by. showCol() writes
 * the cells that need another form than the server's text, and sortNumber() goes back to the raw
 * text, so the order does not depend on the shown form. The picture, the time format and the
 * address order are static, so other list items can use them without a connection row.
 */
#include "ActiveConnectionsGeneralItem.h"

#include "MailImages.h"
#include "UtNetUtils.h"
#include "VCol.h"
#include "VListView.h"
#include "VpbUtCombo.h"
#include "VpbUtFormat.h"

#include <QIcon>

ActiveConnectionsGeneralItem::ActiveConnectionsGeneralItem(VListView *list, DBRow *row, VCols *cols)
    : StatusListItem(list, row, cols)
{
}

// True means that the cell's text was set here; "Protocol" gets only its icon and returns false,
// as its text is not set here.
bool ActiveConnectionsGeneralItem::showCol(const VCol &col)
{
    if (col.isNamed("Protocol")) {
        setIcon(col.m_section, QIcon(pixmap()));
        return false;
    }
    if (col.isNamed("Secure")) {
        setText(col.m_section, vpbUtYesNo(rowText(col)));
        return true;
    }
    if (col.isNamed("Time")) {
        setText(col.m_section, time(rowText(col)));
        return true;
    }
    return false;
}

// The number is written only when the result is true; for other columns it is left untouched.
bool ActiveConnectionsGeneralItem::sortNumber(int column, qint64 *number) const
{
    if (isColumn(column, "Time")) {
        *number = rowText(QStringLiteral("Time")).trimmed().toLongLong();
        return true;
    }
    if (isColumn(column, "From")) {
        *number = ipAddressOrder(rowText(QStringLiteral("From")));
        return true;
    }
    return false;
}

const QPixmap &ActiveConnectionsGeneralItem::pixmap()
{
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("activeconnections_tree.png"));
    return icon;
}

QString ActiveConnectionsGeneralItem::time(const QString &seconds)
{
    qint64 s = seconds.trimmed().toLongLong();
    if (s < 0)
        s = 0;
    const QChar zero(u'0');
    // Two digits are a minimum, not a limit: 90061 seconds give 25:01:01, and 360000 give
    // 100:00:00.
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, zero)
        .arg(s % 3600 / 60, 2, 10, zero)
        .arg(s % 60, 2, 10, zero);
}

qint64 ActiveConnectionsGeneralItem::ipAddressOrder(const QString &text)
{
    // The first colon ends the address. Without one the whole text is the address and the port
    // counts as 0, as does a port that is no number or is above 65535.
    const qsizetype colon = text.indexOf(u':');
    quint16 port = 0;
    QString address = text;
    if (colon >= 0) {
        bool ok = false;
        port = text.mid(colon + 1).toUShort(&ok);
        if (!ok)
            port = 0;
        address = text.left(colon);
    }
    const quint64 key = utIpToKeyText(address).toULongLong();
    // The shift leaves the low 16 bits to the port, so the port decides only between equal
    // addresses: key 1 with port 25 gives 65536 + 25 = 65561. A 32-bit key stays below 2^48 here,
    // so the result is not negative.
    return qint64((key << 16) | port);
}

int ActiveConnectionsGeneralItem::compareIpAddresses(const QString &a, const QString &b)
{
    return vpbUtCompareNums<qint64>(ipAddressOrder(a), ipAddressOrder(b), false);
}
