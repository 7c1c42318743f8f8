#pragma once

#include "VListViewItem.h"

#include <QString>

// One listen entry of a service: its address ("All addresses" for the
// address that stands for all) and port.
class ServiceFormItem : public VListViewItem
{
public:
    ServiceFormItem(QTreeWidget *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    // The shown text of a stored listen address.
    static QString ipAddress(const QString &address);
};
