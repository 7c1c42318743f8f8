#include "AdvancedMasterAuthWnd.h"

#include "AdvancedWnd.h"
#include "DBCOL.h"
#include "GIPGroupItem.h"
#include "VTab.h"
#include "VpbConst.h"
#include "VpbUtCombo.h"
#include "VpbUtFormat.h"
#include "tinydb_defs.h"

namespace {

const DBCOL dbcol_cluster[] = {{TinyDBInt, "BackendModeEnabled", 0},
                               {TinyDBPwd, "BackendMasterPassword", 0},
                               {TinyDBString, "BackendAcl", 0},
                               {0, nullptr, 0}};

} // namespace

AdvancedMasterAuthWnd::AdvancedMasterAuthWnd(QWidget *parent)
    : VpbSettingsPage<TAdvancedMasterAuthWnd>(parent, "AdvancedMasterAuthWnd")
{
    if (auto *window = qobject_cast<AdvancedWnd *>(parent))
        connect(window, &AdvancedWnd::signalAddressGroupsChanged, this,
                &AdvancedMasterAuthWnd::slotAddressGroupsChanged);
    // The box enables all its fields when checked: the confirmation follows
    // the rule again.
    connect(m_gbEnableMaster, &QGroupBox::toggled, this, &AdvancedMasterAuthWnd::slotEnableChanged);
    m_tblCluster = addTable("Cluster", dbcol_cluster);
}

bool AdvancedMasterAuthWnd::isSelectedCorrectIPAddress() const
{
    return m_cboMaster->count() > 0 && m_ipGroups
           && m_ipGroups->findRow(QStringLiteral("Name"), m_cboMaster->currentText());
}

bool AdvancedMasterAuthWnd::toForm()
{
    const DBRow *row = firstRow(m_tblCluster);
    if (!row)
        return false;
    // On as stored, with or without groups: the warnings and the apply
    // check guard a missing group.
    m_gbEnableMaster->setChecked(row->text("BackendModeEnabled").trimmed().toInt() != 0);
    // No stored group selects an empty entry: the first group is never
    // written for a group nobody chose.
    const QString group = row->text("BackendAcl");
    vpbUtSetTextCombo(m_cboMaster, group.isNull() ? QStringLiteral("") : group);
    if (row->text("BackendMasterPassword").isEmpty())
        m_edMasterPass->setDummyText(VpbConst::dummyTextNewPassword());
    slotEnableChanged();
    m_edited = false;
    return true;
}

void AdvancedMasterAuthWnd::fromForm()
{
    DBRow *row = firstRow(m_tblCluster);
    if (!row)
        return;
    m_edited = true;
    row->set("BackendAcl", m_cboMaster->currentText());
    row->set("BackendModeEnabled", qint64(m_gbEnableMaster->isChecked() ? 1 : 0));
    if (m_edMasterPass->m_edited)
        row->set("BackendMasterPassword", vpbUtSetPasswordEx(m_edMasterPass->getPassword(), false));
}

void AdvancedMasterAuthWnd::slotEnableChanged()
{
    const bool confirm = m_gbEnableMaster->isChecked() && m_edMasterPass->m_edited;
    m_edConfirmPassword->setEnabled(confirm);
    m_lblConfirmPassword->setEnabled(confirm);
    slotChange();
}

bool AdvancedMasterAuthWnd::preApplyChanges()
{
    // An untouched page sends nothing, whatever it holds; before the group
    // names are in, no group can be checked.
    if (!m_edited)
        return true;
    if (m_ipGroups && m_gbEnableMaster->isChecked() && !isSelectedCorrectIPAddress()) {
        if (m_tab)
            m_tab->setCurrentWidget(this);
        warningMessage(tr("You cannot allow master authentication if an existing IP address group is not selected."));
        return false;
    }
    if (!m_edMasterPass->m_edited)
        return true;
    if (m_edConfirmPassword->text() != m_edMasterPass->text()) {
        if (m_tab)
            m_tab->setCurrentWidget(this);
        warningMessage(tr("Invalid confirmation password."));
        m_edConfirmPassword->setFocus();
        m_edConfirmPassword->selectAll();
        return false;
    }
    return true;
}

bool AdvancedMasterAuthWnd::applyChanges()
{
    const bool typed = m_edMasterPass->m_edited;
    const bool ok = VpbSettingsPage<TAdvancedMasterAuthWnd>::applyChanges();
    refillGroups();
    if (ok && typed)
        m_edMasterPass->setDefaultDummyText();
    return ok;
}

void AdvancedMasterAuthWnd::applied()
{
    m_edited = false;
}

void AdvancedMasterAuthWnd::resetChanges()
{
    VpbSettingsPage<TAdvancedMasterAuthWnd>::resetChanges();
    m_edMasterPass->reset();
    m_edConfirmPassword->reset();
}

void AdvancedMasterAuthWnd::refillGroups()
{
    if (!m_ipGroups)
        return;
    // The empty choice of a page without a stored group stays chosen.
    const bool none = m_cboMaster->currentIndex() >= 0 && m_cboMaster->currentText().isEmpty();
    vpbUtFillCombo(m_cboMaster, *GIPGroupItem::pixmapIPGroup(true), m_ipGroups, QStringLiteral("Name"), false);
    if (none)
        vpbUtSetTextCombo(m_cboMaster, QStringLiteral(""));
}

void AdvancedMasterAuthWnd::warnWithoutGroup()
{
    if (m_gbEnableMaster->isChecked() && !isSelectedCorrectIPAddress())
        warningMessage(tr("Set an existing IP address group."));
}

void AdvancedMasterAuthWnd::postInitView()
{
    if (!m_ipGroups) {
        m_warnOnGroups = true;
        return;
    }
    warnWithoutGroup();
}

void AdvancedMasterAuthWnd::slotAddressGroupsChanged(DBTable *groups, bool initial)
{
    (void)initial;
    m_ipGroups = groups;
    const bool updating = m_updating;
    m_updating = true;
    refillGroups();
    m_updating = updating;
    // The change hook registers a selection the refill changed; the refill
    // is no edit of the administrator's.
    if (m_pageState == Loaded && !m_updating) {
        const bool edited = m_edited;
        slotChange();
        m_edited = edited;
    }
    if (m_warnOnGroups) {
        m_warnOnGroups = false;
        warnWithoutGroup();
    }
}

void AdvancedMasterAuthWnd::slotEditMaster()
{
    emit signalEditAddressGroups();
}
