#pragma once

#include "DBTable.h"

// One domain's "User" table in the users window. As a plain table, except
// that a user taken over from a directory service (a non-zero
// "$RowSource") is also switched on: its insert adds an update that sets
// Account_enabled to 1 for the same account and directory source.
class VpbUserTable : public DBTable
{
    Q_OBJECT

public:
    VpbUserTable(DBConn *conn, const QString &name, const DBCOL *columns, bool incrementalDiff,
                 bool caseInsensitiveKeys, const char *where, const char *controls, bool directoryRows,
                 bool keepRows);
    ~VpbUserTable() override;

    QStringList makeInsert(DBRow *row) override;

private:
    bool m_directoryRows = false;
};
