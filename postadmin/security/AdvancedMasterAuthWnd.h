#pragma once

#include "TAdvancedMasterAuthWnd.h"
#include "VpbSettingsPage.h"

class DBTable;

// Master authentication to this server: the switch, the IP address group it
// is allowed from and the master password, three columns of the one
// "Cluster" row. The group names come from the section.
class AdvancedMasterAuthWnd : public VpbSettingsPage<TAdvancedMasterAuthWnd>
{
    Q_OBJECT

public:
    explicit AdvancedMasterAuthWnd(QWidget *parent);

    DBTable *table() const { return m_tblCluster; }

    bool applyChanges() override;
    void resetChanges() override;
    bool toForm() override;
    void fromForm() override;
    bool preApplyChanges() override;
    void postInitView() override;

    // The combo shows a group the section's names hold.
    bool isSelectedCorrectIPAddress() const;

public slots:
    void slotEditMaster() override;
    void slotEnableChanged() override;
    void slotAddressGroupsChanged(DBTable *groups, bool initial);

signals:
    void signalEditAddressGroups();

protected:
    // After a successful apply: the page is untouched again.
    void applied() override;

private:
    void refillGroups();
    void warnWithoutGroup();

    DBTable *m_tblCluster;
    DBTable *m_ipGroups = nullptr;
    // The first show came before the names: warn once they are in.
    bool m_warnOnGroups = false;
    // The administrator changed the page since its last fill.
    bool m_edited = false;
};
