/*
 * Fills the simulated server with sample data for the account tests, gathers the statements its
 * sessions received and runs single statements on it.
 */
#include "accounts_server.h"

bool AccountsServer::startWithSamples(QString *error)
{
    if (!start(false, error))
        return false;
    return sim.engine().fillSampleData(error);
}

QStringList AccountsServer::allStatements() const
{
    auto &s = const_cast<AdminSimFixture &>(sim);
    QStringList out;
    for (quint32 session : s.statementSessions())
        out << s.statements(session);
    return out;
}

int AccountsServer::exec(const QString &statement)
{
    tinydb_h session = sim.connectAdmin();
    // Without a session there is no reply code, so -1 is returned.
    if (!session)
        return -1;
    const AdminSimFixture::Table t = AdminSimFixture::query(session, statement);
    tinydb_close(session);
    return t.code;
}
