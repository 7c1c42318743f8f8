/*
 * Lists the services handed over by the services window and restarts them on request. toDialog
 * builds the rows both for the offer and, called again from preAccept, for the results. Results
 * are matched to services by position, so the list must not change while the dialog is in use.
 */
#include "ServiceRestartDlg.h"

#include "MailImages.h"
#include "ServiceItem.h"
#include "ServiceWnd.h"
#include "VDialogFlags.h"
#include "VListView.h"
#include "VpbRegCols.h"

namespace {

QPixmap statusPicture()
{
    return MailImages::pixmap(QStringLiteral("circlestatus.png"));
}

} // namespace

ServiceRestartDlg::ServiceRestartDlg(ServiceWnd *wnd, QList<ServiceItem *> *list)
    : VDialog<TServiceRestartDlg>(wnd, "ServiceRestartDlg", true, vDialogFlags), m_wnd(wnd), m_list(list)
{
    textLabel1->setPixmap(statusPicture());
    m_cols.set(VpbRegCols::ServiceRestart.key, VpbRegCols::ServiceRestart.version);
    m_cols.add(tr("Service"), QStringLiteral("FullName"), VCol::Shown | VCol::AlwaysShown);
    m_cols.add(tr("Status"), QStringLiteral("Running"), VCol::Shown);
    m_cols.add(tr("Restart result"), QStringLiteral("Restart"), VCol::Shown | VCol::AlwaysShown);
    m_lvServices->setCols(&m_cols, false, false);
    m_lvServices->setSelectionMode(QAbstractItemView::NoSelection);
    m_lvServices->setPopupOnlyModifyColumns();
}

bool ServiceRestartDlg::toDialog()
{
    VListView::Updater updater(m_lvServices);
    QTreeWidgetItem *after = nullptr;
    for (qsizetype i = 0; i < m_list->size(); ++i) {
        const ServiceItem *candidate = m_list->at(i);
        // Shares the row and the RunningInfo of the window's item, so the state shown is the one
        // restartService last refreshed.
        auto *item = new ServiceItem(m_lvServices, after, candidate->getRow(), &m_cols, candidate->runningInfo());
        if (m_done) {
            item->m_showRestartResult = true;
            item->m_restartSucceeded = size_t(i) < m_results.size() && m_results[size_t(i)];
        }
        item->show();
        after = item;
    }
    return true;
}

bool ServiceRestartDlg::preAccept()
{
    if (m_done)
        return false;
    m_results.clear();
    for (ServiceItem *item : *m_list)
        m_results.push_back(m_wnd->restartService(item));
    // Set before toDialog, which fills in the results only when it is on; a further accept then
    // returns at the top without restarting anything.
    m_done = true;
    m_btnRestart->hide();
    m_btnCancel->setText(tr("Close"));
    m_btnCancel->setDefault(true);
    toDialog();
    return false;
}
