/*
 * Builds the section's tab window: creates the pages, adds them in display order and names them so
 * that a go-to action can find them. The base class loads the address group names first;
 * preSelectTab() then completes a waiting go-to action, and dataError() starts the pages even when
 * the names failed to load.
 */
#include "AdvancedWnd.h"

#include "AdvancedHttpProxyWnd.h"
#include "AdvancedMasterAuthWnd.h"
#include "AdvancedMiscWnd.h"
#include "AdvancedSecurityPolicyWnd.h"
#include "AdvancedStoreDirectoryWnd.h"
#include "AdvancedUpdateWnd.h"
#include "FGotoWindow.h"
#include "SectionPlaceholderPage.h"
#include "VTab.h"

#include <QCoreApplication>

namespace {

// A free function has no tr() of its own, so the translation context is named here.
QString advancedTitle(const char *text)
{
    return QCoreApplication::translate("AdvancedWnd", text);
}

} // namespace

AdvancedWnd::AdvancedWnd(QWidget *parent)
    : VpbGroupNamesWnd(parent, "AdvancedWnd")
{
    m_misc = new AdvancedMiscWnd(this);
    m_security = new AdvancedSecurityPolicyWnd(this);
    m_store = new AdvancedStoreDirectoryWnd(this);
    m_master = new AdvancedMasterAuthWnd(this);
    m_http = new AdvancedHttpProxyWnd(this);
    m_update = new AdvancedUpdateWnd(this);
    auto *webmail = new SectionPlaceholderPage(this, "m_pgWebmail");
    // Both pages that offer address groups pass their request to the same inherited slot.
    connect(m_security, &AdvancedSecurityPolicyWnd::signalEditAddressGroups, this,
            &VpbGroupNamesWnd::slotEditAddressGroups);
    connect(m_master, &AdvancedMasterAuthWnd::signalEditAddressGroups, this,
            &VpbGroupNamesWnd::slotEditAddressGroups);

    // Pages load when first shown; the first page's load queues behind the
    // names and drops nothing.
    m_tab->m_options = VTab::FirstPageKeepsQueue | 2;
    m_tab->addTab(m_misc, advancedTitle("Miscellaneous"));
    m_tab->addTab(m_security, advancedTitle("Security Policy"));
    m_tab->addTab(m_store, advancedTitle("Store Directory"));
    m_tab->addTab(m_master, advancedTitle("Master Authentication"));
    m_tab->addTab(m_http, advancedTitle("HTTP Proxy"));
    m_tab->addTab(m_update, advancedTitle("Update Checker"));
    m_tab->addTab(webmail, advancedTitle("Webmail"));
    // Go-to actions select a page by these names, so renaming one breaks the links that lead to
    // it.
    m_misc->setObjectName(QStringLiteral("m_pgMisc"));
    m_security->setObjectName(QStringLiteral("m_pgSecurity"));
    m_store->setObjectName(QStringLiteral("m_pgStore"));
    m_master->setObjectName(QStringLiteral("m_pgMaster"));
    m_http->setObjectName(QStringLiteral("m_pgHttp"));
    m_update->setObjectName(QStringLiteral("m_pgUpdateChecker"));
}

void AdvancedWnd::preSelectTab()
{
    if (FGotoWindow::s_instance)
        FGotoWindow::s_instance->finish(this);
}

void AdvancedWnd::dataError(const QString &text)
{
    VpbGroupNamesWnd::dataError(text);
    // After the error is handled the controls are switched on again, and the views are set up
    // before the pages load.
    setControlsEnabled(true);
    m_tab->initViews();
    m_tab->loadPages();
}
