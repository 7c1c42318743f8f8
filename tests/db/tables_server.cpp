#include "tables_server.h"

#include "StandInTrust.h"
#include "UtFilePaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

TablesServer::TablesServer()
{
    SimTable item;
    item.name = QStringLiteral("Item");
    item.columns = {AdminSimFixture::column("Name", TinyDBString, true), AdminSimFixture::column("Hits", TinyDBInt),
                    AdminSimFixture::column("Big", TinyDBInt64),         AdminSimFixture::column("Address", TinyDBIpAddr),
                    AdminSimFixture::column("Port", TinyDBPort),         AdminSimFixture::column("Note", TinyDBString),
                    AdminSimFixture::column("Ids", TinyDBIdList),        AdminSimFixture::column("Key", TinyDBBinary)};
    // Values at the edges: a negative count, 8589934592, which is 2^33 and needs 64 bits, and a
    // note with both a non-ASCII letter and a single quote.
    item.initialRows = {{{"Name", "a"},
                         {"Hits", "-1"},
                         {"Big", "8589934592"},
                         {"Address", "10.0.0.1"},
                         {"Port", "25"},
                         {"Note", QString::fromUtf8("\xC3\xA9'q")},
                         {"Ids", "a,bc"},
                         {"Key", "00ff"}}};
    sim.addTable(item);

    SimTable alias;
    alias.name = QStringLiteral("Alias");
    // The key spans two columns. Both rows share the domain, so it takes the name as well to tell
    // them apart.
    alias.columns = {AdminSimFixture::column("Name", TinyDBString, true), AdminSimFixture::column("Domain", TinyDBString, true),
                     AdminSimFixture::column("Description", TinyDBString)};
    alias.initialRows = {{{"Name", "a"}, {"Domain", "d"}, {"Description", "first"}},
                         {{"Name", "b"}, {"Domain", "d"}, {"Description", "second"}}};
    sim.addTable(alias);

    SimTable misc;
    misc.name = QStringLiteral("Misc");
    // Neither this table nor the next one has a key column.
    misc.columns = {AdminSimFixture::column("X", TinyDBString), AdminSimFixture::column("Y", TinyDBInt)};
    misc.initialRows = {{{"X", "0"}, {"Y", "5"}}};
    sim.addTable(misc);

    SimTable list;
    list.name = QStringLiteral("List");
    list.columns = {AdminSimFixture::column("A", TinyDBString), AdminSimFixture::column("B", TinyDBString)};
    list.initialRows = {{{"A", "1"}, {"B", "x"}}, {{"A", "2"}, {"B", "y"}}, {{"A", "3"}, {"B", "z"}}};
    sim.addTable(list);
}

bool TablesServer::start(QString *error)
{
    if (!sim.start(error))
        return false;
    trustStandIn(sim.certificatePath());
    return true;
}

std::unique_ptr<DBConn> TablesServer::connected(bool readOnly) const
{
    // User and password are picked by the same flag and have to stay a pair.
    auto conn = std::make_unique<DBConn>(
        sim.host(), sim.port(),
        QString::fromLatin1(readOnly ? AdminSimFixture::readOnlyUser : AdminSimFixture::adminUser),
        readOnly ? sim.readOnlyPassword() : sim.adminPassword());
    if (!conn->start(false))
        return nullptr;
    if (!waitUntil([&] { return conn->state() == DBConn::Connected && conn->isConnected(); })) {
        // A connection that was started but didn't come up in time is stopped before it is
        // dropped.
        conn->stop();
        return nullptr;
    }
    return conn;
}

QStringList TablesServer::allStatements() const
{
    QStringList out;
    // Collected per session, so statements of two sessions aren't merged by time.
    for (quint32 session : sim.statementSessions())
        out += sim.statements(session);
    return out;
}

QStringList TablesServer::rowTexts(const QString &table)
{
    const SimResult r = sim.rows(table);
    QStringList out;
    for (const QVariantList &row : r.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    // Sorted as text, so a comparison doesn't depend on the order in which the server returns
    // rows. The initial List table gives "1|x", "2|y", "3|z".
    std::sort(out.begin(), out.end());
    return out;
}

DebugLines::DebugLines()
{
    UtDebugObject::s_instance->setForward(true);
    UtDebugObject::s_instance->connectTo(this);
}

DebugLines::~DebugLines()
{
    // Ends delivery before the members that the slot uses are destroyed.
    UtDebugObject::s_instance->disconnectFrom(this);
}

void DebugLines::slotDebug(int, UtDebugObject::MessageType type, const QString &text,
                           const QDateTime &)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Messages of every type are stored; the choice by type is made on reading, in lines().
    m_lines.append({type, text});
}

QStringList DebugLines::lines(UtDebugObject::MessageType type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QStringList out;
    for (const auto &l : m_lines) {
        if (l.first == type)
            out << l.second;
    }
    return out;
}
