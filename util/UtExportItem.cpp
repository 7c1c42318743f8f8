/*
 * Defines the interface's destructor here, so its vtable is emitted once.
 */
#include "UtExportItem.h"

UtExportItem::~UtExportItem() = default;
