#pragma once

#include "VListViewItem.h"

#include <QPixmap>

class VListView;

// One number / address mapping in the list; the address column carries
// the mapping picture.
class FaxNumberEmailItem : public VListViewItem
{
public:
    FaxNumberEmailItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;

    // Loaded once and shared by every row.
    static const QPixmap &pixmap();
};
