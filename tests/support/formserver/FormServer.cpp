/*
 * Sets up a simulated server with three small tables and holds one client connection to it. The
 * constructor only describes the tables; start() brings the server up and hands over to
 * reconnect(), which drops the old connection, opens one with the chosen login and registers it
 * through kont(). stop() ends the connection and leaves the server as it is, so reconnect() can
 * follow.
 */
#include "FormServer.h"

#include "StandInTrust.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <algorithm>

namespace {

SimColumnDef col(const char *name, int type, bool key = false)
{
    return AdminSimFixture::column(name, type, key);
}

} // namespace

FormServer::FormServer()
{
    SimTable keyed;
    keyed.name = QStringLiteral("T");
    keyed.columns = {col("Name", TinyDBString, true), col("Domain", TinyDBString, true),
                     col("Description", TinyDBString)};
    keyed.initialRows = {{{"Name", "a"}, {"Domain", "d"}, {"Description", "first"}},
                         {{"Name", "b"}, {"Domain", "d"}, {"Description", "second"}},
                         {{"Name", "c"}, {"Domain", "e"}, {"Description", "third"}}};
    sim.addTable(keyed);

    SimTable rules;
    rules.name = QStringLiteral("Rules");
    rules.columns = {col("Order", TinyDBInt), col("Name", TinyDBString), col("Enabled", TinyDBInt)};
    sim.addTable(rules);

    SimTable plain;
    plain.name = QStringLiteral("Plain");
    plain.columns = {col("A", TinyDBString), col("B", TinyDBString)};
    // The two rows are equal and no column is a key, so nothing in the data tells them apart.
    plain.initialRows = {{{"A", "1"}, {"B", "x"}}, {{"A", "1"}, {"B", "x"}}};
    sim.addTable(plain);
}

FormServer::~FormServer()
{
    stop();
}

bool FormServer::start(bool readOnly, QString *error)
{
    if (!sim.start(error))
        return false;
    return reconnect(readOnly, error);
}

bool FormServer::reconnect(bool readOnly, QString *error)
{
    stop();
    trustStandIn(sim.certificatePath());
    conn = std::make_unique<DBConn>(
        sim.host(), sim.port(),
        QString::fromLatin1(readOnly ? AdminSimFixture::readOnlyUser : AdminSimFixture::adminUser),
        readOnly ? sim.readOnlyPassword() : sim.adminPassword());
    // A successful start() is not enough: the state must reach Connected and isConnected() must
    // agree before waitUntil gives up. On failure conn is left null.
    if (!conn->start(false)
        || !waitUntil([&] { return conn->state() == DBConn::Connected && conn->isConnected(); })) {
        if (error)
            *error = QStringLiteral("no connection to the stand-in server");
        conn->stop();
        conn.reset();
        return false;
    }
    // Registered only once the connection is up; conn stays the owner and the raw pointer is
    // handed on.
    kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), conn.get());
    return true;
}

void FormServer::stop()
{
    if (conn) {
        conn->stop();
        conn.reset();
    }
}

QStringList FormServer::rowTexts(const QString &table)
{
    const SimResult r = sim.rows(table);
    QStringList out;
    for (const QVariantList &row : r.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        out << cells.join(QLatin1Char('|'));
    }
    // Sorting makes the result independent of the row order; the first text of the initial "T" is
    // "a|d|first".
    std::sort(out.begin(), out.end());
    return out;
}
