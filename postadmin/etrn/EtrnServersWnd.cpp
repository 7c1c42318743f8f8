#include "EtrnServersWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "EtrnServersDlg.h"
#include "EtrnServersItem.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "VpbRunAction.h"

#include <QAction>
#include <QMenu>

namespace {

const DBCOL odmrCols[] = {{1, "Server", 1},   {1, "Domain", 1},      {2, "Auth", 0},    {1, "User", 0},
                          {5, "Password", 0}, {1, "Description", 0}, {2, "Enabled", 0}, {0, nullptr, 0}};

} // namespace

EtrnServersWnd::EtrnServersWnd(QWidget *parent)
    : VTabPageEx<VFormList<TEtrnServersWnd>, 1>(parent, "EtrnServersWnd")
{
    if (QMenu *menu = m_list->popup()) {
        const QList<QAction *> actions = menu->actions();
        QAction *before = actions.value(4);
        m_download = new QAction(tr("Download &ETRN"), menu);
        connect(m_download, &QAction::triggered, this, &EtrnServersWnd::slotDownloadEtrn);
        menu->insertAction(before, m_download);
        menu->insertSeparator(before);
    }
    m_table = new DBTable(db(), QStringLiteral("Odmr"), odmrCols, true, true);
    m_set = new DBTransTab(db(), this);
    m_set->setOwnsTables(true);
    m_set->addTable(m_table);
}

EtrnServersWnd::~EtrnServersWnd() = default;

void EtrnServersWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

void EtrnServersWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::EtrnServers.key, VpbRegCols::EtrnServers.version);
    m_cols.add(tr("Server"), QStringLiteral("Server"), VCol::Shown | VCol::AlwaysShown);
    m_cols.add(tr("Domain(s)"), QStringLiteral("Domain"), VCol::Shown);
    m_cols.add(tr("Authentication"), QStringLiteral("Auth"), VCol::HiddenShowable);
    m_cols.add(tr("User"), QStringLiteral("User"), VCol::HiddenShowable);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
}

VBaseListItem *EtrnServersWnd::createItem(DBRow *row)
{
    return new EtrnServersItem(m_list, row, &m_cols);
}

DBTable *EtrnServersWnd::table() const
{
    return m_table;
}

bool EtrnServersWnd::preAdd(DBRow *row)
{
    row->set("Enabled", qint64(1));
    return true;
}

bool EtrnServersWnd::showEditDlg(DBRow *row, bool isNew)
{
    EtrnServersDlg dialog(this, m_table, row, isNew);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

void EtrnServersWnd::slotDownloadEtrn()
{
    vpbUtRunAction(parentOfDialog(), QStringLiteral("run_odmr()"));
}
