/*
 * Wires the domain dialog's widgets to virtual slots, so a subclass supplies each reaction by
 * overriding a slot and needs no connect call for it. The connections come after setupUi, so
 * values set while the layout is built reach no slot. From then on toggled and textChanged also
 * answer changes made by code, such as filling the dialog, while clicked and activated do not
 * answer setChecked or setCurrentIndex. OK leads straight to accept, which is virtual, so a check
 * before closing can sit in an override of it.
 */
#include "TDomainDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QComboBox>
#include <QLineEdit>

TDomainDlg::TDomainDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // The larger value wins in each direction: a minimum of 400x300 with a hint of 420x280 gives
    // 420x300, so neither limit is undercut.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // toggled is emitted only when the state really changes. Calling setChecked(false) on a box
    // that is already clear runs no slot, so fields that depend on the box need their first state
    // set separately.
    connect(m_chkAppendFooter, &QAbstractButton::toggled, this, &TDomainDlg::slotFooterEnabled);
    connect(m_chkForward, &QAbstractButton::toggled, this, &TDomainDlg::slotForwardEnabled);
    connect(m_chkIP, &QAbstractButton::toggled, this, &TDomainDlg::slotIPAddress);
    connect(m_chkMap, &QAbstractButton::toggled, this, &TDomainDlg::slotDirectoryServiceEnabled);
    connect(m_btnAddAlias, &QAbstractButton::clicked, this, &TDomainDlg::slotAddAlias);
    connect(m_btnRemoveAlias, &QAbstractButton::clicked, this, &TDomainDlg::slotRemoveAlias);
    connect(m_btnDefault, &QAbstractButton::clicked, this, &TDomainDlg::slotDefaultForwarding);
    // The handle is kept so that this one connection can be cut without touching the combo's
    // others. activated also fires when the user picks the entry that is already current, so the
    // slot can run with nothing changed.
    m_ldapTypeConnection =
        connect(m_cboLDAPType, &QComboBox::activated, this, &TDomainDlg::slotDirectoryServiceTypeChanged);
    // This is the one text connection whose slot takes the new text; the other line edits drop the
    // argument, and their slots have to read the field.
    connect(m_edDomain, &QLineEdit::textChanged, this, &TDomainDlg::slotDomainNameChanged);
    // By the time clicked arrives the box has already switched, so isChecked() in the slot gives
    // the new state.
    connect(m_chkADS, &QAbstractButton::clicked, this, &TDomainDlg::slotADSClicked);
    connect(m_cboMaxSize, &QComboBox::activated, this, &TDomainDlg::slotMaxSizeUnitsChanged);
    connect(m_chkMaxSize, &QAbstractButton::clicked, this, &TDomainDlg::slotMaxSizeEnableChanged);
    connect(m_chkRecovery, &QAbstractButton::clicked, this, &TDomainDlg::slotRecoveryEnableChanged);
    // Fires on each edit, not at the end of the input: typing 100 calls the slot for 1, 10 and
    // 100, so it has to cope with half-typed and empty text.
    connect(m_edMaxSize, &QLineEdit::textChanged, this, &TDomainDlg::slotMaxSizeChanged);
    connect(m_btnSelect, &QAbstractButton::clicked, this, &TDomainDlg::slotSelectLogo);
    connect(m_chkCustomLogo, &QAbstractButton::clicked, this, &TDomainDlg::slotCustomLogoChecked);
    connect(m_btnSetUnlimited, &QAbstractButton::clicked, this, &TDomainDlg::slotMaxSizeSetUnlimited);
    connect(m_edKerberos, &QLineEdit::textChanged, this, &TDomainDlg::slotKerberosRealmChanged);
    connect(m_edMaxUsers, &QLineEdit::textChanged, this, &TDomainDlg::slotMaxUsersChanged);
    connect(m_btnSetUnlimitedMaxUsers, &QAbstractButton::clicked, this, &TDomainDlg::slotSetUnlimitedMaxUsers);
    connect(m_btnTestConnection, &QAbstractButton::clicked, this, &TDomainDlg::slotTestConnection);
    // Host name and user name share one slot, so a change to either leads to the same evaluation,
    // which has to look at both fields.
    connect(m_edLDAPHostname, &QLineEdit::textChanged, this, &TDomainDlg::slotTestConnectionEnableChanged);
    connect(m_edLDAPUsername, &QLineEdit::textChanged, this, &TDomainDlg::slotTestConnectionEnableChanged);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

// The connection names this base method but calls through the virtual table, so an override with
// the same signature runs in its place. An override that chains up gains only the log line.
void TDomainDlg::slotFooterEnabled(bool on)
{
    (void)on;
    UtDebugObject::s_instance->warning("TDomainDlg::slotFooterEnabled(bool): Not implemented yet");
}

void TDomainDlg::slotForwardEnabled(bool on)
{
    (void)on;
    UtDebugObject::s_instance->warning("TDomainDlg::slotForwardEnabled(bool): Not implemented yet");
}

void TDomainDlg::slotIPAddress(bool on)
{
    (void)on;
    UtDebugObject::s_instance->warning("TDomainDlg::slotIPAddress(bool): Not implemented yet");
}

void TDomainDlg::slotDirectoryServiceEnabled(bool on)
{
    (void)on;
    UtDebugObject::s_instance->warning("TDomainDlg::slotDirectoryServiceEnabled(bool): Not implemented yet");
}

void TDomainDlg::slotAddAlias()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotAddAlias(): Not implemented yet");
}

void TDomainDlg::slotRemoveAlias()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotRemoveAlias(): Not implemented yet");
}

void TDomainDlg::slotDefaultForwarding()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotDefaultForwarding(): Not implemented yet");
}

void TDomainDlg::slotDirectoryServiceTypeChanged()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotDirectoryServiceTypeChanged(): Not implemented yet");
}

void TDomainDlg::slotDomainNameChanged(const QString &name)
{
    (void)name;
    UtDebugObject::s_instance->warning("TDomainDlg::slotDomainNameChanged(const QString&): Not implemented yet");
}

void TDomainDlg::slotADSClicked()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotADSClicked(): Not implemented yet");
}

// The index sent by activated is dropped here, so an override has to ask m_cboMaxSize for the
// chosen unit.
void TDomainDlg::slotMaxSizeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotMaxSizeUnitsChanged(): Not implemented yet");
}

void TDomainDlg::slotMaxSizeEnableChanged()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotMaxSizeEnableChanged(): Not implemented yet");
}

void TDomainDlg::slotRecoveryEnableChanged()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotRecoveryEnableChanged(): Not implemented yet");
}

void TDomainDlg::slotMaxSizeChanged()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotMaxSizeChanged(): Not implemented yet");
}

void TDomainDlg::slotSelectLogo()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotSelectLogo(): Not implemented yet");
}

void TDomainDlg::slotCustomLogoChecked()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotCustomLogoChecked(): Not implemented yet");
}

// An override that writes m_edMaxSize also triggers slotMaxSizeChanged through textChanged, before
// setText returns, unless the text stays the same.
void TDomainDlg::slotMaxSizeSetUnlimited()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotMaxSizeSetUnlimited(): Not implemented yet");
}

void TDomainDlg::slotKerberosRealmChanged()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotKerberosRealmChanged(): Not implemented yet");
}

void TDomainDlg::slotMaxUsersChanged()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotMaxUsersChanged(): Not implemented yet");
}

void TDomainDlg::slotSetUnlimitedMaxUsers()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotSetUnlimitedMaxUsers(): Not implemented yet");
}

void TDomainDlg::slotTestConnection()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotTestConnection(): Not implemented yet");
}

void TDomainDlg::slotTestConnectionEnableChanged()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotTestConnectionEnableChanged(): Not implemented yet");
}

// The constructor connects no signal to this slot or to slotAdsNameLostFocus; they run only when a
// subclass connects or calls them.
void TDomainDlg::slotLDAPUsernameLostFocus()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotLDAPUsernameLostFocus(): Not implemented yet");
}

void TDomainDlg::slotAdsNameLostFocus()
{
    UtDebugObject::s_instance->warning("TDomainDlg::slotAdsNameLostFocus(): Not implemented yet");
}

// Renews the texts on the existing widgets, so the connections made in the constructor stay valid.
void TDomainDlg::languageChange()
{
    retranslateUi(this);
}
