#pragma once

#include "VCheckListItem.h"

#include <QPixmap>

class VListView;

// One remote server in the ETRN list: its check box is "Enabled", the
// server cell carries the section's icon and "Auth" shows Yes or No.
class EtrnServersItem : public VCheckListItem
{
public:
    EtrnServersItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    QString checkColumnName() const override;

    // The row icon, loaded once and shared by every row.
    static const QPixmap &pixmap();
};
