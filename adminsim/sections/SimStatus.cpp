#include "SimStatus.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "SimTable.h"
#include "tinydb_defs.h"

namespace {

const QString statusConnectionTable = QStringLiteral("StatusConnection");
const QString statusWebSessionTable = QStringLiteral("StatusWebSession");
const QString statusFaxCallTable = QStringLiteral("StatusFaxCall");

// An address of the sample users, for the rows below.
QString statusSampleAddress(int index)
{
    const QList<SimSamplePopulation::User> &users = SimSamplePopulation::users();
    const SimSamplePopulation::User &u = users.at(index % users.size());
    return u.name + QLatin1Char('@') + u.domain;
}

SimTable statusConnections()
{
    SimTable t;
    t.name = statusConnectionTable;
    t.serverOnly = true;
    t.columns = {simColumn("Protocol", TinyDBString), simColumn("Secure", TinyDBInt),
                 simColumn("Time", TinyDBInt),        simColumn("From", TinyDBString),
                 simColumn("User", TinyDBString),     simColumn("Info", TinyDBString)};
    const auto row = [](const char *protocol, int secure, int time, const char *from, const QString &user,
                        const char *info) -> SimTable::Row {
        return {{QStringLiteral("Protocol"), QLatin1StringView(protocol)},
                {QStringLiteral("Secure"), QString::number(secure)},
                {QStringLiteral("Time"), QString::number(time)},
                {QStringLiteral("From"), QLatin1StringView(from)},
                {QStringLiteral("User"), user},
                {QStringLiteral("Info"), QLatin1StringView(info)}};
    };
    t.sampleRows = {
        row("IMAP", 1, 3725, "192.0.2.45:51234", statusSampleAddress(1), "IDLE INBOX"),
        row("SMTP", 0, 12, "198.51.100.7:25", QString(), "DATA"),
        row("POP3", 1, 48, "192.0.2.60", statusSampleAddress(2), "RETR"),
        row("HTTP", 1, 600, "203.0.113.20:443", statusSampleAddress(3), "WebMail"),
    };
    return t;
}

SimTable statusWebSessions()
{
    SimTable t;
    t.name = statusWebSessionTable;
    t.serverOnly = true;
    t.columns = {simColumn("User", TinyDBString), simColumn("ClientAddress", TinyDBIpAddr),
                 simColumn("Expires", TinyDBInt)};
    const auto row = [](const QString &user, const char *address, qint64 expires) -> SimTable::Row {
        return {{QStringLiteral("User"), user},
                {QStringLiteral("ClientAddress"), QLatin1StringView(address)},
                {QStringLiteral("Expires"), QString::number(expires)}};
    };
    // Fixed times (2027-01-15 09:30 and 11:00 UTC): the sample data never
    // reads the clock.
    t.sampleRows = {row(statusSampleAddress(3), "203.0.113.20", 1800005400),
                    row(statusSampleAddress(1), "192.0.2.45", 1800010800)};
    return t;
}

SimTable statusFaxCalls()
{
    SimTable t;
    t.name = statusFaxCallTable;
    t.serverOnly = true;
    t.columns = {simColumn("direction", TinyDBInt),   simColumn("Caller", TinyDBString),
                 simColumn("Callee", TinyDBString),   simColumn("status", TinyDBString),
                 simColumn("connectedAt", TinyDBString), simColumn("callTime", TinyDBString)};
    const auto row = [](int direction, const char *caller, const char *callee, const char *status,
                        const char *connectedAt, const char *callTime) -> SimTable::Row {
        return {{QStringLiteral("direction"), QString::number(direction)},
                {QStringLiteral("Caller"), QLatin1StringView(caller)},
                {QStringLiteral("Callee"), QLatin1StringView(callee)},
                {QStringLiteral("status"), QLatin1StringView(status)},
                {QStringLiteral("connectedAt"), QLatin1StringView(connectedAt)},
                {QStringLiteral("callTime"), QLatin1StringView(callTime)}};
    };
    t.sampleRows = {
        row(2, "+49 30 555 0100", "+49 89 555 0142", "Sending page 2 of 3", "10:02:11", "00:01:35"),
        row(1, "+49 40 555 0177", "+49 30 555 0100", "Receiving page 1", "10:03:02", "00:00:44"),
        row(2, "+49 30 555 0101", "+43 1 555 0199", "Dialing", "", "00:00:05"),
    };
    return t;
}

// A read-only procedure without arguments that answers the rows of one of
// the tables above, with its columns, none of them a key.
SimProcedure statusProcedure(SimEngine &engine, const QString &name, const QString &table)
{
    SimProcedure p;
    p.name = name;
    p.writes = false;
    p.checkArguments = SimProcedure::noArguments;
    p.run = [&engine, table](const SimSession &, const QStringList &) {
        SimResult r = engine.rows(table);
        for (SimResult::Column &column : r.columns)
            column.flags = 0;
        return r;
    };
    return p;
}

} // namespace

void installStatus(SimEngine &engine)
{
    engine.declareTable(statusConnections());
    engine.declareTable(statusWebSessions());
    engine.declareTable(statusFaxCalls());
    engine.addProcedure(statusProcedure(engine, QStringLiteral("show_connections"), statusConnectionTable));
    engine.addProcedure(statusProcedure(engine, QStringLiteral("showWebSessions"), statusWebSessionTable));
    engine.addProcedure(statusProcedure(engine, QStringLiteral("FAX:GetCurrentCalls"), statusFaxCallTable));
}
