#include "SimPop3.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "SimTable.h"
#include "tinydb_defs.h"

namespace {

SimTable::Row account(const char *server, const char *user, const QString &mbox, const char *description, int port,
                      int sslMode, int authType, int maxCount, qint64 maxSize, int enabled, int dropDuplicates)
{
    return {{QStringLiteral("Server"), QLatin1StringView(server)},
            {QStringLiteral("User"), QLatin1StringView(user)},
            {QStringLiteral("Mbox"), mbox},
            {QStringLiteral("Description"), QLatin1StringView(description)},
            {QStringLiteral("Port"), QString::number(port)},
            {QStringLiteral("SslMode"), QString::number(sslMode)},
            {QStringLiteral("Auth_type"), QString::number(authType)},
            {QStringLiteral("Password"),
             QStringLiteral("NUL:") + SimSamplePopulation::samplePassword(QLatin1StringView(user))},
            {QStringLiteral("Max_msgcount"), QString::number(maxCount)},
            {QStringLiteral("Max_msgsize"), QString::number(maxSize)},
            {QStringLiteral("Enabled"), QString::number(enabled)},
            {QStringLiteral("DropDuplicates"), QString::number(dropDuplicates)}};
}

SimTable pop3Table()
{
    SimTable t;
    t.name = QStringLiteral("Pop3");
    t.columns = {simColumn("Server", TinyDBString, true), simColumn("User", TinyDBString, true),
                 simColumn("Mbox", TinyDBString),         simColumn("Description", TinyDBString),
                 simColumn("Port", TinyDBPort),           simColumn("SslMode", TinyDBInt),
                 simColumn("Auth_type", TinyDBInt),       simColumn("Password", TinyDBPwd),
                 simColumn("Max_msgcount", TinyDBInt),    simColumn("Max_msgsize", TinyDBInt),
                 simColumn("Enabled", TinyDBInt),         simColumn("DropDuplicates", TinyDBInt)};
    const QString domain = SimSamplePopulation::primaryDomain();
    t.sampleRows = {
        account("pop.example.net", "ann", QStringLiteral("ann@") + domain, "Ann's provider mailbox", 110, 0, 0, 0, 0,
                1, 0),
        account("mail.example.org", "office", QStringLiteral("{X-Envelope-To}"), "Shared office mailbox", 110, 0, 1,
                200, 3 * 1048576, 1, 1),
        account("secure.example.net", "backup", QStringLiteral("postmaster@") + domain, "Backup mailbox over SSL",
                995, 1, 0, 0, 1500, 0, 0),
    };
    return t;
}

SimTable::Row rule(const char *to, const QString &account, const char *description, int enabled)
{
    return {{QStringLiteral("To"), QLatin1StringView(to)},
            {QStringLiteral("Account"), account},
            {QStringLiteral("Description"), QLatin1StringView(description)},
            {QStringLiteral("Enabled"), QString::number(enabled)}};
}

SimTable sortTable()
{
    SimTable t;
    t.name = QStringLiteral("Sort");
    t.columns = {simColumn("To", TinyDBString, true), simColumn("Account", TinyDBString, true),
                 simColumn("Description", TinyDBString), simColumn("Enabled", TinyDBInt)};
    const QString domain = SimSamplePopulation::primaryDomain();
    t.sampleRows = {
        rule("sales@example.org", QStringLiteral("ann@") + domain, "Sales enquiries", 1),
        rule("*@example.org", QStringLiteral("*@") + domain, "The rest of the office domain", 1),
        rule("*", QStringLiteral("postmaster@") + domain, "Everything else", 0),
    };
    return t;
}

SimProcedure runPop3()
{
    SimProcedure p;
    p.name = QStringLiteral("run_pop3");
    p.writes = true;
    p.checkArguments = SimProcedure::noArguments;
    p.run = [](const SimSession &, const QStringList &) { return SimResult::number(QStringLiteral("result"), 1); };
    return p;
}

} // namespace

void installPop3(SimEngine &engine)
{
    engine.declareTable(pop3Table());
    engine.declareTable(sortTable());
    engine.addProcedure(runPop3());
}
