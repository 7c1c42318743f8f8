/*
 * Supplies the column names for the rule's check box and order, and colours the row after the base
 * class has shown it. An invalid colour leaves the backgrounds as they are.
 */
#include "FLogRegExpItem.h"

#include "DBRow.h"
#include "UtUtils.h"

#include <QBrush>

FLogRegExpItem::FLogRegExpItem(QTreeWidget *list, DBRow *row, VCols *cols)
    : VOrderListItem<VCheckListItem>(list, row, cols)
{
    m_keepShownRow = true;
}

QString FLogRegExpItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}

QString FLogRegExpItem::orderName() const
{
    return QStringLiteral("Order");
}

bool FLogRegExpItem::showCol(const VCol &col)
{
    (void)col;
    return false;
}

QColor FLogRegExpItem::ruleColor() const
{
    const DBRow *shown = shownRow();
    return shown ? utString2Color(shown->text("Color")) : QColor();
}

void FLogRegExpItem::show()
{
    VOrderListItem<VCheckListItem>::show();
    const QColor color = ruleColor();
    if (!color.isValid())
        return;
    // Outside a tree there is no column count to ask, so the item's own cells set the limit.
    const int columns = treeWidget() ? treeWidget()->columnCount() : cellCount();
    for (int c = 0; c < columns; ++c)
        setBackground(c, QBrush(color));
}
