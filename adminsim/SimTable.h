#pragma once

#include "SimColumnDef.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>

// A table of the catalogue. `initialRows` are put into the table when it is
// created empty (rows describing adminsim itself); `sampleRows` only on
// request, into a table that is still empty. Rows map column names to
// literal texts, converted like a client's values. A table that describes
// adminsim itself (`refreshOnOpen`) gets its initial rows back at every
// start, whatever an earlier run left in it. A configuration table
// (`singleRow`) holds one row; when several areas declare it, their sample
// values merge into that row. A server-only table (`serverOnly`) belongs
// to adminsim alone: the console never reads or writes it (every statement
// of a client on it is refused); procedures and the fixture use it through
// the engine's direct reads and writes.
//
// Hooks run for the console's statements only (never for the fixture's
// direct writes or sample rows), on the session's thread inside the
// engine's locking; they must not run statements through the engine.
// - A value check sees each row an insert or update writes, before anything
//   is written: the columns the statement sets, the old row (updates) and
//   the new row, cells as a select answers them. A refusal of any row
//   writes none of them and the client gets its code; the text goes to
//   adminsim's log, so it names the rule, never a value.
// - An after-delete action runs once per deleted row, inside the store
//   transaction of the delete (so it may remove dependent rows with the
//   engine's direct writes); a non-zero code undoes the whole delete.
// - An after-insert action runs once per inserted row, inside the store
//   transaction of the insert (so it may add dependent rows with the
//   engine's direct writes); a non-zero code undoes the insert.
struct SimTable
{
    using Row = QMap<QString, QString>;

    struct Change
    {
        QStringList columns;               // the columns the statement sets, catalogue spelling
        std::optional<QVariantMap> oldRow; // updates only
        QVariantMap newRow;
    };
    struct Verdict
    {
        int code = 0; // 0 accepts
        QString text;
    };
    using ValueCheck = std::function<Verdict(const Change &change)>;
    using DeleteAction = std::function<int(const QVariantMap &deletedRow)>;
    using InsertAction = std::function<int(const QVariantMap &insertedRow)>;

    QString name;
    QList<SimColumnDef> columns;
    QList<Row> initialRows;
    QList<Row> sampleRows;
    bool refreshOnOpen = false;
    bool singleRow = false;
    bool serverOnly = false;
    QList<ValueCheck> valueChecks;
    QList<DeleteAction> afterDelete;
    QList<InsertAction> afterInsert;

    // Position of the column (ASCII case ignored), or -1.
    int columnIndex(const QString &column) const;
    bool hasKey() const;
};

// A configuration table: one row without key, of these columns, and the
// sample row when `sample` names values.
inline SimTable simSingleRow(const QString &name, QList<SimColumnDef> columns, SimTable::Row sample = {})
{
    SimTable t;
    t.name = name;
    t.singleRow = true;
    t.columns = std::move(columns);
    if (!sample.isEmpty())
        t.sampleRows = {std::move(sample)};
    return t;
}
