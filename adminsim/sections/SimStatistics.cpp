/*
 * Builds the one-row Stats table from an array of counter names and sample values. A single pass
 * over the array produces both the columns and the row, so adding a counter takes one new array
 * entry and its place in the array decides its place in the table.
 */
#include "SimStatistics.h"

#include "SimEngine.h"
#include "SimTable.h"
#include "tinydb_defs.h"

#include <utility>

namespace {

// The counters in the order the console reads them, with sample values:
// zeros, seven-digit counts, byte volumes, and antivirus and spam counts
// for which all three pies of the report show.
const std::pair<const char *, const char *> simStatisticsCounters[] = {
    {"mtaReceivedMessages", "1284736"},
    {"mtaReceivedVolume", "18734592211"},
    {"mtaReceivedRecipients", "1502217"},
    {"mtaStoredMessages", "37"},
    {"mtaStoredVolume", "1536"},
    {"mtaStoredRecipients", "41"},
    {"mtaTransmittedMessages", "1190342"},
    {"mtaTransmittedVolume", "17201938432"},
    {"mtaTransmittedRecipients", "1402118"},
    {"mtaLocalMessages", "903211"},
    {"mtaLocalVolume", "12884901888"},
    {"mtaLocalRecipients", "1022340"},
    {"mtaMXMessages", "287131"},
    {"mtaMXVolume", "4317036544"},
    {"mtaMXRecipients", "379778"},
    {"mtaRelayMessages", "0"},
    {"mtaRelayVolume", "0"},
    {"mtaRelayRecipients", "0"},
    {"mtaFailedSoft", "2315"},
    {"mtaFailedHard", "418"},
    {"mtaDsnSentSuccess", "12"},
    {"mtaDsnSentDelay", "2315"},
    {"mtaDsnSentFailure", "418"},
    {"mtaAntivirChecked", "48213"},
    {"mtaAntivirVirusFound", "1207"},
    {"mtaAntivirAttachFound", "96"},
    {"mtaSpamChecked", "1180455"},
    {"mtaSpamDetected", "402117"},
    {"mtaLargestSize", "52428800"},
    {"mtaLoopsDetected", "3"},
    {"SMTPConnections", "2210876"},
    {"SMTPConnLost", "10233"},
    {"SMTPRejectedRBL", "498812"},
    {"SMTPAuthReceived", "310442"},
    {"SMTPAuthFailed", "2291"},
    {"SMTPRelaysDenied", "7712"},
    {"SMTPMsgsAccepted", "1284736"},
    {"SMTPClientAttempts", "301877"},
    {"SMTPClientDnsFailed", "1022"},
    {"SMTPClientConnFailed", "3190"},
    {"SMTPClientConnLost", "211"},
    {"POP3Connections", "884102"},
    {"POP3AuthFailed", "1733"},
    {"POP3MessagesSent", "702218"},
    {"POP3ClientAttempts", "8760"},
    {"POP3ClientConnsFailed", "14"},
    {"POP3ClientAuthFailed", "2"},
    {"POP3ClientMsgsDownloaded", "15320"},
    {"IMAPConnections", "1920334"},
    {"IMAPAuthFailed", "4410"},
    {"HTTPConnections", "3318092"},
    {"LDAPServerConnections", "0"},
    {"LDAPServerAuthFailed", "0"},
    {"LDAPServerMessagesSent", "0"},
    {"DNSQueriesHost", "1722093"},
    {"DNSQueriesHostCached", "1290455"},
    {"DNSQueriesMx", "301877"},
    {"DNSQueriesMxCached", "240110"},
    {"AbombConnectionsRejected", "1521"},
    {"AbombMessagesRejected", "9870"},
    {"AbombHarvestDetected", "7"},
    {"MarkedAsJunk", "3310"},
    {"MarkedAsNotJunk", "1208"},
};

// The sample values agree with one another, which is worth keeping when they change: local, MX and
// relay messages add up to the transmitted ones (903211 + 287131 + 0 = 1190342), and the same
// holds for volumes and recipients.
SimTable statsTable()
{
    QList<SimColumnDef> columns;
    SimTable::Row sample;
    // Names must be unique in the array: a repeated one would append a second column, while the
    // row, being keyed by name, would keep just the later value.
    for (const auto &[name, value] : simStatisticsCounters) {
        // 64 bits are needed for the volumes; 18734592211 bytes received is already beyond even an
        // unsigned 32-bit number.
        columns.append(simColumn(name, TinyDBInt64));
        sample.insert(QLatin1StringView(name), QLatin1StringView(value));
    }
    return simSingleRow(QStringLiteral("Stats"), columns, sample);
}

} // namespace

void installStatistics(SimEngine &engine)
{
    engine.declareTable(statsTable());
}
