#include "SpamFilterWnd.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "SpamFilterActionWnd.h"
#include "SpamFilterPlaceholderPage.h"
#include "SpamFilterRatingWnd.h"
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
    auto *blacklists = new SpamFilterPlaceholderPage(this, true);
    auto *callerId = new SpamFilterPlaceholderPage(this, true);
    auto *spf = new SpamFilterPlaceholderPage(this, true);
    m_action = new SpamFilterActionWnd(this);
    auto *repellent = new SpamFilterPlaceholderPage(this, true);
    m_groupPages[0] = blacklists;
    m_groupPages[1] = callerId;
    m_groupPages[2] = spf;
    m_groupPages[3] = repellent;
    for (SpamFilterPlaceholderPage *page : m_groupPages)
        connect(page, &SpamFilterPlaceholderPage::signalEditAddressGroups, this,
                &SpamFilterWnd::slotEditAddressGroups);

    // Pages load when first shown; the first page's load queues behind the
    // names and drops nothing.
    m_tab->m_options = VTab::FirstPageKeepsQueue | 2;
    m_tab->addTab(m_rating, title("Spam Rating"));
    m_tab->addTab(blacklists, title("Blacklists"));
    m_tab->addTab(callerId, title("Caller ID"));
    m_tab->addTab(spf, title("SPF"));
    m_tab->addTab(m_action, title("Action"));
    m_tab->addTab(repellent, title("Spam Repellent"));

    m_names = new DBTable(db(), QStringLiteral("IpAccessList"), nameCols, false, true);
}

// The table cancels its own requests, also while its load runs.
SpamFilterWnd::~SpamFilterWnd()
{
    delete m_names;
}

SpamFilterPlaceholderPage *SpamFilterWnd::groupPage(int index) const
{
    return index >= 0 && index < 4 ? m_groupPages[index] : nullptr;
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
