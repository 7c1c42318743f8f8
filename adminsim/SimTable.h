#pragma once

#include "SimColumnDef.h"

#include <QList>
#include <QMap>
#include <QString>

// A table of the catalogue. `initialRows` are put into the table when it is
// created empty (rows describing adminsim itself); `sampleRows` only on
// request, into a table that is still empty. Rows map column names to
// literal texts, converted like a client's values. A table that describes
// adminsim itself (`refreshOnOpen`) gets its initial rows back at every
// start, whatever an earlier run left in it.
struct SimTable
{
    using Row = QMap<QString, QString>;

    QString name;
    QList<SimColumnDef> columns;
    QList<Row> initialRows;
    QList<Row> sampleRows;
    bool refreshOnOpen = false;

    // Position of the column (ASCII case ignored), or -1.
    int columnIndex(const QString &column) const;
    bool hasKey() const;
};
