#pragma once

#include "StatusListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One delivery task: "Status" as its stage text, "Percent" as "45 %",
// "Time" as hours, minutes and seconds. "Time", "Size" and "Percent" sort
// as numbers, the others (the stage included) by their shown texts.
class DeliveryTaskItem : public StatusListItem
{
public:
    DeliveryTaskItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    bool sortNumber(int column, qint64 *number) const override;

    // The task picture, loaded once and shared by every row.
    static const QPixmap &pixmap();
    // The stage text of a "Status" value; a value without one (outside 0
    // to 6, or no number) shows as the number the server sent.
    static QString status(const QString &value);
    static QString percent(const QString &value);
};
