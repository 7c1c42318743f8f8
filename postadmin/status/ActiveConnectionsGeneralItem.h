#pragma once

#include "StatusListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One open connection: "Secure" as Yes or No, "Time" as hours, minutes and
// seconds. "Time" sorts by the seconds, "From" by address and port.
class ActiveConnectionsGeneralItem : public StatusListItem
{
public:
    ActiveConnectionsGeneralItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    bool sortNumber(int column, qint64 *number) const override;

    // The connection picture, loaded once and shared by every row of both
    // connection lists.
    static const QPixmap &pixmap();
    // Seconds as "hh:mm:ss"; hours are not wrapped at 24. A text that is no
    // number, or a negative one, is 00:00:00.
    static QString time(const QString &seconds);
    // Orders "address[:port]" texts by the IPv4 address's value, then by
    // the port; a text that is no IPv4 address sorts with 255.255.255.255.
    // Negative, 0 or positive as a is before, with or after b.
    static int compareIpAddresses(const QString &a, const QString &b);
    // The sort value of such a text: the address's value above the port.
    static qint64 ipAddressOrder(const QString &text);
};
