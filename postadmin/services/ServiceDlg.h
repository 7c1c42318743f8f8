#pragma once

#include "TServiceDlg.h"
#include "VDialog.h"
#include "VpbDialogUtils.h"

#include <QString>

#include <memory>

class DBRow;
class DBTable;

// Edits one service of the services window: start-up type, listen entries,
// address group, connection limit and, for the news services, anonymous
// access. Everything changes in memory only: the service's row, the
// window's "ServicePorts" (taken over from the dialog's working copy on OK)
// and "Nntp".
class ServiceDlg : public VpbDialogUtils<VDialog<TServiceDlg>, 1>
{
    Q_OBJECT

public:
    // `groups` is the window's "IpAccessList", `ports` its "ServicePorts";
    // `news` its "Nntp" for the news services, else null.
    ServiceDlg(QWidget *parent, DBRow *row, DBTable *groups, DBTable *ports, DBTable *news);
    ~ServiceDlg() override;

    DBTable *workingPorts() const { return m_workPorts.get(); }

public slots:
    void slotEdit() override;
    void slotOnlyAddressGroup() override;
    void slotMaxConnectionsChecked() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    bool preAccept() override;

private:
    void fillGroups();

    DBTable *m_groups = nullptr;
    DBTable *m_ports = nullptr;
    DBTable *m_news = nullptr;
    std::unique_ptr<DBTable> m_workPorts;
    // What the group combo and the limit show again when switched on.
    QString m_group;
    int m_maxConnections = 100;
};
