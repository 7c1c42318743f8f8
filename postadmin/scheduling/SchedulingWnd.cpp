/*
 * Runs the list of scheduled actions and supplies the names of the time ranges they can refer to.
 * Both tables sit in one transaction set, so loadData selects them together. Rows are shown by
 * SchedulingItem and edited in SchedulingDlg, which works on the same two table objects. The
 * dial-up column depends on a server setting that is read each time the columns are set up.
 */
#include "SchedulingWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "MailWindow.h"
#include "SchedulingDlg.h"
#include "SchedulingItem.h"
#include "UtKontainer.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

namespace {

const DBCOL schedulerCols[] = {{TinyDBInt, "TimeType", 1}, {TinyDBInt, "Time", 1},     {TinyDBString, "TimeInt", 1},
                               {TinyDBInt, "Enabled", 0},  {TinyDBString, "Desc", 0},  {TinyDBInt, "AllowDial", 0},
                               {TinyDBInt, "Action", 0},   {TinyDBInt, "ActionId", 0}, {0, nullptr, 0}};

// The name is all that the range combo in SchedulingDlg needs.
const DBCOL rangeCols[] = {{TinyDBString, "Name", 1}, {0, nullptr, 0}};

// SchedulingDlg tests the same setting before hiding its optional group, so the two tests have to
// stay alike for column and group to appear together.
bool dialUpShown()
{
    return kont()->loadInt(QLatin1String(mailKontOsVersion)) == 0;
}

} // namespace

SchedulingWnd::SchedulingWnd(QWidget *parent) : VFormList<TVFormList>(parent, "SchedulingWnd")
{
    m_tableScheduler = new DBTable(db(), QStringLiteral("Scheduler"), schedulerCols, true, true);
    m_tableTimeIntervals = new DBTable(db(), QStringLiteral("TimeIntervals"), rangeCols);
    m_transTab = new DBTransTab(db(), this);
    // The set owns both tables, so the destructor does not delete them; the dialog merely borrows
    // the pointers.
    m_transTab->setOwnsTables(true);
    m_transTab->addTable(m_tableScheduler);
    m_transTab->addTable(m_tableTimeIntervals, true);
}

SchedulingWnd::~SchedulingWnd() = default;

void SchedulingWnd::loadData(bool clearQueue)
{
    asynSelect(m_transTab, clearQueue);
}

void SchedulingWnd::setCols(bool *sorting)
{
    (void)sorting;
    const bool dialUp = dialUpShown();
    // The layout with the dial-up column is remembered apart.
    m_cols.set(VpbRegCols::Scheduler.key + QLatin1String(dialUp ? "w" : ""), VpbRegCols::Scheduler.version);
    // Bound to "TimeType", but SchedulingItem also puts the time and the range into this cell.
    m_cols.add(tr("Time"), QStringLiteral("TimeType"), VCol::AlwaysShown);
    m_cols.add(tr("Description"), QStringLiteral("Desc"), VCol::Shown);
    if (dialUp)
        m_cols.add(tr("RAS"), QStringLiteral("AllowDial"), VCol::HiddenShowable);
    m_cols.add(tr("Action(s)"), QStringLiteral("Action"), VCol::Shown);
}

VBaseListItem *SchedulingWnd::createItem(DBRow *row)
{
    return new SchedulingItem(m_list, row, &m_cols);
}

bool SchedulingWnd::preAdd(DBRow *row)
{
    // A new action starts out enabled.
    row->set("Enabled", qint64(1));
    return true;
}

bool SchedulingWnd::showEditDlg(DBRow *row, bool isNew)
{
    (void)isNew;
    SchedulingDlg dialog(this, row, m_tableScheduler, m_tableTimeIntervals);
    dialog.initDialog(true);
    // exec returns 0 for a rejected dialog, so true stands for OK.
    return dialog.exec() != 0;
}

QString SchedulingWnd::timeFormat(unsigned int value, bool seconds)
{
    // Pads to at least two digits and never cuts: 5 gives "05", 100 gives "100".
    const auto two = [](unsigned int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); };
    // With seconds, 3725 gives "01:02:05"; as minutes, 510 gives "08:30" and 1500 gives "25:00".
    if (seconds)
        return two(value / 3600) + QLatin1Char(':') + two((value % 3600) / 60) + QLatin1Char(':') + two(value % 60);
    return two(value / 60) + QLatin1Char(':') + two(value % 60);
}
