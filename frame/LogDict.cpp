/*
 * Groups stream rows by log name, one slot per kind of URL, and keeps the names in table order
 * beside the map. The entries hold plain pointers into the table, so rebuild or clear before its
 * rows go away.
 */
#include "LogDict.h"

#include "DBRow.h"
#include "FLogTable.h"
#include "UtDebugObject.h"

LogDict::LogDict() = default;

LogDict::~LogDict() = default;

void LogDict::clear()
{
    m_entries.clear();
    m_order.clear();
}

void LogDict::setRowsDict(const FLogTable &table)
{
    std::map<QString, DBRowsCpy> found;
    QStringList order;
    for (const auto &row : table.rows()) {
        const QString log = row->text("LogName");
        const QString url = row->text("StreamURL");
        // The map sorts by name, so this list alone remembers the order of first appearance.
        if (!order.contains(log))
            order.append(log);
        DBRowsCpy &entry = found[log];
        // The scheme may stand anywhere in the URL, and the first match wins.
        if (url.contains(QLatin1String("file:///"))) {
            entry.rows[0] = row.get();
        } else if (url.contains(QLatin1String("syslog://"))) {
            entry.rows[1] = row.get();
        } else if (url.contains(QLatin1String("radius://"))) {
            entry.rows[2] = row.get();
        } else {
            // The entry already exists here, so a log with only unknown streams still gets one.
            UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
                                             QStringLiteral("The '%1' log contains invalid stream '%2'.").arg(log, url));
        }
    }
    clear();
    for (const QString &log : std::as_const(order))
        m_entries.emplace(log, std::make_unique<DBRowsCpy>(found[log]));
    m_order = order;
}

LogDict::DBRowsCpy *LogDict::find(const QString &log) const
{
    const auto it = m_entries.find(log);
    return it == m_entries.end() ? nullptr : it->second.get();
}

QStringList LogDict::names() const
{
    return m_order;
}
