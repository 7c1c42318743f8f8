#pragma once

#include "VCheckListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One internet blacklist in the list: its check box is the row's
// "Enabled"; the action and "ask directly" show as texts.
class SpamFilterBlacklistWndItem : public VCheckListItem
{
public:
    SpamFilterBlacklistWndItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    QString checkColumnName() const override;

    // The row icon, loaded once and shared by every row.
    static const QPixmap &pixmap();
    // "Block", or the score change with its size, for a stored action.
    QString action(int value) const;
};
