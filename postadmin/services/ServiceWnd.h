#pragma once

#include "RunningInfo.h"
#include "TServiceWnd.h"
#include "VCols.h"

#include <QList>
#include <QString>

#include <array>
#include <memory>

class DBTable;
class DBTransTab;
class ServiceItem;

// The Services section: the server's twelve network services with their
// run state, start-up type and access group. Start and stop call the
// server at once; the service dialog's edits go out with the console's
// Apply, after which running services with new listen entries are offered
// a restart.
class ServiceWnd : public TServiceWnd
{
    Q_OBJECT

public:
    static constexpr int serviceCount = 12;

    explicit ServiceWnd(QWidget *parent = nullptr);
    ~ServiceWnd() override;

    void loadData(bool clearQueue) override;
    bool applyChanges() override;
    void resetChanges() override;
    void setChanges() override;
    bool toForm() override;
    void updateView() override;
    void dataLoaded() override;

    // Starts or stops the item's service; true only when the server
    // reported success. A start first offers to save changed listen entries.
    bool runService(bool start, ServiceItem *item);
    // Stops the service and, once the server reports it stopped, starts it
    // again; true only when both succeeded and the service runs.
    bool restartService(ServiceItem *item);

    // Whether the service's listen entries differ from those last saved.
    bool portChanged(const QString &service) const;
    static bool findInServicePorts(const DBTable *table, const QString &service,
                                   const QString &address, const QString &port);
    // Asks to save the listen entries of every service and saves them alone.
    bool saveServicePorts();
    // The running services whose listen entries changed, in list order.
    void needRestartAfterPortChange(QList<ServiceItem *> *list) const;
    void runRestartAfterPortChange(QList<ServiceItem *> *list);
    ServiceItem *addItem(wndservice::RunningInfo *info, QTreeWidgetItem *after);

    // The interface addresses of the services window, or null without one.
    static DBTable *tableInterfaceAddresses();

    DBTransTab *tableSet() const { return m_set; }
    DBTable *groupsTable() const { return m_groups; }
    DBTable *portsTable() const { return m_ports; }
    DBTable *newsTable() const { return m_news; }
    const DBTable *savedPorts() const { return m_savedPorts.get(); }
    wndservice::RunningInfo &service(int index) { return m_services.at(size_t(index)); }
    ServiceItem *selectedItem() const;

public slots:
    void slotStart() override;
    void slotStop() override;
    void slotRestart() override;
    void slotEdit() override;
    void slotSelectionChanged() override;

private:
    // The procedure call and the refresh of the running state after it.
    // *refreshed tells whether the refresh answered.
    bool callService(bool start, ServiceItem *item, bool *refreshed);
    bool refreshRunning(ServiceItem *item);
    void command(int id);

    VCols m_cols;
    DBTransTab *m_set = nullptr;
    DBTable *m_groups = nullptr;
    DBTable *m_interfaces = nullptr;
    DBTable *m_news = nullptr;
    DBTable *m_ports = nullptr;
    std::array<wndservice::RunningInfo, serviceCount> m_services;
    // "ServicePorts" as last loaded or saved.
    std::unique_ptr<DBTable> m_savedPorts;

    static DBTable *s_interfaces;
};
