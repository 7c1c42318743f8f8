#include "SimFax.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

void installFax(SimEngine &engine)
{
    SimTable t;
    t.name = QStringLiteral("FAX:FaxDevices");
    t.columns = {simColumn("Name", TinyDBString, true), simColumn("DeviceType", TinyDBInt)};
    t.sampleRows = {{{QStringLiteral("Name"), QStringLiteral("Modem 1")}, {QStringLiteral("DeviceType"), QStringLiteral("2")}}};
    engine.declareTable(t);
}
