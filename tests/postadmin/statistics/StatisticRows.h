/*
 * Gives report tests known cell values, so that a number in the output tells which column it came
 * from. The constructor converts the column names to bytes, describes them as DBCOL entries,
 * builds three tables from these and fills the single row of each; setStats() and setInfo() then
 * overwrite single cells. The entries point into the name arrays and the tables are handed the
 * entry arrays, so these vectors must not change once the constructor is done.
 */
#pragma once

// Client-side Info, Stats and SpamFilter tables with one row each, filled
// without a server, for the report's own checks.

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "tinydb_defs.h"

#include <QStringList>

#include <memory>
#include <vector>

class StatisticRows
{
public:
    // The Stats columns in the server's order.
    static QStringList statsColumns()
    {
        // The position of a name decides its default value, so a column inserted in the middle
        // shifts the expected numbers of those after it.
        return {"mtaReceivedMessages", "mtaReceivedVolume", "mtaReceivedRecipients", "mtaStoredMessages",
                "mtaStoredVolume", "mtaStoredRecipients", "mtaTransmittedMessages", "mtaTransmittedVolume",
                "mtaTransmittedRecipients", "mtaLocalMessages", "mtaLocalVolume", "mtaLocalRecipients",
                "mtaMXMessages", "mtaMXVolume", "mtaMXRecipients", "mtaRelayMessages", "mtaRelayVolume",
                "mtaRelayRecipients", "mtaFailedSoft", "mtaFailedHard", "mtaDsnSentSuccess", "mtaDsnSentDelay",
                "mtaDsnSentFailure", "mtaAntivirChecked", "mtaAntivirVirusFound", "mtaAntivirAttachFound",
                "mtaSpamChecked", "mtaSpamDetected", "mtaLargestSize", "mtaLoopsDetected", "SMTPConnections",
                "SMTPConnLost", "SMTPRejectedRBL", "SMTPAuthReceived", "SMTPAuthFailed", "SMTPRelaysDenied",
                "SMTPMsgsAccepted", "SMTPClientAttempts", "SMTPClientDnsFailed", "SMTPClientConnFailed",
                "SMTPClientConnLost", "POP3Connections", "POP3AuthFailed", "POP3MessagesSent",
                "POP3ClientAttempts", "POP3ClientConnsFailed", "POP3ClientAuthFailed", "POP3ClientMsgsDownloaded",
                "IMAPConnections", "IMAPAuthFailed", "HTTPConnections", "LDAPServerConnections",
                "LDAPServerAuthFailed", "LDAPServerMessagesSent", "DNSQueriesHost", "DNSQueriesHostCached",
                "DNSQueriesMx", "DNSQueriesMxCached", "AbombConnectionsRejected", "AbombMessagesRejected",
                "AbombHarvestDetected", "MarkedAsJunk", "MarkedAsNotJunk"};
    }

    StatisticRows()
    {
        // The names must be complete before makeTable() runs, because it keeps pointers to their
        // bytes.
        m_statsNames = toLatin1(statsColumns());
        m_infoNames = toLatin1({"StartTime", "CurrentTime", "StorageTotal", "StorageOccupied", "StoragePercent"});
        m_spamNames = toLatin1({"AssassinEnabled"});
        info = makeTable("Info", m_infoNames, m_infoCols);
        stats = makeTable("Stats", m_statsNames, m_statsCols);
        spamFilter = makeTable("SpamFilter", m_spamNames, m_spamCols);
        // Every counter its position plus one, so each row shows its own column.
        const QStringList names = statsColumns();
        // For example, mtaReceivedMessages becomes 1, SMTPConnections 31 and MarkedAsNotJunk 63.
        for (int i = 0; i < names.size(); ++i)
            setStats(names.at(i), QString::number(i + 1));
        setInfo("StorageTotal", "10737418240");  // 10 GB
        setInfo("StorageOccupied", "3758096384"); // 3.5 GB
        // Nothing derives this from the two sizes: 3.5 of 10 GB is 35 %, and a test that changes
        // the sizes has to set a matching share itself.
        setInfo("StoragePercent", "35");
        // Switched on by default so that the spam pie is drawn.
        spamFilter->rows().front()->set("AssassinEnabled", QStringLiteral("1"));
    }

    void setStats(const QString &column, const QString &value)
    {
        stats->rows().front()->set(column.toLatin1().constData(), value);
    }
    void setInfo(const QString &column, const QString &value)
    {
        info->rows().front()->set(column.toLatin1().constData(), value);
    }
    DBRow *infoRow() const { return info->rows().front().get(); }
    DBRow *statsRow() const { return stats->rows().front().get(); }

    std::unique_ptr<DBTable> info;
    std::unique_ptr<DBTable> stats;
    std::unique_ptr<DBTable> spamFilter;

private:
    static std::vector<QByteArray> toLatin1(const QStringList &names)
    {
        std::vector<QByteArray> out;
        for (const QString &n : names)
            out.push_back(n.toLatin1());
        return out;
    }
    static std::unique_ptr<DBTable> makeTable(const char *name, const std::vector<QByteArray> &names,
                                              std::vector<DBCOL> &cols)
    {
        for (const QByteArray &n : names)
            cols.push_back({TinyDBString, n.constData(), 0});
        // The array is passed without a length, so an entry with a null name closes it.
        cols.push_back({0, nullptr, 0});
        // The address of the entries is taken after the last push_back(), since growing the vector
        // may move them.
        auto table = std::make_unique<DBTable>(nullptr, QString::fromLatin1(name), cols.data());
        // Adds the one row that the setters and row getters reach through front().
        table->append();
        return table;
    }

    // Owns the bytes that the DBCOL entries point to, which is why the names are members and not
    // locals of the constructor.
    std::vector<QByteArray> m_statsNames, m_infoNames, m_spamNames;
    std::vector<DBCOL> m_statsCols, m_infoCols, m_spamCols;
};
