#pragma once

#include "DBTable.h"

#include <QString>
#include <QStringList>

class DBConn;
class DBRow;
struct DBCOL;

// The output streams of the server's logs (table "Log", one row per
// LogName and StreamURL). The server changes streams only through its
// procedure LogCtrl: a new row goes out as an add, a changed row as the
// operations that carry it over; a removed row keeps the table's own
// delete statement.
class FLogTable : public DBTable
{
public:
    // The "Log" column set.
    static const DBCOL *columns();

    FLogTable(DBConn *conn, const QString &table = QStringLiteral("Log"), const DBCOL *cols = columns(),
              bool incremental = false, bool ignoreCase = true, const char *where = nullptr,
              const char *controls = nullptr, bool directory = false, bool keepRowsOnLoad = false);

    QStringList makeInsert(DBRow *row) override;
    QStringList makeUpdate(DBRow *oldRow, DBRow *row) override;
    // The operations that went through are kept in the loaded row, so that
    // a save after a refusal sends only those that did not.
    void takeRanStatements(DBRow *base, const DBRow *row, int ran) override;

    // The LogCtrl call with these arguments (already written as literals or
    // numbers).
    static QString ctrlCall(const QStringList &arguments);
    // A text as the single-quoted, escaped literal of the calls.
    static QString literal(const QString &text);
};
