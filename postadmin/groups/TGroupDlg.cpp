#include "TGroupDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TGroupDlg::TGroupDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    m_grpRights = new QButtonGroup(ButtonGroup1);
    m_grpRights->addButton(m_rbNoAccess);
    m_grpRights->addButton(m_rbReadOnlyAccess);
    m_grpRights->addButton(m_rbFullAccess);
    VFieldNames::nameFields(this);
    resize(size().expandedTo(minimumSizeHint()));

    connect(m_btnAddUser, &QAbstractButton::clicked, this, &TGroupDlg::slotAddUser);
    connect(m_btnRemoveUsers, &QAbstractButton::clicked, this, &TGroupDlg::slotRemoveUsers);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnAddAddress, &QAbstractButton::clicked, this, &TGroupDlg::slotAddAddress);
    connect(m_btnEditAddress, &QAbstractButton::clicked, this, &TGroupDlg::slotEditAddress);
    connect(m_btnRemoveAddresses, &QAbstractButton::clicked, this, &TGroupDlg::slotRemoveAddresses);
    connect(m_lstAddress, &QListWidget::itemDoubleClicked, this, &TGroupDlg::slotEditAddress);
    connect(m_lstAddress, &QListWidget::itemSelectionChanged, this, &TGroupDlg::slotAddressSelectionChanged);
    connect(m_lvUsers, &QTreeWidget::itemSelectionChanged, this, &TGroupDlg::slotUserSelectionChanged);
    connect(m_lvUsers, &VListView::signalVListUpdateNeeded, this, &TGroupDlg::slotUpdateList);
    connect(m_rbFullAccess, &QAbstractButton::toggled, this, &TGroupDlg::slotFullAccessChanged);
    connect(m_chkWebadminRights, &QAbstractButton::clicked, this, &TGroupDlg::slotWebadminRightsChanged);
    connect(m_lvUsers, &VListView::signalCommand, this, &TGroupDlg::slotCommand);
}

void TGroupDlg::slotAddUser()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotAddUser(): Not implemented yet");
}

void TGroupDlg::slotAddAddress()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotAddAddress(): Not implemented yet");
}

void TGroupDlg::slotEditAddress()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotEditAddress(): Not implemented yet");
}

void TGroupDlg::slotUserSelectionChanged()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotUserSelectionChanged(): Not implemented yet");
}

void TGroupDlg::slotRemoveUsers()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotRemoveUsers(): Not implemented yet");
}

void TGroupDlg::slotRemoveAddresses()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotRemoveAddresses(): Not implemented yet");
}

void TGroupDlg::slotAddressSelectionChanged()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotAddressSelectionChanged(): Not implemented yet");
}

void TGroupDlg::slotUpdateList()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotUpdateList(): Not implemented yet");
}

void TGroupDlg::slotFullAccessChanged()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotFullAccessChanged(): Not implemented yet");
}

void TGroupDlg::slotWebadminRightsChanged()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotWebadminRightsChanged(): Not implemented yet");
}

void TGroupDlg::slotCommand(int)
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotCommand(int): Not implemented yet");
}

void TGroupDlg::languageChange()
{
    retranslateUi(this);
}
