#pragma once

#include "VCheckListItem.h"
#include "VOrderListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One attachment rule in the list: its check box is the rule's "Enabled",
// the rows read in ascending "Order", and the type and action cells show
// their texts (the stored number where a value has no text).
class AttachmentFilterItem : public VOrderListItem<VCheckListItem>
{
public:
    AttachmentFilterItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    QString checkColumnName() const override;
    QString orderName() const override;

    // The rule icon, loaded once and shared by every row.
    static const QPixmap &pixmap();
    // The texts of a stored "Type" and "Action"; empty for a value without one.
    static QString type(const QString &value);
    static QString action(const QString &value);
};
