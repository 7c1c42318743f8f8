/*
 * Assembles the section from its two pages, which are created with this window as parent and added
 * in the order the tabs appear.
 */
#include "InternetConnWnd.h"

#include "InternetConnGeneralWnd.h"
#include "InternetConnPriorityWnd.h"
#include "VTab.h"

InternetConnWnd::InternetConnWnd(QWidget *parent) : VFormTab<TVFormTab>(parent)
{
    // Each page loads when it first becomes current.
    m_tab->m_options = 2;
    m_general = new InternetConnGeneralWnd(this);
    m_priority = new InternetConnPriorityWnd(this);
    m_tab->addTab(m_general, tr("Internet Connection"));
    m_tab->addTab(m_priority, tr("Sending High Priority Messages"));
}

InternetConnWnd::~InternetConnWnd() = default;
