/*
 * Builds the six pages, joins them to the window and puts them on its tabs. A request to edit
 * address groups travels from a page's signal to the inherited slotEditAddressGroups(), so no page
 * has to open the editor itself. The pages are made first because the connections and the tabs
 * both use their pointers.
 */
#include "SpamFilterWnd.h"

#include "SpamFilterActionWnd.h"
#include "SpamFilterBlacklistWnd.h"
#include "SpamFilterCallerIDWnd.h"
#include "SpamFilterRatingWnd.h"
#include "SpamFilterSPFWnd.h"
#include "SpamFilterSpamwareWnd.h"
#include "VTab.h"

#include <QCoreApplication>

namespace {

// A free function has no tr(), so the context is named here; without a translation Qt returns the
// text unchanged.
QString title(const char *text)
{
    return QCoreApplication::translate("SpamFilterWnd", text);
}

} // namespace

SpamFilterWnd::SpamFilterWnd(QWidget *parent)
    : VpbGroupNamesWnd(parent, "SpamFilterWnd")
{
    // Built in tab order, so the group pages hear of the names in that order.
    m_rating = new SpamFilterRatingWnd(this);
    m_blacklists = new SpamFilterBlacklistWnd(this);
    m_callerId = new SpamFilterCallerIDWnd(this);
    m_spf = new SpamFilterSPFWnd(this);
    m_action = new SpamFilterActionWnd(this);
    m_repellent = new SpamFilterSpamwareWnd(this);
    // The rating and action pages have no such connection; a further page that offers address
    // groups needs its own.
    connect(m_callerId, &SpamFilterCallerIDWnd::signalEditAddressGroups, this, &VpbGroupNamesWnd::slotEditAddressGroups);
    connect(m_spf, &SpamFilterSPFWnd::signalEditAddressGroups, this, &VpbGroupNamesWnd::slotEditAddressGroups);
    connect(m_repellent, &SpamFilterSpamwareWnd::signalEditAddressGroups, this, &VpbGroupNamesWnd::slotEditAddressGroups);
    connect(m_blacklists, &SpamFilterBlacklistWnd::signalEditAddressGroups, this,
            &VpbGroupNamesWnd::slotEditAddressGroups);

    // Pages load when first shown; the first page's load queues behind the
    // names and drops nothing.
    m_tab->m_options = VTab::FirstPageKeepsQueue | 2;
    m_tab->addTab(m_rating, title("Spam Rating"));
    m_tab->addTab(m_blacklists, title("Blacklists"));
    m_tab->addTab(m_callerId, title("Caller ID"));
    m_tab->addTab(m_spf, title("SPF"));
    m_tab->addTab(m_action, title("Action"));
    m_tab->addTab(m_repellent, title("Spam Repellent"));
}
