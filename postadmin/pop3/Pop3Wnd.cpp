/*
 * Builds the two-tab POP3 section: both pages exist from the start as children of this window, and
 * the addTab order is the tab order.
 */
#include "Pop3Wnd.h"

#include "Pop3AccountsWnd.h"
#include "Pop3RulesWnd.h"
#include "VTab.h"

Pop3Wnd::Pop3Wnd(QWidget *parent) : VFormTab<TVFormTab>(parent, "Pop3Wnd")
{
    // Each page loads when first shown.
    m_tab->m_options = 2;
    m_accounts = new Pop3AccountsWnd(this);
    m_rules = new Pop3RulesWnd(this);
    m_tab->addTab(m_accounts, tr("Accounts"));
    m_tab->addTab(m_rules, tr("Sorting Rules"));
}

Pop3Wnd::~Pop3Wnd() = default;
