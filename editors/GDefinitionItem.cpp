/*
 * Builds the two levels of the tree, name nodes and row entries, which are told apart by whether a
 * row is bound.
 */
#include "GDefinitionItem.h"

#include "DBRow.h"

GDefinitionItem::GDefinitionItem(QTreeWidget *view, const QString &name, VCols *cols)
    : VCheckListItem(view, nullptr, cols, WithoutBox)
    , m_name(name)
{
}

GDefinitionItem::GDefinitionItem(GDefinitionItem *node, DBRow *row, VCols *cols)
    : VCheckListItem(node, row, cols, WithBox)
    , m_name(row ? row->text("Name") : QString())
{
}

GDefinitionItem *GDefinitionItem::node()
{
    // An entry whose m_row has been cleared counts as a node, so fetch its node before clearing
    // it.
    if (isNode())
        return this;
    return static_cast<GDefinitionItem *>(parent());
}

bool GDefinitionItem::isEditable() const
{
    return !isNode();
}

QString GDefinitionItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}
