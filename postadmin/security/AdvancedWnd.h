#pragma once

#include "VpbGroupNamesWnd.h"

class AdvancedHttpProxyWnd;
class AdvancedMasterAuthWnd;
class AdvancedMiscWnd;
class AdvancedSecurityPolicyWnd;
class AdvancedStoreDirectoryWnd;
class AdvancedUpdateWnd;
class VForm;

// The Advanced Options section: the miscellaneous switches, the security
// policy, the store directory, master authentication, the HTTP proxy, the
// update checker and the web-mail options on seven tabs, each loaded when
// first shown. The window owns the IP address group names the security
// policy offers and opens the group editor for it. A go-to action for the
// section (such as the information page's new-version link, which selects
// "m_pgUpdateChecker") completes once the names are in.
class AdvancedWnd : public VpbGroupNamesWnd
{
    Q_OBJECT

public:
    explicit AdvancedWnd(QWidget *parent);

    AdvancedMiscWnd *miscPage() const { return m_misc; }
    AdvancedSecurityPolicyWnd *securityPage() const { return m_security; }
    AdvancedStoreDirectoryWnd *storePage() const { return m_store; }
    AdvancedMasterAuthWnd *masterPage() const { return m_master; }
    AdvancedHttpProxyWnd *proxyPage() const { return m_http; }
    AdvancedUpdateWnd *updatePage() const { return m_update; }

    void preSelectTab() override;
    // The names could not be loaded: the pages still start, without them.
    void dataError(const QString &text) override;

private:
    AdvancedMiscWnd *m_misc;
    AdvancedSecurityPolicyWnd *m_security;
    AdvancedStoreDirectoryWnd *m_store;
    AdvancedMasterAuthWnd *m_master;
    AdvancedHttpProxyWnd *m_http;
    AdvancedUpdateWnd *m_update;
};
