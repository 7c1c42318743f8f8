/*
 * Turns a changed row of the antivirus table into SQL, with the engine choice split off. The base
 * makeUpdate asks makeUpdateValue about the columns; the two engine columns leave their call in
 * m_pluginSet, and makeUpdate then puts it in front of the base's statements.
 */
#include "VpbAntivirusTable.h"

#include "AvirPluginList.h"
#include "DBKol.h"
#include "DBRow.h"
#include "VpbUtMessage.h"

#include <QVariantList>

namespace {

// Empty or non-numeric text counts as 0, so a change from empty to "0" is no change of engine.
QString engineName(const DBRow *row)
{
    return row->text("UseMcAfee").trimmed().toInt() != 0 ? AvirPluginList::valNameMcAfee : QString();
}

} // namespace

VpbAntivirusTable::VpbAntivirusTable(DBConn *conn, const QString &name, const DBCOL *cols, bool incremental,
                                     bool ignoreCase, const char *where, const char *controls, bool directory,
                                     bool keepRowsOnLoad)
    : DBTable(conn, name, cols, incremental, ignoreCase, where, controls, directory, keepRowsOnLoad)
{
}

VpbAntivirusTable::~VpbAntivirusTable() = default;

QString VpbAntivirusTable::pluginSetCall(bool integrated, const QString &plugin)
{
    QVariantList names;
    if (integrated)
        names << AvirPluginList::valNameMcAfee;
    if (!plugin.isEmpty())
        names << plugin;
    // With no engine chosen the text is still not empty, so switching everything off also yields a
    // call.
    return QStringLiteral("select ") + vpbUtFunctionCall(QStringLiteral("AvirPluginSet"), names);
}

QStringList VpbAntivirusTable::makeUpdate(DBRow *oldRow, DBRow *row)
{
    // A call left from an earlier row must not be sent with this one.
    m_pluginSet.clear();
    QStringList statements = DBTable::makeUpdate(oldRow, row);
    if (!m_pluginSet.isEmpty())
        statements.prepend(m_pluginSet);
    m_pluginSet.clear();
    return statements;
}

QString VpbAntivirusTable::makeUpdateValue(DBRow *oldRow, DBRow *row, int index, DBKol *kol)
{
    const QString &column = kol->name();
    if (column != QLatin1String("UsedPlugin") && column != QLatin1String("UseMcAfee"))
        return DBTable::makeUpdateValue(oldRow, row, index, kol);
    // The call covers both columns, so the first one that finds a change builds it and the second
    // adds nothing. Going from UseMcAfee 0 to 1 with plug-in X unchanged names both the integrated
    // engine and X, because the call carries the whole new choice.
    if (m_pluginSet.isEmpty()) {
        const QString oldEngine = engineName(oldRow);
        const QString newEngine = engineName(row);
        const QString oldPlugin = oldRow->text("UsedPlugin");
        const QString newPlugin = row->text("UsedPlugin");
        if (!isEqualValue(oldEngine, newEngine) || !isEqualValue(oldPlugin, newPlugin))
            m_pluginSet = pluginSetCall(!newEngine.isEmpty(), newPlugin);
    }
    return QString();
}
