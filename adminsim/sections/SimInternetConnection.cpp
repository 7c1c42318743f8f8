#include "SimInternetConnection.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

namespace {

SimTable connectionTable()
{
    return simSingleRow(QStringLiteral("Connection"),
                        {simColumn("OnlineMode", TinyDBInt), simColumn("UseRas", TinyDBInt),
                         simColumn("RasLine", TinyDBString), simColumn("RasUserSpecified", TinyDBInt),
                         simColumn("RasUser", TinyDBString), simColumn("RasPassword", TinyDBPwd),
                         simColumn("UrgentQueueRunMode", TinyDBInt), simColumn("UrgentQueueRunDial", TinyDBInt)},
                        {{QStringLiteral("OnlineMode"), QStringLiteral("0")},
                         {QStringLiteral("UseRas"), QStringLiteral("1")},
                         {QStringLiteral("RasLine"), QStringLiteral("Provider")},
                         {QStringLiteral("RasUserSpecified"), QStringLiteral("1")},
                         {QStringLiteral("RasUser"), QStringLiteral("dialup")},
                         {QStringLiteral("RasPassword"),
                          QStringLiteral("NUL:") + SimSamplePopulation::samplePassword(QStringLiteral("dialup"))},
                         {QStringLiteral("UrgentQueueRunMode"), QStringLiteral("2")},
                         {QStringLiteral("UrgentQueueRunDial"), QStringLiteral("1")}});
}

// The entries of the server's dial-up phonebook.
SimProcedure phonebook()
{
    SimProcedure p;
    p.name = QStringLiteral("get_phonebook");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("Name"), TinyDBString, 0}};
        r.rows = {{QStringLiteral("Provider")}, {QStringLiteral("Backup line")}};
        return r;
    };
    return p;
}

} // namespace

void installInternetConnection(SimEngine &engine)
{
    engine.declareTable(connectionTable());
    engine.addProcedure(phonebook());
}
