/*
 * Ties two kinds of data to one settings page: a single editable row of "Http" and a logo that is
 * queued as its own call. postDataLoaded() builds the logo holder from its table, toForm() copies
 * the row into the widgets, and fromForm() writes them back. Two flags steer what is sent:
 * m_edited lets preApplyChanges() pass an untouched page, and m_timeoutEdited decides whether the
 * timeout is recomputed from the widgets. A fill and applied() clear both.
 */
#include "AdvancedWebmailWnd.h"

#include "AdvancedLogo.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBRow.h"
#include "DBTable.h"
#include "VSpinBox.h"
#include "VTab.h"
#include "VpbUtUnits.h"
#include "tinydb_defs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const DBCOL dbcol_getlogo[] = {{TinyDBInt, "Result", 0}, {TinyDBBinary, "Logo", 0}, {0, nullptr, 0}};
const DBCOL dbcol_http[] = {{TinyDBInt, "MaxPostSize", 0},
                            {TinyDBInt, "SessionExpireTimeout", 0},
                            {TinyDBInt, "CheckSessionClientIp", 0},
                            {0, nullptr, 0}};

// The message size limit in megabytes (2048 is not accepted).
constexpr int webmailMinPostSize = 2;
constexpr int webmailMaxPostSize = 2047;

} // namespace

AdvancedWebmailWnd::AdvancedWebmailWnd(QWidget *parent)
    : VpbSettingsPage<TAdvancedWebmailWnd>(parent, "AdvancedWebmailWnd")
{
    m_tblLogo = addTable("WebmailLogoGet()", dbcol_getlogo, true);
    m_tblHttp = addTable("Http", dbcol_http);
    {
        // Setting the range can move the box's value; with its signals blocked this is not
        // announced as an edit before any row is loaded.
        const QSignalBlocker blocker(m_spnMaxSize);
        m_spnMaxSize->setMaxValue(webmailMaxPostSize);
        m_spnMaxSize->setMinValue(webmailMinPostSize);
    }
    vpbUtInitComboDaysHoursMinutes(m_cboExpireTimeout, false);
}

AdvancedWebmailWnd::~AdvancedWebmailWnd() = default;

void AdvancedWebmailWnd::setControlsEnabled(bool enable)
{
    VpbSettingsPage<TAdvancedWebmailWnd>::setControlsEnabled(enable);
    // Done after the base call, so the label is enabled even when the unchecked group box keeps
    // its other children disabled.
    if (enable)
        m_lblLogo->setEnabled(true);
}

// Without a logo row the earlier holder, or null, stays; the other methods therefore test m_logo
// before using it.
void AdvancedWebmailWnd::postDataLoaded()
{
    const DBRow *row = firstRow(m_tblLogo);
    if (!row)
        return;
    // The old holder has to go first: make_unique alone would build the new one on the same label
    // and only then destroy the old one.
    m_logo.reset();
    m_logo = std::make_unique<AdvancedLogo>(m_lblLogo, row->text("Logo"), QString());
}

bool AdvancedWebmailWnd::toForm()
{
    const DBRow *row = firstRow(m_tblHttp);
    if (!row)
        return false;
    m_spnMaxSize->setText(m_spnMaxSize->mapValueToText(row->text("MaxPostSize").trimmed().toInt()));
    m_spnMaxSize->updateDisplayEx();
    // Kept in seconds beside the widgets, which work in whole minutes: a stored 90 cannot be shown
    // exactly and would come back as a different number.
    m_loadedTimeout = row->text("SessionExpireTimeout").trimmed().toLongLong();
    vpbUtSetDaysHoursMinutes(m_cboExpireTimeout, m_edExpireTimeout, int(m_loadedTimeout), false);
    m_chkCheckClientIP->setChecked(row->text("CheckSessionClientIp").trimmed().toInt() != 0);
    m_gbCustomLogo->setChecked(m_logo && m_logo->pendingState() != AdvancedLogo::Default);
    slotCustomLogoClicked();
    slotExpireTimeoutUnitsChanged();
    // Both flags are cleared last, because the slots called above can set them when m_updating is
    // off.
    m_timeoutEdited = false;
    m_edited = false;
    return true;
}

void AdvancedWebmailWnd::fromForm()
{
    DBRow *row = firstRow(m_tblHttp);
    if (!row)
        return;
    m_edited = true;
    row->set("MaxPostSize", qint64(m_spnMaxSize->textValue()));
    // A timeout the fill could not show exactly (not whole minutes) stays
    // as stored until the administrator edits it or its unit.
    // (The edit counts as typed into until the next fill sets its text.)
    row->set("SessionExpireTimeout", m_timeoutEdited || m_edExpireTimeout->isModified()
                                         ? qint64(vpbUtGetDaysHoursMinutes(m_cboExpireTimeout, m_edExpireTimeout))
                                         : m_loadedTimeout);
    row->set("CheckSessionClientIp", qint64(m_chkCheckClientIP->isChecked() ? 1 : 0));
}

void AdvancedWebmailWnd::setChanges()
{
    // The logo call under the first id, the "Http" update two further on:
    // each replaced on its own.
    if (DBConn *conn = db())
        conn->ctrl()->add(m_firstTableId, m_logo ? m_logo->diff() : QStringList(), false);
    if (!m_set->diff(m_firstTableId + 1))
        changeRefused();
}

bool AdvancedWebmailWnd::preApplyChanges()
{
    // An untouched page sends nothing, whatever it holds.
    if (!m_edited || m_spnMaxSize->isValid())
        return true;
    // The page comes to the front before the box opens, so the administrator sees the field that
    // is meant and the focus lands on a visible widget.
    if (m_tab)
        m_tab->setCurrentWidget(this);
    warningMessage(tr("Set correct message size limit before applying changes, please."));
    m_spnMaxSize->setFocus();
    return false;
}

void AdvancedWebmailWnd::applied()
{
    if (m_logo)
        m_logo->apply();
    // Taken from the row that fromForm() filled. Otherwise a later edit of another field would
    // send the timeout of the last load again.
    if (const DBRow *row = firstRow(m_tblHttp))
        m_loadedTimeout = row->text("SessionExpireTimeout").trimmed().toLongLong();
    m_timeoutEdited = false;
    // fromForm() also tests this mark. Only a new text clears it by itself, and none is set here.
    m_edExpireTimeout->setModified(false);
    m_edited = false;
}

void AdvancedWebmailWnd::resetChanges()
{
    synReset(m_set);
    if (m_logo)
        m_logo->reset();
}

void AdvancedWebmailWnd::slotCustomLogoClicked()
{
    if (m_updating || !m_logo)
        return;
    if (m_gbCustomLogo->isChecked()) {
        // Switching on brings back the logo put aside by the last switch-off; when that fails, the
        // holder is reset.
        if (!m_logo->setBackupLogoCurrent())
            m_logo->reset();
    } else {
        // The label stays enabled inside the switched-off box.
        m_lblLogo->setEnabled(true);
        // The backup must come before the default is set, or it would hold the default logo.
        m_logo->backupCurrentLogo();
        m_logo->setDefaultLogo();
    }
    m_edited = true;
    setChanges();
}

void AdvancedWebmailWnd::slotSelect()
{
    if (!m_logo)
        return;
    m_logo->selectLogo(this);
    m_edited = true;
    setChanges();
}

void AdvancedWebmailWnd::slotExpireTimeoutUnitsChanged()
{
    // A new unit alone counts as an edit, since the field's isModified() does not report it.
    // During a fill it does not count.
    if (!m_updating)
        m_timeoutEdited = true;
    vpbUtTimeUnitsChanged(m_edExpireTimeout, m_cboExpireTimeout, m_updating);
    slotChange();
}
