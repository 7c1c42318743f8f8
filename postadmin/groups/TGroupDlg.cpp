/*
 * Builds the group dialog's form and wires its controls to virtual slots, through the templates
 * shared with the wizard. The slot bodies here only log a warning; a derived class's override runs
 * in their place, since Qt calls a slot given as a member pointer through virtual dispatch.
 */
#include "TGroupDlg.h"

#include "GroupFormSetup.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TGroupDlg::TGroupDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Has to come first: the calls below use the widgets it creates.
    setupUi(this);
    groupFormSetup(this);
    VFieldNames::nameFields(this);
    resize(size().expandedTo(minimumSizeHint()));

    groupFormConnectMembers(this);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    groupFormConnectRest(this);
}

void TGroupDlg::slotAddUser()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotAddUser(): Not implemented yet");
}

void TGroupDlg::slotAddAddress()
{
    UtDebugObject::s_instance->warning("TGroupDlg::slotAddAddress(): Not implemented yet");
}

// Reached from the edit button and from a double click on an address; Qt drops the signals'
// arguments, as the slot takes none.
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

// Connected to toggled, so it also runs when another rights button takes over and this one is
// switched off.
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
