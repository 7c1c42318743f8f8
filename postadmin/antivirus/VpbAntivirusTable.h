#pragma once

#include "DBTable.h"

#include <QString>
#include <QStringList>

// The server table "Antivir": an ordinary table, except that the engine
// choice (UseMcAfee, UsedPlugin) is never written as columns. A change of
// it becomes one call of AvirPluginSet naming the engines to use, sent
// before the update of the other changed columns.
class VpbAntivirusTable : public DBTable
{
    Q_OBJECT

public:
    VpbAntivirusTable(DBConn *conn, const QString &name, const DBCOL *cols = nullptr,
                      bool incremental = false, bool ignoreCase = true, const char *where = nullptr,
                      const char *controls = nullptr, bool directory = false, bool keepRowsOnLoad = false);
    ~VpbAntivirusTable() override;

    QStringList makeUpdate(DBRow *oldRow, DBRow *row) override;
    QString makeUpdateValue(DBRow *oldRow, DBRow *row, int index, DBKol *kol) override;

    // The call that chooses these engines: the integrated engine's name when
    // `integrated`, then `plugin` when not empty, each quoted and escaped.
    static QString pluginSetCall(bool integrated, const QString &plugin);

private:
    // The call built during the current makeUpdate; empty between builds.
    QString m_pluginSet;
};
