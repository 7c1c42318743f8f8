#pragma once

#include "TServiceRestartDlg.h"
#include "VCols.h"
#include "VDialog.h"

#include <QList>

#include <vector>

class ServiceItem;
class ServiceWnd;

// Offers to restart the running services whose new listen entries were
// just applied, restarts them one after another on request and then shows
// for each whether its restart succeeded.
class ServiceRestartDlg : public VDialog<TServiceRestartDlg>
{
    Q_OBJECT

public:
    // `list`: the window's items of the services, in list order (not owned).
    ServiceRestartDlg(ServiceWnd *wnd, QList<ServiceItem *> *list);

    bool isDone() const { return m_done; }

protected:
    bool toDialog() override;
    // Restart: runs once and keeps the dialog open with the results.
    bool preAccept() override;

private:
    ServiceWnd *m_wnd = nullptr;
    QList<ServiceItem *> *m_list = nullptr;
    std::vector<bool> m_results;
    bool m_done = false;
    VCols m_cols;
};
