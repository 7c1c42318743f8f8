/*
 * Puts the two connection lists on tabs of one form. The load option is set before the tabs are
 * added, and both pages are created with this form as parent.
 */
#include "ActiveConnectionsWnd.h"

#include "ActiveConnectionsGeneralWnd.h"
#include "ActiveConnectionsWebWnd.h"
#include "VTab.h"

ActiveConnectionsWnd::ActiveConnectionsWnd(QWidget *parent) : VFormTab<TVFormTab>(parent, "ActiveConnectionsWnd")
{
    // Each page loads when first shown.
    m_tab->m_options = 2;
    m_general = new ActiveConnectionsGeneralWnd(this);
    m_web = new ActiveConnectionsWebWnd(this);
    m_tab->addTab(m_general, tr("Active Connections"));
    m_tab->addTab(m_web, tr("Active Webmail Sessions"));
}

ActiveConnectionsWnd::~ActiveConnectionsWnd() = default;
