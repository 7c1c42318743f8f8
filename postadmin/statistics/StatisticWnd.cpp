/*
 * Requests the server's statistics and shows them together with the time they cover. The
 * constructor describes three tables and gathers them in one set, loadData() requests that set,
 * and toForm() puts the rows on the page once they are there. The list widget gets the tables at
 * the start and is only told to reload later. The Up and Down buttons follow the selection in that
 * list.
 */
#include "StatisticWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "VpbUtData.h"
#include "VpbUtFormat.h"
#include "tinydb_defs.h"

namespace {

// The columns asked of the Stats table, all 64-bit counters. The entry with the null name ends the
// list, so further columns go before it.
const DBCOL statisticsStatsCols[] = {
    {TinyDBInt64, "mtaReceivedMessages", 0},      {TinyDBInt64, "mtaReceivedVolume", 0},
    {TinyDBInt64, "mtaReceivedRecipients", 0},    {TinyDBInt64, "mtaStoredMessages", 0},
    {TinyDBInt64, "mtaStoredVolume", 0},          {TinyDBInt64, "mtaStoredRecipients", 0},
    {TinyDBInt64, "mtaTransmittedMessages", 0},   {TinyDBInt64, "mtaTransmittedVolume", 0},
    {TinyDBInt64, "mtaTransmittedRecipients", 0}, {TinyDBInt64, "mtaLocalMessages", 0},
    {TinyDBInt64, "mtaLocalVolume", 0},           {TinyDBInt64, "mtaLocalRecipients", 0},
    {TinyDBInt64, "mtaMXMessages", 0},            {TinyDBInt64, "mtaMXVolume", 0},
    {TinyDBInt64, "mtaMXRecipients", 0},          {TinyDBInt64, "mtaRelayMessages", 0},
    {TinyDBInt64, "mtaRelayVolume", 0},           {TinyDBInt64, "mtaRelayRecipients", 0},
    {TinyDBInt64, "mtaFailedSoft", 0},            {TinyDBInt64, "mtaFailedHard", 0},
    {TinyDBInt64, "mtaDsnSentSuccess", 0},        {TinyDBInt64, "mtaDsnSentDelay", 0},
    {TinyDBInt64, "mtaDsnSentFailure", 0},        {TinyDBInt64, "mtaAntivirChecked", 0},
    {TinyDBInt64, "mtaAntivirVirusFound", 0},     {TinyDBInt64, "mtaAntivirAttachFound", 0},
    {TinyDBInt64, "mtaSpamChecked", 0},           {TinyDBInt64, "mtaSpamDetected", 0},
    {TinyDBInt64, "mtaLargestSize", 0},           {TinyDBInt64, "mtaLoopsDetected", 0},
    {TinyDBInt64, "SMTPConnections", 0},          {TinyDBInt64, "SMTPConnLost", 0},
    {TinyDBInt64, "SMTPRejectedRBL", 0},          {TinyDBInt64, "SMTPAuthReceived", 0},
    {TinyDBInt64, "SMTPAuthFailed", 0},           {TinyDBInt64, "SMTPRelaysDenied", 0},
    {TinyDBInt64, "SMTPMsgsAccepted", 0},         {TinyDBInt64, "SMTPClientAttempts", 0},
    {TinyDBInt64, "SMTPClientDnsFailed", 0},      {TinyDBInt64, "SMTPClientConnFailed", 0},
    {TinyDBInt64, "SMTPClientConnLost", 0},       {TinyDBInt64, "POP3Connections", 0},
    {TinyDBInt64, "POP3AuthFailed", 0},           {TinyDBInt64, "POP3MessagesSent", 0},
    {TinyDBInt64, "POP3ClientAttempts", 0},       {TinyDBInt64, "POP3ClientConnsFailed", 0},
    {TinyDBInt64, "POP3ClientAuthFailed", 0},     {TinyDBInt64, "POP3ClientMsgsDownloaded", 0},
    {TinyDBInt64, "IMAPConnections", 0},          {TinyDBInt64, "IMAPAuthFailed", 0},
    {TinyDBInt64, "HTTPConnections", 0},          {TinyDBInt64, "LDAPServerConnections", 0},
    {TinyDBInt64, "LDAPServerAuthFailed", 0},     {TinyDBInt64, "LDAPServerMessagesSent", 0},
    {TinyDBInt64, "DNSQueriesHost", 0},           {TinyDBInt64, "DNSQueriesHostCached", 0},
    {TinyDBInt64, "DNSQueriesMx", 0},             {TinyDBInt64, "DNSQueriesMxCached", 0},
    {TinyDBInt64, "AbombConnectionsRejected", 0}, {TinyDBInt64, "AbombMessagesRejected", 0},
    {TinyDBInt64, "AbombHarvestDetected", 0},     {TinyDBInt64, "MarkedAsJunk", 0},
    {TinyDBInt64, "MarkedAsNotJunk", 0},          {0, nullptr, 0},
};

// Both times come from the same table, so the running time does not depend on the clock of the
// computer that shows it.
const DBCOL statisticsInfoCols[] = {
    {TinyDBInt, "StartTime", 0},          {TinyDBInt, "CurrentTime", 0},    {TinyDBInt64, "StorageTotal", 0},
    {TinyDBInt64, "StorageOccupied", 0}, {TinyDBInt, "StoragePercent", 0}, {0, nullptr, 0},
};

// This class does not read the column itself; it passes the table to the list widget.
const DBCOL statisticsSpamFilterCols[] = {{TinyDBInt, "AssassinEnabled", 0}, {0, nullptr, 0}};

} // namespace

StatisticWnd::StatisticWnd(QWidget *parent)
    : TStatisticWnd(parent, "StatisticWnd")
{
    m_stats = new DBTable(db(), QStringLiteral("Stats"), statisticsStatsCols, false, true);
    m_info = new DBTable(db(), QStringLiteral("Info"), statisticsInfoCols, false, true);
    m_spamFilter = new DBTable(db(), QStringLiteral("SpamFilter"), statisticsSpamFilterCols, false, true);
    // The tables are still empty here. reload() takes no arguments, so the list has to know its
    // tables from this call, which therefore comes after their creation.
    m_txbStat->init(m_info, m_stats, m_spamFilter, m_btnMode);
    m_set = new DBTransTab(db(), this);
    m_set->addTable(m_stats, true);
    m_set->addTable(m_info, true);
    m_set->addTable(m_spamFilter, true);
    // The set takes over the three tables, which is why the destructor deletes none of them;
    // deleting one here as well would free it twice.
    m_set->setOwnsTables(true);
}

StatisticWnd::~StatisticWnd() = default;

// Only starts the request for all three tables; the page is filled by toForm(). clearQueue is
// passed on unchanged.
void StatisticWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

void StatisticWnd::slotRefresh()
{
    loadData(true);
}

// Gives the seconds between two times supplied as text: "1000" and "4600" give 3600. Text that is
// not a number counts as 0. If the current time is not later than the start, the result is 0,
// since the unsigned subtraction would otherwise wrap round to a huge number.
unsigned long StatisticWnd::runningSeconds(const QString &startTime, const QString &currentTime)
{
    bool ok = false;
    const qulonglong start = startTime.toULongLong(&ok);
    const qulonglong startValue = ok ? start : 0;
    const qulonglong now = currentTime.toULongLong(&ok);
    const qulonglong nowValue = ok ? now : 0;
    return nowValue > startValue ? static_cast<unsigned long>(nowValue - startValue) : 0UL;
}

// Returns false and leaves the page as it was while Info or Stats has no row. The SpamFilter table
// is not checked, so an empty one does not hold back the rest.
bool StatisticWnd::toForm()
{
    DBRow *info = vpbUtFirstRow(m_info);
    if (!info || !vpbUtFirstRow(m_stats))
        return false;
    const unsigned long seconds = runningSeconds(info->text("StartTime", true), info->text("CurrentTime", true));
    // The time is placed between two separately translated pieces, so their spaces at the joins
    // have to stay in any translation.
    m_lbl->setText(tr("Statistics are computed from the last start of a server ") + vpbUtFormatTime(seconds, true)
                   + tr(" ago."));
    slotButtonsEnableChanged();
    m_txbStat->reload();
    return true;
}

// A selection of -1 means that nothing is selected and turns both buttons off. Otherwise a button
// is off only at its own end of the visible entries: with entry 3 selected, 0 the upper and 3 the
// lower end, Up is on and Down is off. If only one entry is visible, both ends are the same and
// both buttons are off for it.
void StatisticWnd::slotButtonsEnableChanged()
{
    const int s = m_txbStat->selectedStatistic();
    m_btnUp->setEnabled(s != -1 && s != m_txbStat->upperVisibleStatistic());
    m_btnDown->setEnabled(s != -1 && s != m_txbStat->lowerVisibleStatistic());
}
