/*
 * Puts the server list and the options page on two tabs; the loading option is set before either
 * tab is added.
 */
#include "EtrnWnd.h"

#include "EtrnOptionsWnd.h"
#include "EtrnServersWnd.h"
#include "VTab.h"

EtrnWnd::EtrnWnd(QWidget *parent) : VFormTab<TVFormTab>(parent, "EtrnWnd")
{
    // Each page loads when first shown.
    m_tab->m_options = 2;
    m_servers = new EtrnServersWnd(this);
    m_options = new EtrnOptionsWnd(this);
    m_tab->addTab(m_servers, tr("Servers"));
    m_tab->addTab(m_options, tr("Options"));
}

EtrnWnd::~EtrnWnd() = default;
