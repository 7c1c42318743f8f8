/*
 * Builds the mailing-list dialog from its generated layout and ties each control to a virtual
 * slot. The connections name the slots of this class, but Qt calls them virtually, so a subclass
 * only has to override a slot and must not connect it a second time. Controls that affect the same
 * setting share one slot, and the slots take no arguments, so an override has to read the state
 * from the widgets.
 */
#include "TMailingListDlg.h"

#include "MailImages.h"
#include "MailingListReturnKey.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>

// The order matters: the pictures are registered before setupUi builds the widgets that show them,
// and the connections need those widgets to exist. As they come after setupUi, the values the
// layout sets reach no slot.
TMailingListDlg::TMailingListDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // The notes' pictures are in the console's common set.
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    setObjectName(QStringLiteral("TMailingListDlg"));
    // Width and height are raised separately: 400 by 500 with a minimum hint of 450 by 300 becomes
    // 450 by 500.
    resize(size().expandedTo(minimumSizeHint()));

    connect(m_btnAddModerator, &QAbstractButton::clicked, this, &TMailingListDlg::slotAddModerator);
    connect(m_btnRemoveModerator, &QAbstractButton::clicked, this, &TMailingListDlg::slotRemoveModerator);
    connect(m_btnAddMember, &QAbstractButton::clicked, this, &TMailingListDlg::slotAddMember);
    connect(m_btnRemoveMember, &QAbstractButton::clicked, this, &TMailingListDlg::slotRemoveMember);
    // accept and reject are virtual in QDialog, so a subclass can check or store the entries by
    // overriding them.
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    // activated comes only from a choice by the user, also when the same entry is picked again.
    // Setting the index from code does not run the slot, so code that does so must update
    // dependent controls itself.
    connect(m_cboReplyTo, &QComboBox::activated, this, &TMailingListDlg::slotReplyToActivated);
    connect(m_btnEditMember, &QAbstractButton::clicked, this, &TMailingListDlg::slotEditMember);
    connect(m_btnEditModerator, &QAbstractButton::clicked, this, &TMailingListDlg::slotEditModerator);
    // Unlike activated, this signal also follows selection changes made by code, so the slot can
    // run while the list is being filled or cleared.
    connect(m_lvModerators, &QTreeWidget::itemSelectionChanged, this, &TMailingListDlg::slotModeratorsSelectionChanged);
    // Return and double click reach the slot without passing through the Edit button, so a
    // disabled button does not hold them back.
    connectReturnPressed(m_lvModerators, this, &TMailingListDlg::slotEditModerator);
    connect(m_lvModerators, &QTreeWidget::itemDoubleClicked, this, &TMailingListDlg::slotEditModerator);
    connect(m_lvMembers, &QTreeWidget::itemSelectionChanged, this, &TMailingListDlg::slotMembersSelectionChanged);
    connectReturnPressed(m_lvMembers, this, &TMailingListDlg::slotEditMember);
    connect(m_lvMembers, &QTreeWidget::itemDoubleClicked, this, &TMailingListDlg::slotEditMember);
    connect(m_cboMemberCanSend, &QComboBox::activated, this, &TMailingListDlg::slotPostingComboActivated);
    connect(m_cboNonMemberCanSend, &QComboBox::activated, this, &TMailingListDlg::slotPostingComboActivated);
    connect(m_cboSubscription, &QComboBox::activated, this, &TMailingListDlg::slotSubscriptionComboActivated);
    connect(m_btnAddUser, &QAbstractButton::clicked, this, &TMailingListDlg::slotAddUser);
    connect(m_btnRemoveUser, &QAbstractButton::clicked, this, &TMailingListDlg::slotRemoveUser);
    connect(m_lvUsers, &QTreeWidget::itemSelectionChanged, this, &TMailingListDlg::slotUsersSelectionChanged);
    // clicked is not emitted by setChecked, so loading the stored state does not run the slot.
    connect(m_chkArchive, &QAbstractButton::clicked, this, &TMailingListDlg::slotArchiveEnableChanged);
    connect(m_cboModeratorCanSend, &QComboBox::activated, this, &TMailingListDlg::slotPostingComboActivated);
    connect(m_chkAllowAnyone, &QAbstractButton::clicked, this, &TMailingListDlg::slotArchiveEnableChanged);
}

void TMailingListDlg::slotAddMember()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotAddMember(): Not implemented yet");
}

void TMailingListDlg::slotAddModerator()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotAddModerator(): Not implemented yet");
}

void TMailingListDlg::slotSubscriptionComboActivated()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotSubscriptionComboActivated(): Not implemented yet");
}

void TMailingListDlg::slotEditMember()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotEditMember(): Not implemented yet");
}

void TMailingListDlg::slotEditModerator()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotEditModerator(): Not implemented yet");
}

void TMailingListDlg::slotMembersSelectionChanged()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotMembersSelectionChanged(): Not implemented yet");
}

void TMailingListDlg::slotModeratorsSelectionChanged()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotModeratorsSelectionChanged(): Not implemented yet");
}

void TMailingListDlg::slotPostingComboActivated()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotPostingComboActivated(): Not implemented yet");
}

void TMailingListDlg::slotRemoveMember()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotRemoveMember(): Not implemented yet");
}

void TMailingListDlg::slotRemoveModerator()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotRemoveModerator(): Not implemented yet");
}

void TMailingListDlg::slotReplyToActivated()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotReplyToActivated(): Not implemented yet");
}

void TMailingListDlg::slotAddUser()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotAddUser(): Not implemented yet");
}

void TMailingListDlg::slotRemoveUser()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotRemoveUser(): Not implemented yet");
}

void TMailingListDlg::slotUsersSelectionChanged()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotUsersSelectionChanged(): Not implemented yet");
}

void TMailingListDlg::slotArchiveEnableChanged()
{
    UtDebugObject::s_instance->warning("TMailingListDlg::slotArchiveEnableChanged(): Not implemented yet");
}

// Writes the layout's texts again in the current language, which replaces any of them that code
// has changed since.
void TMailingListDlg::languageChange()
{
    retranslateUi(this);
}
