/*
 * Lists and edits the listen entries of one service, from a table that can also hold those of
 * others. init keeps the service's name and default port; createItem filters the rows by that
 * name, preAdd puts both into a new row, and showEditDlg opens a row in ServicePortDlg.
 */
#include "ServiceFormList.h"

#include "DBRow.h"
#include "DBTable.h"
#include "ServiceFormItem.h"
#include "ServicePortDlg.h"
#include "ServicePorts.h"
#include "VpbRegCols.h"

#include <QAction>
#include <QCoreApplication>

ServiceFormList::ServiceFormList(QWidget *parent, const char *name)
    : VFormListWidget<VFormList<TVFormList>, 1>(parent, name)
{
}

void ServiceFormList::init(const QString &service, const QString &defaultPort, DBTable *table)
{
    m_service = service;
    m_defaultPort = defaultPort;
    // Comes last, since createItem needs m_service to pick the rows.
    initView(table);
}

void ServiceFormList::setCols(bool *sorting)
{
    // The entries stand in the table's order.
    *sorting = false;
    m_cols.set(VpbRegCols::ServicePorts.key, VpbRegCols::ServicePorts.version);
    m_cols.add(QCoreApplication::translate("ServiceFormList", "IP address"), QStringLiteral("IPAddress"),
               VCol::AlwaysShown);
    m_cols.add(QCoreApplication::translate("ServiceFormList", "Port"), QStringLiteral("Port"), VCol::AlwaysShown);
}

VBaseListItem *ServiceFormList::createItem(DBRow *row)
{
    // Rows of other services get no item but stay in the table; the names are compared
    // case-sensitively.
    if (row->text("Service") != m_service)
        return nullptr;
    return new ServiceFormItem(m_list, row, &m_cols);
}

bool ServiceFormList::preAdd(DBRow *row)
{
    row->set("Service", m_service);
    row->set("IPAddress", ServicePorts::valAllAddresses);
    row->set("Port", m_defaultPort);
    return true;
}

bool ServiceFormList::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    ServicePortDlg dialog(this, table(), row, m_defaultPort);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

void ServiceFormList::setChanges()
{
    // The dialog's OK takes the working copy over; nothing is filed here.
}

void ServiceFormList::selectionChanged()
{
    // With a single entry in the list and that one selected, Edit is on and Remove off; with two
    // of three selected, Edit is off and Remove on.
    const int selected = m_list->countSelected();
    const bool canEdit = selected == 1;
    // The last entry stays: a service listens somewhere.
    const bool canRemove = selected >= 1 && m_list->topLevelItemCount() > 1;
    m_btnEdit->setEnabled(canEdit);
    m_btnRemove->setEnabled(canRemove);
    // The menu action can be null, so it is checked before use.
    if (QAction *action = m_list->popupAction(VListView::PopupEdit))
        action->setEnabled(canEdit);
    if (QAction *action = m_list->popupAction(VListView::PopupRemove))
        action->setEnabled(canRemove);
}
