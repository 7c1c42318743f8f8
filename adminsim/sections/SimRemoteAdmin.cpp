#include "SimRemoteAdmin.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

void installRemoteAdmin(SimEngine &engine)
{
    // The sample server takes administration from the "lan" group only and
    // no web administration from the network.
    engine.declareTable(simSingleRow(QStringLiteral("Administration"),
                                     {simColumn("AdminAcl", TinyDBString), simColumn("NetEnabled", TinyDBInt),
                                      simColumn("WebAdminAcl", TinyDBString), simColumn("WebNetEnabled", TinyDBInt)},
                                     {{QStringLiteral("AdminAcl"), QStringLiteral("lan")},
                                      {QStringLiteral("NetEnabled"), QStringLiteral("1")},
                                      {QStringLiteral("WebAdminAcl"), QString()},
                                      {QStringLiteral("WebNetEnabled"), QStringLiteral("0")}}));
}
