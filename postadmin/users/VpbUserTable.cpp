/*
 * Builds a user row's insert statements through the base table and, for directory rows, adds one
 * update that enables the account.
 */
#include "VpbUserTable.h"

#include "DBRow.h"

VpbUserTable::VpbUserTable(DBConn *conn, const QString &name, const DBCOL *columns, bool incrementalDiff,
                           bool caseInsensitiveKeys, const char *where, const char *controls,
                           bool directoryRows, bool keepRows)
    : DBTable(conn, name, columns, incrementalDiff, caseInsensitiveKeys, where, controls, directoryRows,
              keepRows),
      m_directoryRows(directoryRows)
{
}

VpbUserTable::~VpbUserTable() = default;

QStringList VpbUserTable::makeInsert(DBRow *row)
{
    QStringList statements = DBTable::makeInsert(row);
    // Empty or non-numeric text also gives 0 in toInt, so such a row keeps the plain insert.
    if (!m_directoryRows || row->text(QStringLiteral("$RowSource")).toInt() == 0)
        return statements;
    QString enable = QLatin1String("update ") + tableUpdate() + QLatin1String(" set Account_enabled='1'");
    appendWhere(enable, row);
    row->appendUpdateLDAP(enable);
    // Placed after the insert, because an update run earlier would find no row to change.
    statements.append(enable);
    return statements;
}
