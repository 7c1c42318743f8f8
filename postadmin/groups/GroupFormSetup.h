#pragma once

#include "AccountButtonGroup.h"
#include "VListView.h"

#include <QAbstractButton>
#include <QListWidget>
#include <QTreeWidget>

// What the group dialog's and the new-group wizard's forms share: the same
// widgets under the same names, so one set of connections to their slots
// and one exclusive group of the rights buttons.
template<class F>
void groupFormSetup(F *form)
{
    form->m_grpRights =
        accounts::buttonGroup(form->ButtonGroup1, {form->m_rbNoAccess, form->m_rbReadOnlyAccess, form->m_rbFullAccess});
}

// The connections of the member, address and rights controls, in the
// forms' order: member buttons, then (between them the dialog's OK and
// Cancel) the address controls, the member list and the rights controls.
template<class F>
void groupFormConnectMembers(F *form)
{
    QObject::connect(form->m_btnAddUser, &QAbstractButton::clicked, form, &F::slotAddUser);
    QObject::connect(form->m_btnRemoveUsers, &QAbstractButton::clicked, form, &F::slotRemoveUsers);
}

template<class F>
void groupFormConnectRest(F *form)
{
    QObject::connect(form->m_btnAddAddress, &QAbstractButton::clicked, form, &F::slotAddAddress);
    QObject::connect(form->m_btnEditAddress, &QAbstractButton::clicked, form, &F::slotEditAddress);
    QObject::connect(form->m_btnRemoveAddresses, &QAbstractButton::clicked, form, &F::slotRemoveAddresses);
    QObject::connect(form->m_lstAddress, &QListWidget::itemDoubleClicked, form, &F::slotEditAddress);
    QObject::connect(form->m_lstAddress, &QListWidget::itemSelectionChanged, form, &F::slotAddressSelectionChanged);
    QObject::connect(form->m_lvUsers, &QTreeWidget::itemSelectionChanged, form, &F::slotUserSelectionChanged);
    QObject::connect(form->m_lvUsers, &VListView::signalVListUpdateNeeded, form, &F::slotUpdateList);
    QObject::connect(form->m_rbFullAccess, &QAbstractButton::toggled, form, &F::slotFullAccessChanged);
    QObject::connect(form->m_chkWebadminRights, &QAbstractButton::clicked, form, &F::slotWebadminRightsChanged);
    QObject::connect(form->m_lvUsers, &VListView::signalCommand, form, &F::slotCommand);
}
