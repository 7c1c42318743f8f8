#pragma once

#include "VListViewItem.h"

#include <QPixmap>

class VListView;

// One current fax call: the direction as picture and text, the whole row
// written in dark green (incoming) or dark blue (outgoing); rows stay in
// the server's order (each new row goes last). Each showing
// takes a fresh copy of the row; the colours come from that copy.
class FaxServerCallsItem : public VListViewItem
{
public:
    FaxServerCallsItem(VListView *list, DBRow *row, VCols *cols);

    void show() override;
    bool showCol(const VCol &col) override;

    // The call picture, loaded once and shared by every row.
    static const QPixmap &pixmap();
};
