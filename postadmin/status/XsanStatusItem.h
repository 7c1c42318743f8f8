#pragma once

#include "StatusListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One member of the Xsan cluster: role and failover priority as texts
// (a value outside their tables as the number sent); "Opened Folders"
// sorts by the number.
class XsanStatusItem : public StatusListItem
{
public:
    XsanStatusItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    bool sortNumber(int column, qint64 *number) const override;

    // The member picture, loaded once and shared by every row.
    static const QPixmap &pixmap();
    // The texts of a role and a priority as sent.
    static QString role(const QString &value);
    static QString priority(const QString &value);
};
