#pragma once

#include <QString>

class DBConn;
class DBTable;
struct DBCOL;

namespace wndservice {

// One service of the services window: its settings table (owned by the
// window's table set), the table's name and whether the service runs. The
// flag, not the row's "Running", is what the list shows; it is refreshed
// from the server after every start or stop.
class RunningInfo
{
public:
    RunningInfo() = default;
    RunningInfo(const RunningInfo &) = delete;
    RunningInfo &operator=(const RunningInfo &) = delete;

    // Creates the service's table (case-insensitive keys, no condition).
    DBTable *createTable(DBConn *conn, const QString &name, const DBCOL *columns, bool incremental);
    // The flag from the first row's "Running"; no row leaves it as it is.
    void loadRunningFromRow();

    DBTable *table() const { return m_table; }
    const QString &name() const { return m_name; }
    bool isRunning() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

private:
    DBTable *m_table = nullptr;
    QString m_name;
    bool m_running = false;
};

} // namespace wndservice
