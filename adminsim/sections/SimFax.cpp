#include "SimFax.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "SimTable.h"
#include "tinydb_defs.h"

namespace {

// The ISDN controllers the server reports; only its procedure reads them.
const QString isdnControllersTable = QStringLiteral("FAX:IsdnControllers");

SimTable::Row device(int type, const char *name, const char *number, const QString &email, const char *headline,
                     int direction)
{
    return {{QStringLiteral("DeviceType"), QString::number(type)},
            {QStringLiteral("Device"), QLatin1StringView(name)},
            {QStringLiteral("DestinationNumberPrefix"), QString()},
            {QStringLiteral("LinePrefix"), QString()},
            {QStringLiteral("DefaultNumber"), QLatin1StringView(number)},
            {QStringLiteral("DefaultEmail"), email},
            {QStringLiteral("DefaultID"), QLatin1StringView(number)},
            {QStringLiteral("DefaultHeadline"), QLatin1StringView(headline)},
            {QStringLiteral("InternationalDirectDialling"), QStringLiteral("00")},
            {QStringLiteral("EnabledDirection"), QString::number(direction)}};
}

// Sample devices that fit the sample server's platform code (131072): one
// ISDN controller and the one analog modem name of that platform.
SimTable devicesTable()
{
    SimTable t;
    t.name = QStringLiteral("FAX:FaxDevices");
    t.columns = {simColumn("DeviceType", TinyDBInt),
                 simColumn("Device", TinyDBString, true),
                 simColumn("DestinationNumberPrefix", TinyDBIdList),
                 simColumn("LinePrefix", TinyDBString),
                 simColumn("DefaultNumber", TinyDBString),
                 simColumn("DefaultEmail", TinyDBString),
                 simColumn("DefaultID", TinyDBString),
                 simColumn("DefaultHeadline", TinyDBString),
                 simColumn("InternationalDirectDialling", TinyDBString),
                 simColumn("EnabledDirection", TinyDBInt)};
    const QString domain = SimSamplePopulation::primaryDomain();
    t.sampleRows = {device(1, "1", "+15550100", QStringLiteral("fax@") + domain, "%f: %s", 3),
                    device(2, "/dev/tty.modem", "+15550101", QStringLiteral("postmaster@") + domain,
                           "%s (page %p) %t %Y/%M/%D", 2)};
    return t;
}

SimTable modemsTable()
{
    SimTable t;
    t.name = QStringLiteral("FAX:FaxModems");
    t.columns = {simColumn("Device", TinyDBString, true), simColumn("Class2Bor", TinyDBInt),
                 simColumn("Dial", TinyDBInt), simColumn("UserInit", TinyDBString),
                 simColumn("AutoRestart", TinyDBInt)};
    t.sampleRows = {{{QStringLiteral("Device"), QStringLiteral("/dev/tty.modem")},
                     {QStringLiteral("Class2Bor"), QStringLiteral("0")},
                     {QStringLiteral("Dial"), QStringLiteral("1")},
                     {QStringLiteral("UserInit"), QStringLiteral("ATX3")},
                     {QStringLiteral("AutoRestart"), QStringLiteral("1")}}};
    return t;
}

SimTable isdnControllers()
{
    SimTable t;
    t.name = isdnControllersTable;
    t.serverOnly = true;
    t.columns = {simColumn("DeviceName", TinyDBString), simColumn("DeviceNumber", TinyDBInt)};
    t.sampleRows = {{{QStringLiteral("DeviceName"), QStringLiteral("ISDN controller")},
                     {QStringLiteral("DeviceNumber"), QStringLiteral("1")}},
                    {{QStringLiteral("DeviceName"), QStringLiteral("ISDN controller")},
                     {QStringLiteral("DeviceNumber"), QStringLiteral("2")}}};
    return t;
}

SimProcedure getIsdnDevices(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("FAX:GetIsdnDevices");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [&engine](const SimSession &, const QStringList &) { return engine.rows(isdnControllersTable); };
    return p;
}

// Resetting a modem opens no device here: the call is logged and answered.
SimProcedure resetModem(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("FAX:ResetModem");
    p.writes = true;
    p.quotedArguments = true;
    p.checkArguments = [](const QStringList &args) { return args.size() == 1; };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        engine.log(QStringLiteral("FAX:ResetModem: device reset requested"));
        (void)args;
        return SimResult::number(QStringLiteral("result"), 1);
    };
    return p;
}

} // namespace

void installFax(SimEngine &engine)
{
    engine.declareTable(simSingleRow(QStringLiteral("ProgramOptions"), {simColumn("Authorization", TinyDBInt)},
                                     {{QStringLiteral("Authorization"), QStringLiteral("2")}}));
    engine.declareTable(devicesTable());
    engine.declareTable(modemsTable());
    engine.declareTable(isdnControllers());
    engine.addProcedure(getIsdnDevices(engine));
    engine.addProcedure(resetModem(engine));
}
