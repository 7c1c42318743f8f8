#pragma once

#include "VCheckListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One sorting rule in the list: its check box is "Enabled", the sort
// address carries the rule icon.
class Pop3RulesItem : public VCheckListItem
{
public:
    Pop3RulesItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    QString checkColumnName() const override;

    // The rule icon, loaded once and shared by every row.
    static const QPixmap &pixmap();
};
