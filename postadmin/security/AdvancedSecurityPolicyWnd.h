#pragma once

#include "TAdvancedSecurityPolicyWnd.h"
#include "VCols.h"
#include "VpbSettingsPage.h"

class DBTable;

// The security policy: the server-wide mode (no restrictions, secure
// authentication, encrypted connections) with its IP address group
// exception, the authentication methods switched off, NTLM for Kerberos
// users and account lockout, one row of "Security"; and "Unlock all
// accounts now", which runs at once. The group names come from the section.
class AdvancedSecurityPolicyWnd : public VpbSettingsPage<TAdvancedSecurityPolicyWnd>
{
    Q_OBJECT

public:
    explicit AdvancedSecurityPolicyWnd(QWidget *parent);

    DBTable *securityTable() const { return m_tblSecurity; }
    DBTable *methodsTable() const { return m_tblMethods; }
    int lockoutCount() const { return m_lockoutCount; }

    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;

    // The methods whose names `disabled` lists (whole names, separated by
    // ",") show off, every other one on.
    void toList(const QString &disabled);
    // The names of the methods shown off, in list order, joined by ",".
    QString fromList() const;

public slots:
    void slotAddressGroupsChanged(DBTable *groups, bool initial);
    void slotItemChecked();
    void slotEnableChanged() override;
    void slotEditAcl() override;
    void slotUnlock() override;

signals:
    void signalEditAddressGroups();

protected:
    // After a successful apply: the page is untouched again.
    void applied() override;

private:
    // The mode's exception row is the one shown: its box checked and no group.
    bool exceptionLacksGroup(int mode, QCheckBox *box, QComboBox *combo) const;

    VCols m_cols;
    DBTable *m_tblSecurity;
    DBTable *m_tblMethods;
    int m_lockoutCount = 3;
    // The administrator changed the page since its last fill.
    bool m_edited = false;
};
