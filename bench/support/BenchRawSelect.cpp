#include "BenchRawSelect.h"

#include "AdminSimFixture.h"
#include "BenchRun.h"

#include <QElapsedTimer>

quint64 BenchRawSelect::replyBytes(AdminSimFixture &sim)
{
    quint64 n = 0;
    for (quint32 s : sim.statementSessions())
        n += sim.replyBytes(s);
    return n;
}

double BenchRawSelect::run(AdminSimFixture &sim, const QByteArray &statement, double *bytes)
{
    tinydb_h session = sim.connectAdmin();
    if (!session)
        return -1;
    const quint64 before = replyBytes(sim);
    tinydb_query_result r{};
    QElapsedTimer t;
    t.start();
    if (tinydb_send_query(session, statement.constData(), &r) != 0) {
        tinydb_close(session);
        return -1;
    }
    BenchRun::readEveryCell(r);
    const double ms = BenchRun::msSince(t);
    tinydb_free_result(&r);
    tinydb_close(session);
    *bytes = double(replyBytes(sim) - before);
    return ms;
}
