#include "SimAliases.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

void installAliases(SimEngine &engine)
{
    SimTable t;
    t.name = QStringLiteral("Alias");
    t.columns = {simColumn("Lhs", TinyDBString, true), simColumn("Rhs", TinyDBString, true),
                 simColumn("Domain", TinyDBString, true), simColumn("Description", TinyDBString)};
    engine.declareTable(t);
}
