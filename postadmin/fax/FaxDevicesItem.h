#pragma once

#include "VListViewItem.h"

#include <QPixmap>

class VListView;

// One fax device in the list: the type column shows the type's text and
// its picture (analog modem, else ISDN).
class FaxDevicesItem : public VListViewItem
{
public:
    FaxDevicesItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;

    // Loaded once and shared by every row.
    static const QPixmap &analogPixmap();
    static const QPixmap &isdnPixmap();
};
