#pragma once

#include "VpbColorListViewItem.h"

#include <QString>

// One archive reader in the mailing-list dialog or wizard, bound to its
// row of the working copy of the access list (no row in the wizard).
// Coloured rows sort before plain ones whichever way the list is sorted.
class MailingListDlgUserItem : public VpbColorListViewItem
{
public:
    MailingListDlgUserItem(QTreeWidget *list, DBRow *row, const QString &name);

    bool operator<(const QTreeWidgetItem &other) const override;
};
