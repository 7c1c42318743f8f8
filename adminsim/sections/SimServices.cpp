/*
 * Gives each network service a one-row settings table, and adds the listen addresses, the news
 * option and three procedures. The constant array of services drives it all: it yields the
 * settings tables and the first listen entries, and the start and stop procedures walk it to find
 * the table they must change. Starting or stopping a service comes down to writing its Running
 * cell, so a later read of that table shows the new state.
 */
#include "SimServices.h"

#include "SimEngine.h"
#include "SimTable.h"
#include "tinydb_defs.h"

#include <QStringList>

namespace {

// One entry of the constant array below. It holds plain pointers and integers so that the array
// can be constexpr; the conversion to text cells happens in serviceTable.
struct Service
{
    // Used twice: as the suffix of the table name and as the sample value of the Name cell that
    // runProcedure compares with its argument.
    const char *name;
    const char *fullName;
    // Feeds both DefaultPort and the service's first ServicePorts row, so the two samples agree.
    int port;
    int running;
    int autoStart;
    const char *acl;
    int maxConnections;
};

// The twelve services in the console's order, with their sample settings.
constexpr Service services[] = {
    {"smtp", "SMTP", 25, 1, 1, "", 0},
    {"smtps", "SMTPS", 465, 0, 0, "", 0},
    {"pop3", "POP3", 110, 1, 1, "", 0},
    {"pop3s", "POP3S", 995, 0, 0, "", 0},
    {"imap", "IMAP", 143, 1, 1, "lan", 0},
    {"imaps", "IMAPS", 993, 0, 0, "", 0},
    {"nntp", "NNTP", 119, 0, 0, "", 0},
    {"nntps", "NNTPS", 563, 0, 0, "", 0},
    {"ldap", "LDAP", 389, 0, 0, "", 0},
    {"ldaps", "LDAPS", 636, 0, 0, "", 0},
    {"http", "HTTP", 80, 1, 1, "", 200},
    {"https", "HTTPS", 443, 0, 0, "", 0},
};

QString tableName(const Service &s)
{
    // The one place that forms the table name, "smtp" giving "service-smtp"; declaring and
    // updating both go through it and so cannot drift apart.
    return QStringLiteral("service-") + QLatin1StringView(s.name);
}

// One service's settings: a table of one row without key. "Running" belongs
// to the start and stop procedures; the console never writes it.
SimTable serviceTable(const Service &s)
{
    // Built apart from the other columns because the read-only mark has to be set before the
    // column goes into the list.
    SimColumnDef running = simColumn("Running", TinyDBInt);
    running.readOnly = true;
    return simSingleRow(tableName(s),
                        {simColumn("Name", TinyDBString),     simColumn("FullName", TinyDBString),
                         simColumn("DefaultPort", TinyDBPort), running,
                         simColumn("AutoStart", TinyDBInt),    simColumn("Acl", TinyDBString),
                         simColumn("MaxConnections", TinyDBInt)},
                        {{QStringLiteral("Name"), QLatin1StringView(s.name)},
                         {QStringLiteral("FullName"), QLatin1StringView(s.fullName)},
                         {QStringLiteral("DefaultPort"), QString::number(s.port)},
                         {QStringLiteral("Running"), QString::number(s.running)},
                         {QStringLiteral("AutoStart"), QString::number(s.autoStart)},
                         {QStringLiteral("Acl"), QLatin1StringView(s.acl)},
                         {QStringLiteral("MaxConnections"), QString::number(s.maxConnections)}});
}

SimTable::Row port(const char *service, const char *address, int number)
{
    return {{QStringLiteral("Service"), QLatin1StringView(service)},
            {QStringLiteral("IPAddress"), QLatin1StringView(address)},
            {QStringLiteral("Port"), QString::number(number)}};
}

SimTable portsTable()
{
    SimTable t;
    t.name = QStringLiteral("ServicePorts");
    t.columns = {simColumn("Service", TinyDBString, true), simColumn("IPAddress", TinyDBIpAddr, true),
                 simColumn("Port", TinyDBPort, true)};
    // Twelve services give twelve rows on the wildcard address; the three added below bring the
    // sample to fifteen.
    for (const Service &s : services)
        t.sampleRows.append(port(s.name, "0.0.0.0", s.port));
    // A few services listen on more than one address or port.
    t.sampleRows.append(port("smtp", "127.0.0.1", 587));
    t.sampleRows.append(port("imap", "127.0.0.2", 1143));
    t.sampleRows.append(port("http", "127.0.0.1", 8080));
    return t;
}

SimTable nntpTable()
{
    return simSingleRow(QStringLiteral("Nntp"),
                        {simColumn("AnonymousAccess", TinyDBInt)},
                        {{QStringLiteral("AnonymousAccess"), QStringLiteral("1")}});
}

// The loopback addresses stand in for the machine's interfaces, which are
// never shown.
SimProcedure interfaceAddresses()
{
    SimProcedure p;
    p.name = QStringLiteral("GetInterfaceAddresses");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Address"), TinyDBIpAddr, 0}};
        // Result cells hold an address as a number, first octet highest.
        r.rows = {{quint32(0x7f000001)}, {quint32(0x7f000002)}};
        return r;
    };
    return p;
}

// Sets "Running" of the service with this internal name (no socket is
// opened) and answers one row with "Result" 1; a name without a service
// row is refused.
SimProcedure runProcedure(SimEngine &engine, const char *name, bool start)
{
    SimProcedure p;
    p.name = QLatin1StringView(name);
    p.writes = true;
    p.checkArguments = [](const QStringList &args) { return args.size() == 1 && !args.first().isEmpty(); };
    // The engine is captured by reference, so it must outlive the procedure it is given.
    p.run = [&engine, start](const SimSession &, const QStringList &args) {
        for (const Service &s : services) {
            const QString table = tableName(s);
            const SimResult rows = engine.rows(table);
            // Finds the Name cell by its column name, so reordering the columns in serviceTable
            // does no harm; -1 means there is no such column.
            const int column = [&rows] {
                for (int i = 0; i < rows.columns.size(); ++i)
                    if (rows.columns.at(i).name == QLatin1StringView("Name"))
                        return i;
                return -1;
            }();
            // The comparison uses the stored Name and is exact, case included. For "smtps" the
            // smtp table is read first and skipped, then service-smtps matches.
            if (column < 0 || rows.rows.isEmpty() || rows.rows.first().value(column).toString() != args.first())
                continue;
            // No row condition is needed, as the table has a single row. Starting a service that
            // already runs writes "1" again and still answers 1.
            if (!engine.updateRows(table, {{QStringLiteral("Running"), start ? QStringLiteral("1") : QStringLiteral("0")}}))
                return SimResult::error(TinyDBErrIllegal);
            return SimResult::number(QStringLiteral("Result"), 1);
        }
        return SimResult::error(TinyDBErrFunctionParams);
    };
    return p;
}

} // namespace

void installServices(SimEngine &engine)
{
    for (const Service &s : services)
        engine.declareTable(serviceTable(s));
    engine.declareTable(portsTable());
    engine.declareTable(nntpTable());
    engine.addProcedure(interfaceAddresses());
    engine.addProcedure(runProcedure(engine, "start_service", true));
    engine.addProcedure(runProcedure(engine, "stop_service", false));
}
