#include "SpamFilterWnd.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "SpamFilterActionWnd.h"
#include "SpamFilterBlacklistWnd.h"
#include "SpamFilterCallerIDWnd.h"
#include "SpamFilterRatingWnd.h"
#include "SpamFilterSPFWnd.h"
#include "SpamFilterSpamwareWnd.h"
#include "VTab.h"

#include <QCoreApplication>

namespace {

// One row per address-group entry; the pages reduce it to distinct names.
const DBCOL nameCols[] = {{1, "Name", 0}, {0, nullptr, 0}};

QString title(const char *text)
{
    return QCoreApplication::translate("SpamFilterWnd", text);
}

} // namespace

SpamFilterWnd::SpamFilterWnd(QWidget *parent)
    : VFormTab<TVFormTab>(parent, "SpamFilterWnd")
{
    // Built in tab order, so the group pages hear of the names in that order.
    m_rating = new SpamFilterRatingWnd(this);
    m_blacklists = new SpamFilterBlacklistWnd(this);
    m_callerId = new SpamFilterCallerIDWnd(this);
    m_spf = new SpamFilterSPFWnd(this);
    m_action = new SpamFilterActionWnd(this);
    m_repellent = new SpamFilterSpamwareWnd(this);
    connect(m_callerId, &SpamFilterCallerIDWnd::signalEditAddressGroups, this, &SpamFilterWnd::slotEditAddressGroups);
    connect(m_spf, &SpamFilterSPFWnd::signalEditAddressGroups, this, &SpamFilterWnd::slotEditAddressGroups);
    connect(m_repellent, &SpamFilterSpamwareWnd::signalEditAddressGroups, this, &SpamFilterWnd::slotEditAddressGroups);
    connect(m_blacklists, &SpamFilterBlacklistWnd::signalEditAddressGroups, this,
            &SpamFilterWnd::slotEditAddressGroups);

    // Pages load when first shown; the first page's load queues behind the
    // names and drops nothing.
    m_tab->m_options = VTab::FirstPageKeepsQueue | 2;
    m_tab->addTab(m_rating, title("Spam Rating"));
    m_tab->addTab(m_blacklists, title("Blacklists"));
    m_tab->addTab(m_callerId, title("Caller ID"));
    m_tab->addTab(m_spf, title("SPF"));
    m_tab->addTab(m_action, title("Action"));
    m_tab->addTab(m_repellent, title("Spam Repellent"));

    m_names = new DBTable(db(), QStringLiteral("IpAccessList"), nameCols, false, true);
}

// The table cancels its own requests, also while its load runs.
SpamFilterWnd::~SpamFilterWnd()
{
    delete m_names;
}

void SpamFilterWnd::loadData(bool clearQueue)
{
    asynSelect(m_names, clearQueue);
}

// The names are in: the pages start (the current one loads now, the others
// when first shown) and hear of the names before any of them has data.
void SpamFilterWnd::dataLoaded()
{
    VFormTab<TVFormTab>::loadData(true);
    emit signalAddressGroupsChanged(m_names, true);
}

void SpamFilterWnd::slotEditAddressGroups()
{
    GFormDialog<GWndIPGroup> editor(this, QString());
    editor.exec();
    if (!editor.m_applied || !m_names->synSelect())
        return;
    emit signalAddressGroupsChanged(m_names, false);
}
