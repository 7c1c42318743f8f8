#include "SimGroups.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

namespace {

SimColumnDef column(const char *name, int type, bool key = false)
{
    SimColumnDef c;
    c.name = QLatin1StringView(name);
    c.type = type;
    c.key = key;
    return c;
}

SimTable groupTable()
{
    SimTable t;
    t.name = QStringLiteral("Group");
    t.columns = {column("Name", TinyDBString, true), column("Domain", TinyDBString, true),
                 column("Description", TinyDBString), column("Rights", TinyDBInt),
                 column("MailAddress", TinyDBIdList), column("Authorization", TinyDBIdList),
                 column("$RowName", TinyDBString),    column("$RowSource", TinyDBInt),
                 column("$RowActive", TinyDBInt),     column("Fullname", TinyDBString)};
    for (const SimSamplePopulation::Group &g : SimSamplePopulation::groups()) {
        t.sampleRows << SimTable::Row{{"Name", g.name},
                                      {"Domain", g.domain},
                                      {"Description", g.description},
                                      {"Rights", QStringLiteral("0")},
                                      {"MailAddress", g.mailAddress},
                                      {"$RowSource", QString::number(g.rowSource)},
                                      {"$RowActive", QString::number(g.rowActive)},
                                      {"Fullname", g.fullName}};
    }
    return t;
}

} // namespace

void installGroups(SimEngine &engine)
{
    engine.declareTable(groupTable());
}
