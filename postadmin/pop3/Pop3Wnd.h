#pragma once

#include "TVFormTab.h"
#include "VFormTab.h"

class Pop3AccountsWnd;
class Pop3RulesWnd;

// The POP3 Download section: the remote accounts and the sorting rules on
// two tabs, each loaded when first shown.
class Pop3Wnd : public VFormTab<TVFormTab>
{
    Q_OBJECT

public:
    explicit Pop3Wnd(QWidget *parent);
    ~Pop3Wnd() override;

    Pop3AccountsWnd *accountsPage() const { return m_accounts; }
    Pop3RulesWnd *rulesPage() const { return m_rules; }

private:
    Pop3AccountsWnd *m_accounts;
    Pop3RulesWnd *m_rules;
};
