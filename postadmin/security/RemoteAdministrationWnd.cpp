/*
 * Edits two parallel halves, administration and web administration, with one set of helpers that
 * take a Half holding the widgets and column names. A load fills both halves from the single
 * "Administration" row and their combos from the group names; fromForm() writes both back into the
 * row, and setChanges() hands the difference to the transaction. The group limit has no column of
 * its own: an empty group name means no limit. preApplyChanges() therefore stops a limit that has
 * no group chosen.
 */
#include "RemoteAdministrationWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "GFormDialog.h"
#include "GIPGroupItem.h"
#include "GWndIPGroup.h"
#include "VpbUtCombo.h"
#include "VpbUtData.h"
#include "tinydb_defs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

namespace {

const DBCOL dbcol_administration[] = {{TinyDBString, "AdminAcl", 0},
                                      {TinyDBInt, "NetEnabled", 0},
                                      {TinyDBString, "WebAdminAcl", 0},
                                      {TinyDBInt, "WebNetEnabled", 0},
                                      {0, nullptr, 0}};

// One row per group entry: a name repeats.
const DBCOL dbcol_ipaccesslist[] = {{TinyDBString, "Name", 0}, {0, nullptr, 0}};

} // namespace

// The halves copy widget pointers, so the base constructor must have created the widgets before
// these members are initialised.
RemoteAdministrationWnd::RemoteAdministrationWnd(QWidget *parent)
    : TRemoteAdministrationWnd(parent, "RemoteAdministrationWnd")
    , m_admin{m_chkEnable, m_chkOnly, m_cboAcl, m_btnEdit, "NetEnabled", "AdminAcl", QString()}
    , m_web{m_chkEnableWeb, m_chkOnlyWeb, m_cboAclWeb, m_btnEditWeb, "WebNetEnabled", "WebAdminAcl", QString()}
{
    m_tabAdministration = new DBTable(db(), QStringLiteral("Administration"), dbcol_administration, false, true);
    m_tabIpAccessList = new DBTable(db(), QStringLiteral("IpAccessList"), dbcol_ipaccesslist, false, true);
    m_trans = new DBTransTab(db(), this);
    // The transaction takes over both tables, so this class deletes neither.
    m_trans->setOwnsTables(true);
    m_trans->addTable(m_tabAdministration);
    // Only read here: the group editor saves the groups itself.
    m_trans->addTable(m_tabIpAccessList, true);
}

void RemoteAdministrationWnd::loadData(bool clearQueue)
{
    (void)clearQueue;
    asynSelect(m_trans, true);
}

bool RemoteAdministrationWnd::applyChanges()
{
    return synApply(m_trans, true);
}

void RemoteAdministrationWnd::resetChanges()
{
    synReset(m_trans);
}

void RemoteAdministrationWnd::setChanges()
{
    if (!m_trans->diff(0))
        changeRefused();
}

bool RemoteAdministrationWnd::toForm()
{
    const DBRow *row = vpbUtFirstRow(m_tabAdministration);
    if (!row)
        return false;
    fillHalf(m_admin, row);
    fillHalf(m_web, row);
    // The limit slots run before the network slots, because followOnly() looks at the limit alone.
    // With the network off and a limit stored, it enables the edit button, and followEnable() then
    // disables it again. In the reverse order the button would stay enabled.
    slotEnableAclChanged();
    slotEnableAclChangedWeb();
    slotEnableChanged();
    slotEnableChangedWeb();
    return true;
}

// The limit's check box is derived from the group name: "Office" checks it, an empty name leaves
// it off. The combo is filled before the name is set, as filling replaces its entries.
void RemoteAdministrationWnd::fillHalf(Half &half, const DBRow *row)
{
    half.enable->setChecked(row->text(half.enabledColumn).trimmed().toInt() != 0);
    const QString acl = row->text(half.aclColumn);
    half.saved = acl;
    half.only->setChecked(!acl.isEmpty());
    vpbUtFillCombo(half.acl, *GIPGroupItem::pixmapIPGroup(true), m_tabIpAccessList, QStringLiteral("Name"), false);
    if (!acl.isEmpty())
        vpbUtSetTextCombo(half.acl, acl);
}

void RemoteAdministrationWnd::fromForm()
{
    DBRow *row = vpbUtFirstRow(m_tabAdministration);
    if (!row)
        return;
    fromHalf(m_admin, row);
    fromHalf(m_web, row);
}

void RemoteAdministrationWnd::fromHalf(const Half &half, DBRow *row) const
{
    row->set(half.enabledColumn, qint64(half.enable->isChecked() ? 1 : 0));
    // The combo's text is written without a look at the limit's check box, so an empty combo
    // stores no limit.
    row->set(half.aclColumn, half.acl->currentText());
}

void RemoteAdministrationWnd::followOnly(Half &half)
{
    // The remembered name is passed by address, so the helper can put the group aside when the
    // limit goes off and bring it back later.
    vpbUtEnableCombo(half.only->isChecked(), half.acl, &half.saved, m_updating);
    half.edit->setEnabled(half.only->isChecked());
    slotChange();
}

void RemoteAdministrationWnd::followEnable(Half &half)
{
    const bool on = half.enable->isChecked();
    half.only->setEnabled(on);
    // The group can be chosen only with both switches on; the limit's own box needs just the
    // network switch.
    half.acl->setEnabled(on && half.only->isChecked());
    half.edit->setEnabled(on && half.only->isChecked());
    slotChange();
}

void RemoteAdministrationWnd::slotEnableChanged()
{
    followEnable(m_admin);
}

void RemoteAdministrationWnd::slotEnableAclChanged()
{
    followOnly(m_admin);
}

void RemoteAdministrationWnd::slotEnableAclChangedWeb()
{
    followOnly(m_web);
}

void RemoteAdministrationWnd::slotEnableChangedWeb()
{
    followEnable(m_web);
}

// The name each combo shows stays, or is remembered while its limit is off;
// a deleted group comes back with the "no longer offered" picture.
void RemoteAdministrationWnd::refillHalf(Half &half)
{
    // Read before the refill, which replaces the entries together with the current text.
    const QString keep = half.only->isChecked() ? half.acl->currentText() : half.saved;
    half.saved = keep;
    vpbUtFillCombo(half.acl, *GIPGroupItem::pixmapIPGroup(true), m_tabIpAccessList, QStringLiteral("Name"), false);
    if (!keep.isEmpty())
        vpbUtSetTextCombo(half.acl, keep);
}

void RemoteAdministrationWnd::slotEditAG()
{
    {
        // The inner block destroys the editor before the names are read again. A closed editor
        // that applied nothing leaves the page as it is.
        GFormDialog<GWndIPGroup> editor(this, QString());
        editor.exec();
        if (!editor.m_applied)
            return;
    }
    // When the names cannot be read again, both combos keep their present entries.
    if (!m_tabIpAccessList->synSelect())
        return;
    // The flag marks the refill and the four slot calls as a fill. It is dropped before the last
    // slotChange(), so that one call runs as an ordinary edit.
    m_updating = true;
    refillHalf(m_admin);
    refillHalf(m_web);
    slotEnableAclChanged();
    slotEnableAclChangedWeb();
    // A half switched off keeps its limit disabled, as the fill leaves it.
    slotEnableChanged();
    slotEnableChangedWeb();
    m_updating = false;
    slotChange();
}

// True means refused. A half with the network or the limit off passes without a message; with both
// on and an empty combo, the box is shown and the focus moves to the limit.
bool RemoteAdministrationWnd::halfRefused(const Half &half)
{
    if (!half.enable->isChecked() || !half.only->isChecked() || !half.acl->currentText().isEmpty())
        return false;
    warningMessage(tr("Select an IP address group or switch off “Only from this IP address group”."));
    half.only->setFocus();
    return true;
}

// Without this check a limit switched on with no group to choose would be
// written as no limit at all.
bool RemoteAdministrationWnd::preApplyChanges()
{
    // The second half is checked only when the first one passes, so at most one box opens.
    return !halfRefused(m_admin) && !halfRefused(m_web);
}
