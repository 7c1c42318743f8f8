/*
 * Declares the account tables and registers four procedures that work on the users' mail stores.
 * Table contents come from the sample population, while everything about a mailbox is delegated to
 * SimFolders, which finds the store by the address "name@domain". Inserting a user creates that
 * store through a hook on the table. Each procedure pairs an argument check with a run function,
 * and the run functions index their arguments without testing the count, so they rely on the check
 * having passed first. The hook and the run functions hold the engine by reference, so it must
 * outlive them.
 */
#include "SimUsers.h"

#include "SimEngine.h"
#include "SimFolders.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

namespace {

SimTable userTable()
{
    SimTable t;
    t.name = QStringLiteral("User");
    // Name and Domain both carry the key flag, so the same name may exist in two domains. A column
    // added here needs no entry in the rows below: PIN, HomeServer, MailboxLocation,
    // DefSpamFilter, Description and Email are already left out of them.
    t.columns = {simColumn("Name", TinyDBString, true),
                 simColumn("Domain", TinyDBString, true),
                 simColumn("Account_enabled", TinyDBInt),
                 simColumn("Auth_type", TinyDBInt),
                 simColumn("Password", TinyDBPwd),
                 simColumn("PIN", TinyDBPwd),
                 simColumn("Rights", TinyDBInt),
                 simColumn("Groups", TinyDBIdList),
                 simColumn("MailAddress", TinyDBIdList),
                 simColumn("ForwardMode", TinyDBInt),
                 simColumn("ForwardAddress", TinyDBIdList),
                 simColumn("HomeServer", TinyDBString),
                 simColumn("MailboxLocation", TinyDBString),
                 simColumn("Qstorage", TinyDBInt64),
                 simColumn("Qmessage", TinyDBInt),
                 simColumn("MaxOutgoingMessageSize", TinyDBInt64),
                 simColumn("DefSpamFilter", TinyDBInt),
                 simColumn("Fullname", TinyDBString),
                 simColumn("Description", TinyDBString),
                 simColumn("Email", TinyDBString),
                 simColumn("Authorization", TinyDBIdList),
                 simColumn("$RowSource", TinyDBInt),
                 simColumn("$RowActive", TinyDBInt)};
    for (const SimSamplePopulation::User &u : SimSamplePopulation::users()) {
        // Cells are given as texts, numbers included. The password record is the user's form text
        // followed directly by the sample password, so the form has to stay in front. $RowActive
        // is derived from $RowSource: a source of 2 gives 1, a source of 0 gives 0.
        t.sampleRows << SimTable::Row{
            {"Name", u.name},
            {"Domain", u.domain},
            {"Account_enabled", u.enabled ? QStringLiteral("1") : QStringLiteral("0")},
            {"Auth_type", QStringLiteral("0")},
            {"Password", u.passwordForm + SimSamplePopulation::samplePassword(u.name)},
            {"Rights", QString::number(u.rights)},
            {"Groups", u.groups},
            {"MailAddress", u.mailAddress},
            {"ForwardMode", QString::number(u.forwardMode)},
            {"ForwardAddress", u.forwardAddress},
            {"Qstorage", QString::number(u.qstorage)},
            {"Qmessage", QString::number(u.qmessage)},
            {"MaxOutgoingMessageSize", QStringLiteral("0")},
            {"Fullname", u.fullName},
            {"Authorization", u.authorization},
            {"$RowSource", QString::number(u.rowSource)},
            {"$RowActive", QString::number(u.rowSource ? 1 : 0)}};
    }
    return t;
}

// The cluster nodes a user's mailbox may live on.
SimTable backendServerTable()
{
    SimTable t;
    t.name = QStringLiteral("BackendServer");
    // Password is declared but no sample row fills it. Exactly one row has Default set to 1; keep
    // it that way when adding nodes, since node1 is meant to be the main one.
    t.columns = {simColumn("Name", TinyDBString, true), simColumn("Hostname", TinyDBString),
                 simColumn("Password", TinyDBPwd), simColumn("Default", TinyDBInt),
                 simColumn("Description", TinyDBString)};
    // node1 is the main node.
    t.sampleRows << SimTable::Row{{"Name", QStringLiteral("node1")},
                                  {"Hostname", QStringLiteral("node1.example.com")},
                                  {"Default", QStringLiteral("1")},
                                  {"Description", QStringLiteral("Main mail store")}}
                 << SimTable::Row{{"Name", QStringLiteral("node2")},
                                  {"Hostname", QStringLiteral("node2.example.com")},
                                  {"Default", QStringLiteral("0")},
                                  {"Description", QStringLiteral("Second mail store")}};
    return t;
}

// The statistics of the users of a domain, or of one address: the
// address as the mail store spells it, then storage, item count and the
// login time and count per protocol.
SimResult showUserStats(SimEngine &engine, const QStringList &args)
{
    SimResult r;
    r.columns = {{QStringLiteral("User"), TinyDBString, 1},
                 {QStringLiteral("QuotaStorage"), TinyDBInt64, 0},
                 {QStringLiteral("QuotaMessage"), TinyDBInt, 0}};
    // The heading grows by two columns per protocol, time before count, so two protocols would
    // give 3 + 2 * 2 = 7 columns.
    for (const QString &p : SimFolders::protocols()) {
        r.columns.append({QStringLiteral("LoginTime") + p, TinyDBInt64, 0});
        r.columns.append({QStringLiteral("LoginCount") + p, TinyDBInt, 0});
    }
    for (const SimFolders::Usage &u : SimFolders::usage(engine, args.at(0))) {
        // Cells are matched to columns by position alone. The logins must therefore come in the
        // order and number of SimFolders::protocols(), each pair holding the time first and the
        // count second.
        QVariantList row{u.user, u.storage, u.items};
        for (const auto &login : u.logins)
            row << login.first << login.second;
        r.rows.append(row);
    }
    r.affected = r.rows.size();
    return r;
}

// "RestoreMsgs(address)": the user's kept deleted items back into
// "Deleted Items"; one row: the address, the result (0 done) and the text.
SimResult restoreMsgs(SimEngine &engine, const QStringList &args)
{
    SimResult r;
    r.columns = {{QStringLiteral("Name"), TinyDBString, 0},
                 {QStringLiteral("Result"), TinyDBInt, 0},
                 {QStringLiteral("ErrMsg"), TinyDBString, 0}};
    // Starts as failure, so only the restored case has to change it; the other two cases just
    // supply their text.
    int result = 1;
    QString text;
    switch (SimFolders::restoreDeleted(engine, args.at(0))) {
    case SimFolders::Restore::Restored:
        result = 0;
        text = QStringLiteral("All messages are restored in Deleted Items");
        break;
    case SimFolders::Restore::NothingKept: text = QStringLiteral("No messages to restore found"); break;
    case SimFolders::Restore::NoDeletedItems: text = QStringLiteral("Cannot open Deleted Items"); break;
    }
    // A failed restore is still an ordinary one-row answer, not an error result, so the caller has
    // to read the Result column. The address is returned just as it was passed in.
    r.rows.append(QVariantList{args.at(0), qint64(result), text});
    r.affected = 1;
    return r;
}

// The public-folder administrator, in the options the domains declare.
SimTable miscPart()
{
    return simSingleRow(QStringLiteral("Misc"), {simColumn("PublicAdmin", TinyDBString)},
                        {{QStringLiteral("PublicAdmin"), QStringLiteral("admin@") + SimSamplePopulation::primaryDomain()}});
}

} // namespace

void installUsers(SimEngine &engine)
{
    // A user the console adds gets its mail store, as on the server.
    SimTable users = userTable();
    users.afterInsert.append([&engine](const QVariantMap &row) {
        const QString address = row.value(QStringLiteral("Name")).toString() + u'@'
            + row.value(QStringLiteral("Domain")).toString();
        return SimFolders::createStore(engine, address) ? 0 : int(TinyDBErrIllegal);
    });
    engine.declareTable(users);
    engine.declareTable(backendServerTable());

    engine.declareTable(miscPart());

    // "ShowUserStats(domain)" or "ShowUserStats(address)": the statistics
    // of the domain's users or of one user, from the mail stores.
    SimProcedure stats;
    stats.name = QStringLiteral("ShowUserStats");
    stats.quotedArguments = true;
    // No "@" is demanded, because a bare domain is valid too. The size is tested first, so at(0)
    // is never reached on an empty list; the checks below keep the same order.
    stats.checkArguments = [](const QStringList &args) { return args.size() == 1 && !args.at(0).isEmpty(); };
    stats.run = [&engine](const SimSession &, const QStringList &args) { return showUserStats(engine, args); };
    engine.addProcedure(stats);

    SimProcedure restore;
    restore.name = QStringLiteral("RestoreMsgs");
    // Marks the procedure as one that changes data; ShowUserStats leaves this unset because it
    // only reads.
    restore.writes = true;
    restore.quotedArguments = true;
    restore.checkArguments = [](const QStringList &args) {
        return args.size() == 1 && args.at(0).contains(u'@');
    };
    restore.run = [&engine](const SimSession &, const QStringList &args) { return restoreMsgs(engine, args); };
    engine.addProcedure(restore);

    // "DeleteUserFld(address)" drops a removed user's folders;
    // "MoveUserToFld(target, address, folder)" puts them under `folder` in
    // the target's store. One row: the result 0.
    const auto done = [] {
        // Shared by the two folder procedures below. They capture it by value, since this local is
        // gone by the time they run.
        SimResult r;
        r.columns = {{QStringLiteral("result"), TinyDBInt, 0}};
        r.rows.append(QVariantList{qint64(0)});
        r.affected = 1;
        return r;
    };
    SimProcedure drop;
    drop.name = QStringLiteral("DeleteUserFld");
    drop.writes = true;
    drop.quotedArguments = true;
    drop.checkArguments = [](const QStringList &args) { return args.size() == 1 && args.at(0).contains(u'@'); };
    drop.run = [&engine, done](const SimSession &, const QStringList &args) {
        SimFolders::deleteStore(engine, args.at(0));
        return done();
    };
    engine.addProcedure(drop);

    SimProcedure move;
    move.name = QStringLiteral("MoveUserToFld");
    move.writes = true;
    move.quotedArguments = true;
    // The order is target address, user's address, folder name. The first two name mail stores and
    // so must contain "@"; the third is a folder and needs none.
    move.checkArguments = [](const QStringList &args) {
        return args.size() == 3 && args.at(0).contains(u'@') && args.at(1).contains(u'@');
    };
    move.run = [&engine, done](const SimSession &, const QStringList &args) {
        // Every outcome other than Moved is reported as the same parameter error, so the caller
        // cannot tell the reasons apart. Unlike RestoreMsgs, failure here is an error result
        // without a row.
        if (SimFolders::moveStore(engine, args.at(0), args.at(1), args.at(2)) != SimFolders::Move::Moved)
            return SimResult::error(TinyDBErrFunctionParams);
        return done();
    };
    engine.addProcedure(move);
}
