/*
 * Creates a service's table and reads its running flag from it.
 */
#include "RunningInfo.h"

#include "DBRow.h"
#include "DBTable.h"

namespace wndservice {

DBTable *RunningInfo::createTable(DBConn *conn, const QString &name, const DBCOL *columns, bool incremental)
{
    m_name = name;
    m_table = new DBTable(conn, name, columns, incremental, true);
    return m_table;
}

void RunningInfo::loadRunningFromRow()
{
    if (!m_table || m_table->rows().empty())
        return;
    // Text that is no number counts as 0 and so means stopped; "1" or " 1 " means running.
    m_running = m_table->rows().front()->text("Running").trimmed().toInt() != 0;
}

} // namespace wndservice
