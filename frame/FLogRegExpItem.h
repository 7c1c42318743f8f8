#pragma once

#include "VCheckListItem.h"
#include "VOrderListItem.h"

#include <QColor>
#include <QString>

// One highlighting rule in the rule list: its box is the rule's "Enabled",
// the rows read in ascending "Order", the cells show the row's texts, and
// the row is drawn on the rule's colour as it was last shown (selected rows
// keep the selection colours).
class FLogRegExpItem : public VOrderListItem<VCheckListItem>
{
public:
    FLogRegExpItem(QTreeWidget *list, DBRow *row, VCols *cols);

    QString checkColumnName() const override;
    QString orderName() const override;
    bool showCol(const VCol &col) override;
    void show() override;

    // The colour of the row as last shown; invalid before the first show.
    QColor ruleColor() const;
};
