#include "SimGroups.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

namespace {

SimTable groupTable()
{
    SimTable t;
    t.name = QStringLiteral("Group");
    t.columns = {simColumn("Name", TinyDBString, true), simColumn("Domain", TinyDBString, true),
                 simColumn("Description", TinyDBString), simColumn("Rights", TinyDBInt),
                 simColumn("MailAddress", TinyDBIdList), simColumn("Authorization", TinyDBIdList),
                 simColumn("$RowName", TinyDBString),    simColumn("$RowSource", TinyDBInt),
                 simColumn("$RowActive", TinyDBInt),     simColumn("Fullname", TinyDBString)};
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
    // A comma, "@" or a bracket in a name would break every Groups list
    // that holds it.
    t.valueChecks.append([](const SimTable::Change &change) -> SimTable::Verdict {
        const QString column = QStringLiteral("Name");
        if (!change.columns.contains(column))
            return {};
        const QString name = change.newRow.value(column).toString();
        for (const QChar c : {u',', u'@', u'[', u']'})
            if (name.contains(c))
                return {TinyDBErrIllegal, QStringLiteral("a group name holds a list separator")};
        return {};
    });
    return t;
}

} // namespace

void installGroups(SimEngine &engine)
{
    engine.declareTable(groupTable());
}
