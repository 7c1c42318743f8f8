/*
 * Sets up the list of remote servers for the mail download, the reply time-out column of the
 * shared "Smtp" row and the download command. The rows come from server(), and changes to the
 * time-out pass a range check attached to its table. The command touches none of this data and
 * answers a fixed result.
 */
#include "SimEtrn.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "SimTable.h"
#include "tinydb_defs.h"

#include <limits>

namespace {

// Builds one row; a server without a user name gets an empty password instead of one derived from
// the name.
SimTable::Row server(const char *name, const char *domain, int auth, const char *user, const char *description,
                     int enabled)
{
    const QString login = QLatin1StringView(user);
    return {{QStringLiteral("Server"), QLatin1StringView(name)},
            {QStringLiteral("Domain"), QLatin1StringView(domain)},
            {QStringLiteral("Auth"), QString::number(auth)},
            {QStringLiteral("User"), login},
            {QStringLiteral("Password"),
             login.isEmpty() ? QString() : QStringLiteral("NUL:") + SimSamplePopulation::samplePassword(login)},
            {QStringLiteral("Description"), QLatin1StringView(description)},
            {QStringLiteral("Enabled"), QString::number(enabled)}};
}

SimTable odmrTable()
{
    SimTable t;
    t.name = QStringLiteral("Odmr");
    // Server and Domain are the key together. Domain can hold several names separated by
    // semicolons, as in the first sample row.
    t.columns = {simColumn("Server", TinyDBString, true), simColumn("Domain", TinyDBString, true),
                 simColumn("Auth", TinyDBInt),            simColumn("User", TinyDBString),
                 simColumn("Password", TinyDBPwd),        simColumn("Description", TinyDBString),
                 simColumn("Enabled", TinyDBInt)};
    t.sampleRows = {
        server("relay.example.net", "example.com;example.org", 1, "etrn", "Provider's backup relay", 1),
        server("mx2.example.org", "example.org", 0, "", "Secondary exchanger", 0),
    };
    return t;
}

// The ETRN page's column of the one "Smtp" row; the SMTP area declares the rest.
SimTable smtpTimeout()
{
    SimTable t = simSingleRow(QStringLiteral("Smtp"),
                              {simColumn("EtrnTimeout", TinyDBInt)},
                              {{QStringLiteral("EtrnTimeout"), QStringLiteral("300")}});
    // A signed 32-bit value, like the SMTP area's settings of the row.
    t.valueChecks.append([](const SimTable::Change &change) -> SimTable::Verdict {
        const QString column = QStringLiteral("EtrnTimeout");
        // A change that leaves the time-out alone is none of this check's business and passes.
        if (!change.columns.contains(column))
            return {};
        // Read as 64 bits so that 2147483648 is seen as too large and refused instead of wrapping;
        // 2147483647 still passes.
        const qint64 value = change.newRow.value(column).toLongLong();
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            return {TinyDBErrIllegal, QStringLiteral("an SMTP setting is outside the signed 32-bit range")};
        return {};
    });
    return t;
}

SimProcedure runOdmr()
{
    SimProcedure p;
    p.name = QStringLiteral("run_odmr");
    p.writes = true;
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) { return SimResult::number(QStringLiteral("result"), 1); };
    return p;
}

} // namespace

void installEtrn(SimEngine &engine)
{
    engine.declareTable(odmrTable());
    engine.declareTable(smtpTimeout());
    engine.addProcedure(runOdmr());
}
