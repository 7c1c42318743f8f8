#pragma once

#include "VListViewItem.h"

#include <QPixmap>

class DBTable;
class QTreeWidget;

// One user template in the list: the icon with the name, the description,
// the authentication type by its display name, the rights, and both quotas
// ("Unlimited" for 0).
class TemplateItem : public VListViewItem
{
public:
    // `authTypes` names the authentication types (not owned).
    TemplateItem(QTreeWidget *list, DBRow *row, VCols *cols, DBTable *authTypes);

    bool showCol(const VCol &col) override;

    // The template icon, loaded once and shared for the life of the program.
    static const QPixmap &pixmap();

private:
    DBTable *m_authTypes;
};
