#pragma once

#include "VCheckListItem.h"

#include <QString>

// A row of a definition editor's two-level tree: a node that stands for a
// name (no row, no check box) or an entry under its node, bound to one row
// with a check box on its Enabled column. An entry keeps the row's name as
// it was when the entry was made, so that a rename can be noticed.
class GDefinitionItem : public VCheckListItem
{
public:
    // A node, directly under the list.
    GDefinitionItem(QTreeWidget *view, const QString &name, VCols *cols);
    // An entry under its node.
    GDefinitionItem(GDefinitionItem *node, DBRow *row, VCols *cols);

    bool isNode() const { return m_row == nullptr; }
    const QString &name() const { return m_name; }
    // The node of an entry; a node is its own.
    GDefinitionItem *node();

    bool isEditable() const override;
    QString checkColumnName() const override;

private:
    QString m_name;
};
