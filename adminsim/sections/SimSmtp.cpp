/*
 * Declares the SMTP server's settings as single-row tables with sample values. Four of the five
 * tables pass through a wrapper that appends a range check, which then sees each change to the
 * table and refuses integers that do not fit 32 bits. The fifth holds one text column and needs no
 * such check. Cells are text throughout, so numbers are formatted on the way in and parsed again
 * by the check.
 */
#include "SimSmtp.h"

#include "SimEngine.h"
#include "SimSamplePopulation.h"
#include "tinydb_defs.h"

#include <limits>

namespace {

// The settings' integers are signed 32-bit values: a number the engine
// would keep but the service cannot read is refused.
SimTable::Verdict withinInt32(const QList<SimColumnDef> &columns, const SimTable::Change &change)
{
    // Columns of another type, or that the change does not name, are skipped; a port such as
    // Relay's ServerPort is therefore not judged here.
    for (const SimColumnDef &c : columns) {
        if (c.type != TinyDBInt || !change.columns.contains(c.name))
            continue;
        // Parsed as 64 bits so that a value just past the limit can still be seen: 2147483647
        // passes and 2147483648 is refused.
        const qint64 value = change.newRow.value(c.name).toLongLong();
        if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
            return {TinyDBErrIllegal, QStringLiteral("an SMTP setting is outside the signed 32-bit range")};
    }
    return {};
}

// Adds the range check to a finished table. Call it after the columns are set, since the check
// works from the list as it stands at this moment.
SimTable checked(SimTable t)
{
    // The column list is copied into the lambda, because the local table is gone by the time the
    // check runs.
    t.valueChecks.append([columns = t.columns](const SimTable::Change &change) { return withinInt32(columns, change); });
    return t;
}

// Turns a sample number into the text form that row cells take.
QString n(qint64 value)
{
    return QString::number(value);
}

// Every column of the row, also those the spam-filter pages own (the ETRN
// area declares its time-out).
SimTable smtpTable()
{
    // The 22 integer columns come first, then the three texts. Each name must be spelled exactly
    // as in the sample row below, including the mix of "ID" and "Id" in the caller checks.
    QList<SimColumnDef> columns;
    for (const char *c : {"DeliveryMode", "ClientUseSsl", "MaxConcurrency", "QueueRetryInterval",
                          "QueueBounceTimeout", "QueueNotifyTimeout", "VerifySenderDomain", "MaxRecipients",
                          "MaxBadCommands", "MaxMessageSize", "MaxHops", "VerifyCallerID",
                          "VerifyCallerIDMode", "VerifyCallerIdScore", "VerifyCallerIdTesting", "VerifySPF",
                          "VerifySPFMode", "VerifySPFScore", "DelaySmtpGreetingEnabled",
                          "DelaySmtpGreetingTimeout", "DelaySmtpGreetingExcludeEnabled", "DelaySmtpLog"})
        columns << simColumn(c, TinyDBInt);
    for (const char *c : {"VerifyCallerIdExcludeAcl", "VerifySPFExcludeAcl", "DelaySmtpGreetingExcludeAcl"})
        columns << simColumn(c, TinyDBString);
    // The sample gives all 25 columns a value. MaxMessageSize works out as 10 * 1048576 =
    // 10485760, far inside the 32-bit range that the check enforces on later writes.
    return simSingleRow("Smtp", columns,
                     {{"DeliveryMode", n(1)},
                      {"ClientUseSsl", n(1)},
                      {"MaxConcurrency", n(10)},
                      {"QueueRetryInterval", n(1800)},
                      {"QueueBounceTimeout", n(172800)},
                      {"QueueNotifyTimeout", n(14400)},
                      {"VerifySenderDomain", n(0)},
                      {"MaxRecipients", n(100)},
                      {"MaxBadCommands", n(0)},
                      {"MaxMessageSize", n(10 * 1048576)},
                      {"MaxHops", n(30)},
                      {"VerifyCallerID", n(1)},
                      {"VerifyCallerIDMode", n(2)},
                      {"VerifyCallerIdScore", n(50)},
                      {"VerifyCallerIdTesting", n(0)},
                      {"VerifySPF", n(1)},
                      {"VerifySPFMode", n(0)},
                      {"VerifySPFScore", n(30)},
                      {"DelaySmtpGreetingEnabled", n(1)},
                      {"DelaySmtpGreetingTimeout", n(20)},
                      {"DelaySmtpGreetingExcludeEnabled", n(1)},
                      {"DelaySmtpLog", n(0)},
                      {"VerifyCallerIdExcludeAcl", QStringLiteral("lan")},
                      {"VerifySPFExcludeAcl", QString()},
                      {"DelaySmtpGreetingExcludeAcl", QStringLiteral("lan")}});
}

SimTable antispamTable()
{
    return simSingleRow("Antispam",
                     {simColumn("Enabled", TinyDBInt), simColumn("AllowAcl", TinyDBString),
                      simColumn("AllowAuth", TinyDBInt), simColumn("AllowPop3BeforeSmtp", TinyDBInt),
                      simColumn("Pop3BeforeSmtpTimeout", TinyDBInt)},
                     {{"Enabled", n(1)},
                      {"AllowAcl", QStringLiteral("lan")},
                      {"AllowAuth", n(1)},
                      {"AllowPop3BeforeSmtp", n(0)},
                      {"Pop3BeforeSmtpTimeout", n(600)}});
}

SimTable antibombingTable()
{
    // The three limits are integers and fall under the range check; NoLimitAcl is text and is
    // passed over by it.
    return simSingleRow("Antibombing",
                     {simColumn("MaxMessagesIP", TinyDBInt), simColumn("MaxConnectionsIP", TinyDBInt),
                      simColumn("MaxFailedRCPTIP", TinyDBInt), simColumn("NoLimitAcl", TinyDBString)},
                     {{"MaxMessagesIP", n(500)},
                      {"MaxConnectionsIP", n(20)},
                      {"MaxFailedRCPTIP", n(0)},
                      {"NoLimitAcl", QStringLiteral("admins")}});
}

SimTable relayTable()
{
    // AuthPass has the password type rather than plain text, and its sample value is the "NUL:"
    // prefix followed by the shared sample password for the name "relay", the same name as in
    // AuthUser.
    return simSingleRow("Relay",
                     {simColumn("ServerName", TinyDBString), simColumn("ServerPort", TinyDBPort),
                      simColumn("AuthEnabled", TinyDBInt), simColumn("AuthType", TinyDBInt),
                      simColumn("AuthUser", TinyDBString), simColumn("AuthPass", TinyDBPwd)},
                     {{"ServerName", QStringLiteral("smtp.example.net")},
                      {"ServerPort", n(25)},
                      {"AuthEnabled", n(1)},
                      {"AuthType", n(1)},
                      {"AuthUser", QStringLiteral("relay")},
                      {"AuthPass", QStringLiteral("NUL:") + SimSamplePopulation::samplePassword(QStringLiteral("relay"))}});
}

// The report language is this area's column of the options row.
SimTable miscTable()
{
    return simSingleRow("Misc", {simColumn("ReportLanguage", TinyDBString)}, {{"ReportLanguage", QStringLiteral("en")}});
}

} // namespace

void installSmtp(SimEngine &engine)
{
    // The wrapper goes around the table before it is declared, so the check is already part of
    // what the engine receives.
    engine.declareTable(checked(smtpTable()));
    engine.declareTable(checked(antispamTable()));
    engine.declareTable(checked(antibombingTable()));
    engine.declareTable(checked(relayTable()));
    engine.declareTable(miscTable());
}
