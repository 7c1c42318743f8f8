/*
 * Shows the state of an update check, stores its settings and runs it on demand. toForm fills the
 * page, starts the timer and queries for a new version through checkNewVersion. A timer tick
 * refreshes the age of the last check alone, while slotCheckNow, once its request succeeds,
 * refreshes both the age and the new-version labels. isNewVersionAvailable hands the links back to
 * its caller but leaves the description in a static member.
 */
#include "AdvancedUpdateWnd.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBReq.h"
#include "DBRights.h"
#include "DBRow.h"
#include "DBTable.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "UtUtils.h"
#include "VpbUtFormat.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

const DBCOL dbcol_update[] = {{TinyDBInt, "Enabled", 0},
                              {TinyDBInt, "LastCheck", 0},
                              {TinyDBString, "VersionToCheck", 0},
                              {TinyDBString, "DownloadedFile", 0},
                              {0, nullptr, 0}};
const DBCOL dbcol_update_time[] = {{TinyDBInt, "LastCheck", 0}, {0, nullptr, 0}};
const DBCOL dbcol_zrwversion[] = {{TinyDBString, "Version", 0}, {0, nullptr, 0}};
const DBCOL dbcol_wytversion[] = {{TinyDBString, "Version", 0}, {0, nullptr, 0}};

// The check runs once a minute while the page exists.
constexpr int updateTickMs = 60000;

} // namespace

// Shared by all instances. It keeps the text of the last version found even when a later query
// finds none, so checkNewVersion shows it only on a true result.
QString AdvancedUpdateWnd::s_description;

AdvancedUpdateWnd::AdvancedUpdateWnd(QWidget *parent)
    : VpbSettingsPage<TAdvancedUpdateWnd>(parent, "AdvancedUpdateWnd")
{
    m_tblUpdate = addTable("Update", dbcol_update);
    m_tblZrwVersion = addTable("UpdateGetZRWVersion()", dbcol_zrwversion, true);
    m_tblWytVersion = addTable("UpdateGetWYTVersion()", dbcol_wytversion, true);
    QFont bold = m_lblVpbVersion->font();
    bold.setWeight(QFont::Bold);
    m_lblVpbVersion->setFont(bold);
    // Created here but started in toForm, so no tick comes before the first successful fill.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(false);
    connect(m_timer, &QTimer::timeout, this, &AdvancedUpdateWnd::slotTimerCheckUpdate);
}

AdvancedUpdateWnd::~AdvancedUpdateWnd()
{
    // The timer is a child object and outlives this body, so it is stopped before the rest of the
    // page is torn down.
    m_timer->stop();
}

bool AdvancedUpdateWnd::toForm()
{
    const DBRow *row = firstRow(m_tblUpdate);
    if (!row)
        return false;
    m_chkCheckNew->setChecked(row->text("Enabled").trimmed().toInt() != 0);
    // The match is exact: a stored "b" leaves the box unchecked.
    m_chkCheckBeta->setChecked(row->text("VersionToCheck") == QLatin1String("B"));
    toUpdateCheckTime(row->text("LastCheck").trimmed().toLongLong());
    for (const auto &[table, label] : {std::pair{m_tblZrwVersion, m_lblZrwVersion}, std::pair{m_tblWytVersion, m_lblWytVersion}}) {
        // Without a version row the label keeps its present text; a row with empty text shows
        // "None".
        if (const DBRow *version = firstRow(table)) {
            const QString text = version->text("Version");
            label->setText(text.isEmpty() ? tr("None") : text);
        }
    }
    // Starting a running timer restarts its interval, so after a refill the next tick is a full
    // minute away.
    m_timer->start(updateTickMs);
    checkNewVersion();
    slotEnableChanged();
    return true;
}

void AdvancedUpdateWnd::fromForm()
{
    DBRow *row = firstRow(m_tblUpdate);
    if (!row)
        return;
    row->set("Enabled", qint64(m_chkCheckNew->isChecked() ? 1 : 0));
    row->set("VersionToCheck", m_chkCheckBeta->isChecked() ? QStringLiteral("B") : QString());
}

void AdvancedUpdateWnd::slotEnableChanged()
{
    m_chkCheckBeta->setEnabled(m_chkCheckNew->isChecked());
    slotChange();
}

void AdvancedUpdateWnd::slotCheckNow()
{
    DBConn *conn = db();
    // Tested before the request, so nothing is sent without the write right. The focus returns to
    // the button on every way out.
    if (conn && !(conn->rights() & DBRights::Write)) {
        warningMessage(tr("You have no rights to perform this action."));
        m_btnCheck->setFocus();
        return;
    }
    DBReq check(QStringLiteral("select UpdateCheck()"));
    // Both refreshes read results of the check, so they have to follow it, and a failed request
    // leaves the labels alone.
    if (synSelect(&check, true)) {
        updateCheckTime();
        checkNewVersion();
    }
    m_btnCheck->setFocus();
}

void AdvancedUpdateWnd::slotLinkClicked(const QString &url)
{
    utBrowseLink(url);
}

void AdvancedUpdateWnd::slotTimerCheckUpdate()
{
    // A box of the last tick may still be open (its event loop runs ticks).
    if (m_inTick)
        return;
    m_inTick = true;
    updateCheckTime();
    // updateCheckTime may return early, but control still comes back here, so one failed read does
    // not block later ticks.
    m_inTick = false;
}

void AdvancedUpdateWnd::updateCheckTime()
{
    // A separate one-column table re-reads the time, so values that fromForm has put into
    // m_tblUpdate's row and not yet applied stay untouched. If the read fails, the label keeps the
    // last age.
    DBTable last(db(), QStringLiteral("Update"), dbcol_update_time, false, true);
    if (!synSelect(&last, true))
        return;
    if (const DBRow *row = firstRow(&last))
        toUpdateCheckTime(row->text("LastCheck").trimmed().toLongLong());
}

void AdvancedUpdateWnd::toUpdateCheckTime(qint64 lastCheck)
{
    // Blank or non-numeric text was converted to 0 by the callers, so it also ends up here as
    // "Unknown".
    if (lastCheck == 0) {
        m_lblUpdated->setText(tr("Unknown"));
        return;
    }
    // A clock that could not be read gives no age.
    const qint64 now = vpbUtCurrentTime(db());
    if (now == 0) {
        m_lblUpdated->setText(tr("Unknown"));
        return;
    }
    // With lastCheck 1000 and now 1090 the age is 90. If now is 990, the difference of -10 is
    // raised to 0; the cast to unsigned would otherwise turn it into a huge age.
    m_lblUpdated->setText(vpbUtFormatTime(static_cast<unsigned long>(std::max<qint64>(0, now - lastCheck)), true));
}

void AdvancedUpdateWnd::checkNewVersion()
{
    QString downloadUrl;
    QString infoUrl;
    // On false both strings stay empty, so the setURL calls below also clear links left from an
    // earlier result.
    const bool available = isNewVersionAvailable(this, &downloadUrl, &infoUrl);
    m_lblNewVersionInfo->setText(available ? tr("New version is available for download:")
                                           : tr("No new version is available."));
    m_lblVpbVersion->setText(available ? s_description : QString());
    m_lblVpbVersion->setVisible(available);
    m_lblDownloadUrl->setURL(downloadUrl);
    m_lblInfoUrl->setURL(infoUrl);
    m_lblDownloadUrl->setVisible(available);
    m_lblInfoUrl->setVisible(available);
}

QString AdvancedUpdateWnd::description()
{
    return s_description;
}

bool AdvancedUpdateWnd::isNewVersionAvailable(const QWidget *parent, QString *downloadUrl,
                                              QString *infoUrl)
{
    DBConn *conn = utDB();
    if (!conn)
        return false;
    DBTable table(conn, QStringLiteral("UpdateInfo()"), nullptr, false, true);
    if (!table.synSelect()) {
        // A request refused without a text (the connection is ending) has
        // nothing to tell.
        const QString error = table.errorText();
        if (!error.trimmed().isEmpty() && conn->isConnected())
            UtDialogs::warning(const_cast<QWidget *>(parent),
                               kont()->loadString(QLatin1String(utKontCaption)), UtDialogs::escape(error));
        return false;
    }
    const DBRow *row = firstRow(&table);
    if (!row)
        return false;
    if (row->text("Result").trimmed() != QLatin1String("1"))
        return false;
    // The results are written after the last check, so a false return leaves the caller's strings
    // as they were. Either pointer may be null if the caller does not want that link.
    s_description = row->text("Description");
    if (downloadUrl)
        *downloadUrl = row->text("DownloadUrl");
    if (infoUrl)
        *infoUrl = row->text("InfoUrl");
    return true;
}
