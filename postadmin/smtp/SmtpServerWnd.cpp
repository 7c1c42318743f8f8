#include "SmtpServerWnd.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "DeliveryQueueOptionsWnd.h"
#include "DeliveryQueueSmtpWnd.h"
#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "SmtpServerRelayWnd.h"
#include "SmtpServerSecurityWnd.h"
#include "VTab.h"

namespace {

// One row per address-group entry; the combos reduce it to distinct names.
const DBCOL nameCols[] = {{1, "Name", 0}, {0, nullptr, 0}};

} // namespace

SmtpServerWnd::SmtpServerWnd(QWidget *parent)
    : VFormTab<TVFormTab>(parent, "SmtpServerWnd")
{
    m_relay = new SmtpServerRelayWnd(this);
    m_security = new SmtpServerSecurityWnd(this);
    m_delivery = new DeliveryQueueSmtpWnd(this);
    m_queue = new DeliveryQueueOptionsWnd(this);
    connect(m_relay, &SmtpServerRelayWnd::signalEditAddressGroups, this, &SmtpServerWnd::slotEditAddressGroups);
    connect(m_security, &SmtpServerSecurityWnd::signalEditAddressGroups, this,
            &SmtpServerWnd::slotEditAddressGroups);

    // Pages load when first shown; the first page's load queues behind the
    // names and drops nothing.
    m_tab->m_options = VTab::FirstPageKeepsQueue | 2;
    m_tab->addTab(m_relay, tr("Relay Control"));
    m_tab->addTab(m_security, tr("Security Options"));
    m_tab->addTab(m_delivery, tr("SMTP Delivery"));
    m_tab->addTab(m_queue, tr("Queue Options"));

    m_names = new DBTable(db(), QStringLiteral("IpAccessList"), nameCols, false, true);
}

// The table cancels its own requests, also while its load runs.
SmtpServerWnd::~SmtpServerWnd()
{
    delete m_names;
}

void SmtpServerWnd::loadData(bool clearQueue)
{
    asynSelect(m_names, clearQueue);
}

void SmtpServerWnd::dataLoaded()
{
    VFormTab<TVFormTab>::loadData(true);
    emit signalAddressGroupsChanged(m_names, true);
}

void SmtpServerWnd::slotEditAddressGroups()
{
    GFormDialog<GWndIPGroup> editor(this, QString());
    editor.exec();
    if (!editor.m_applied || !m_names->synSelect())
        return;
    emit signalAddressGroupsChanged(m_names, false);
}
