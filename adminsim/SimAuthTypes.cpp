/*
 * Registers a server function that takes no arguments and answers a fixed two-column table. Its
 * rows come from methods(), which can also be read without an engine.
 */
#include "SimAuthTypes.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

QList<QPair<int, QString>> SimAuthTypes::methods()
{
    // The codes skip 6: the last entry stands at index 6 but has code 7, so look a method up by
    // its code and not by its position.
    return {
        {0, QStringLiteral("Internal user database")},
        {1, QStringLiteral("Windows NT domain")},
        {2, QStringLiteral("Linux PAM")},
        {3, QStringLiteral("Kerberos 5")},
        {4, QStringLiteral("Apple Open Directory")},
        {5, QStringLiteral("Apple Password Server")},
        {7, QStringLiteral("One-time token")},
    };
}

void SimAuthTypes::install(SimEngine &engine)
{
    SimProcedure authTypes;
    authTypes.name = QStringLiteral("get_auth_types");
    authTypes.checkArguments = SimProcedure::noArguments;
    authTypes.run = [](const SimSession &, const QStringList &) {
        SimResult r;
        r.columns = {{QStringLiteral("ID"), TinyDBInt, 1}, {QStringLiteral("Name"), TinyDBString, 0}};
        for (const auto &[id, name] : methods())
            r.rows.append({id, name});
        r.affected = r.rows.size();
        return r;
    };
    engine.addProcedure(authTypes);
}
