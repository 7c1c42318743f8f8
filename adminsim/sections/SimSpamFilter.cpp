/*
 * Declares the four tables behind the spam filter and fills them with sample rows. Two are lists
 * with keys, the header rules and the DNS blacklists, and small helpers build their rows; the
 * other two are single rows of settings without a key. Values enter as text, with integers
 * formatted first, and the column types say how they are meant. Nothing here filters mail: the
 * tables are the whole content.
 */
#include "SimSpamFilter.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

namespace {

// Builds one HeaderFilter row from typed arguments. It names all ten columns of the table, so a
// column added to rulesTable needs a matching cell here to have a sample value.
SimTable::Row rule(const char *header, int type, const char *content, int action, int enabled,
                   const char *description, int score, int negative, int order, qint64 lastHit)
{
    return {{QStringLiteral("Header"), QLatin1StringView(header)},
            {QStringLiteral("Type"), QString::number(type)},
            {QStringLiteral("Content"), QLatin1StringView(content)},
            {QStringLiteral("Action"), QString::number(action)},
            {QStringLiteral("Enabled"), QString::number(enabled)},
            {QStringLiteral("Description"), QLatin1StringView(description)},
            {QStringLiteral("Score"), QString::number(score)},
            {QStringLiteral("ScoreNegative"), QString::number(negative)},
            {QStringLiteral("Order"), QString::number(order)},
            {QStringLiteral("LastHitTimeStamp"), QString::number(lastHit)}};
}

// A rule is told apart by its header, its condition and what it looks for.
// The server records when it last applied a rule; a rule written without
// that stamp counts as never used.
SimTable rulesTable()
{
    SimTable t;
    t.name = QStringLiteral("HeaderFilter");
    // Prepared on its own because it needs a default: a new rule that arrives without a stamp gets
    // "0", the same value the fourth sample rule uses for "never applied".
    SimColumnDef lastHit = simColumn("LastHitTimeStamp", TinyDBInt64);
    lastHit.defaultValue = QStringLiteral("0");
    // Header, Type and Content together are the key. Two Subject rules of type 4 can therefore
    // coexist if their Content differs, while changing only the action or score does not make a
    // different rule. Order is outside the key, so the key does not keep two rules from having the
    // same position. An empty Content is a usable key value, as the "Sender" rule shows.
    t.columns = {simColumn("Header", TinyDBString, true), simColumn("Type", TinyDBInt, true),
                 simColumn("Content", TinyDBString, true), simColumn("Action", TinyDBInt),
                 simColumn("Enabled", TinyDBInt), simColumn("Description", TinyDBString),
                 simColumn("Score", TinyDBInt), simColumn("ScoreNegative", TinyDBInt),
                 simColumn("Order", TinyDBInt), lastHit};
    // Fixed stamps, days apart (2026-11-30, 2026-12-03, 2026-12-05 UTC).
    t.sampleRows = {
        rule("From", 2, "newsletter@example.com", 1, 1, "Our own newsletter", 0, 0, 10, 1796000000),
        rule("Subject", 4, "cheap pills", 0, 1, "Pharmacy offers", 0, 0, 20, 1796259200),
        rule("X-Envelope-To", 3, "partners.example.org", 2, 1, "Mail for our partners", 15, 1, 30,
             1796432000),
        rule("Sender", 1, "", 2, 0, "No sender header", 30, 0, 40, 0),
    };
    // The samples leave gaps of ten in Order (10, 20, 30, 40), which leaves room for a rule
    // between two others. The last is the one disabled rule, and the third is the one with
    // ScoreNegative set, alongside a score of 15.
    return t;
}

// The one row of settings: the rating engine and relayed messages (the
// rating tab), the threshold and what happens to spam (the action tab).
SimTable settingsTable()
{
    // AdminNotify starts empty while AdminNotifyDenied holds an address, so the sample shows both
    // an unset and a set notification.
    return simSingleRow(QStringLiteral("SpamFilter"),
                        {simColumn("AssassinEnabled", TinyDBInt),    simColumn("CheckRelayedMessages", TinyDBInt),
                         simColumn("ScoreThreshold", TinyDBInt),     simColumn("Action", TinyDBInt),
                         simColumn("AdminNotify", TinyDBString),     simColumn("InsertSubjectPrefix", TinyDBInt),
                         simColumn("SubjectPrefix", TinyDBString),   simColumn("AdminNotifyDenied", TinyDBString),
                         simColumn("BounceIfDenied", TinyDBInt)},
                        {{QStringLiteral("AssassinEnabled"), QString::number(1)},
                         {QStringLiteral("CheckRelayedMessages"), QString::number(0)},
                         {QStringLiteral("ScoreThreshold"), QString::number(50)},
                         {QStringLiteral("Action"), QString::number(2)},
                         {QStringLiteral("AdminNotify"), QString()},
                         {QStringLiteral("InsertSubjectPrefix"), QString::number(1)},
                         {QStringLiteral("SubjectPrefix"), QStringLiteral("[SPAM]")},
                         {QStringLiteral("AdminNotifyDenied"), QStringLiteral("postmaster@example.com")},
                         {QStringLiteral("BounceIfDenied"), QString::number(0)}});
}

// The custom lists: the blacklisted and the whitelisted address group and
// what happens to blacklisted senders; one row, no key.
SimTable customListsTable()
{
    // BlacklistAcl and WhitelistAcl hold the names of address groups, not addresses, so a group
    // that is renamed has to be changed here as well.
    return simSingleRow(QStringLiteral("Blacklists"),
                        {simColumn("BlacklistAcl", TinyDBString), simColumn("BlacklistAction", TinyDBInt),
                         simColumn("BlacklistScore", TinyDBInt), simColumn("BlacklistScoreNegative", TinyDBInt),
                         simColumn("WhitelistAcl", TinyDBString)},
                        {{QStringLiteral("BlacklistAcl"), QStringLiteral("partners")},
                         {QStringLiteral("BlacklistAction"), QString::number(0)},
                         {QStringLiteral("BlacklistScore"), QString::number(0)},
                         {QStringLiteral("BlacklistScoreNegative"), QString::number(0)},
                         {QStringLiteral("WhitelistAcl"), QStringLiteral("lan")}});
}

// Builds one DnsBlacklists row. The flags and numbers are neighbouring int parameters, so swapped
// arguments would compile unnoticed; keep to the order enabled, action, score, negative,
// askDirectly.
SimTable::Row dnsBlacklist(const char *domain, const char *description, int enabled, int action, int score,
                           int negative, int askDirectly)
{
    return {{QStringLiteral("Domain"), QLatin1StringView(domain)},
            {QStringLiteral("Description"), QLatin1StringView(description)},
            {QStringLiteral("Enabled"), QString::number(enabled)},
            {QStringLiteral("Action"), QString::number(action)},
            {QStringLiteral("Score"), QString::number(score)},
            {QStringLiteral("ScoreNegative"), QString::number(negative)},
            {QStringLiteral("AskDirectly"), QString::number(askDirectly)}};
}

// The internet blacklists the server queries, told apart by their DNS
// suffix (fictional zones).
SimTable dnsBlacklistsTable()
{
    SimTable t;
    t.name = QStringLiteral("DnsBlacklists");
    // Domain alone is the key, so a zone can be listed once, whatever its description or action.
    t.columns = {simColumn("Domain", TinyDBString, true), simColumn("Description", TinyDBString),
                 simColumn("Enabled", TinyDBInt),           simColumn("Action", TinyDBInt),
                 simColumn("Score", TinyDBInt),             simColumn("ScoreNegative", TinyDBInt),
                 simColumn("AskDirectly", TinyDBInt)};
    // The two rows show both kinds of list: the blocking one has action 0 and score 0, the scoring
    // one action 1 and score 30, and the second also sets AskDirectly.
    t.sampleRows = {dnsBlacklist("bl.example.net", "Example blocking list", 1, 0, 0, 0, 0),
                    dnsBlacklist("dnsbl.example.org", "Example scoring list", 1, 1, 30, 0, 1)};
    return t;
}

} // namespace

void installSpamFilter(SimEngine &engine)
{
    engine.declareTable(rulesTable());
    engine.declareTable(settingsTable());
    engine.declareTable(customListsTable());
    engine.declareTable(dnsBlacklistsTable());
}
