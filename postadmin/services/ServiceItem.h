#pragma once

#include "VListViewItem.h"

#include <QPixmap>
#include <QString>

namespace wndservice {
class RunningInfo;
}

// One service in the services window and in the restart dialog: the only
// row of the service's table, shown with the running state of its
// RunningInfo (not owned).
class ServiceItem : public VListViewItem
{
public:
    ServiceItem(QTreeWidget *list, QTreeWidgetItem *after, DBRow *row, VCols *cols,
                wndservice::RunningInfo *info);

    bool showCol(const VCol &col) override;

    wndservice::RunningInfo *runningInfo() const { return m_info; }
    bool isRunning() const;

    // The picture of the running or the stopped service.
    QPixmap pixmap() const;
    QString showStatus() const;
    QString showStartup() const;
    QString showName() const;
    QString showRestartResult() const;

    // Set by the restart dialog once its restart has run: the "Restart"
    // column then tells whether this service's restart succeeded.
    bool m_showRestartResult = false;
    bool m_restartSucceeded = false;

private:
    wndservice::RunningInfo *m_info = nullptr;
};
