#pragma once

#include <QString>

// Implemented by a list row (besides QTreeWidgetItem) that exports other
// texts than it shows. The list exporter finds it with a dynamic_cast.
class UtExportItem
{
public:
    virtual ~UtExportItem();
    virtual QString exportText(int column) const = 0;
};
