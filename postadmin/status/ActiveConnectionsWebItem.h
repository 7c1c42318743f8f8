#pragma once

#include "StatusListItem.h"

#include <QString>

class VListView;

// One web-mail session: "Expires" as the local date and time. "Client
// Address" sorts by the address's value, "Expires" by the time.
class ActiveConnectionsWebItem : public StatusListItem
{
public:
    ActiveConnectionsWebItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    bool sortNumber(int column, qint64 *number) const override;

    // Seconds since 1970 (UTC) as the locale's short local date and time;
    // a text that is no number is the start of 1970.
    static QString time(const QString &seconds);
};
