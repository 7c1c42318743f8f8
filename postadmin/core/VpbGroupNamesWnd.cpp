#include "VpbGroupNamesWnd.h"

#include "DBCOL.h"
#include "DBTable.h"
#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "tinydb_defs.h"

namespace {

// One row per address-group entry; the pages reduce it to distinct names.
const DBCOL nameCols[] = {{TinyDBString, "Name", 0}, {0, nullptr, 0}};

} // namespace

VpbGroupNamesWnd::VpbGroupNamesWnd(QWidget *parent, const char *name)
    : VFormTab<TVFormTab>(parent, name)
    , m_names(new DBTable(db(), QStringLiteral("IpAccessList"), nameCols, false, true))
{
}

// The table cancels its own requests, also while its load runs.
VpbGroupNamesWnd::~VpbGroupNamesWnd()
{
    delete m_names;
}

void VpbGroupNamesWnd::loadData(bool clearQueue)
{
    asynSelect(m_names, clearQueue);
}

// The names are in: the pages start and hear of the names before any of
// them has data.
void VpbGroupNamesWnd::dataLoaded()
{
    VFormTab<TVFormTab>::loadData(true);
    emit signalAddressGroupsChanged(m_names, true);
}

void VpbGroupNamesWnd::slotEditAddressGroups()
{
    GFormDialog<GWndIPGroup> editor(this, QString());
    editor.exec();
    if (!editor.m_applied || !m_names->synSelect())
        return;
    emit signalAddressGroupsChanged(m_names, false);
}
