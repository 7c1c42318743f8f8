/*
 * Shows the aliases of one domain in a list and connects that list to three server tables loaded
 * together. The rows become AliasItem objects, which reach the program list through a static
 * pointer set once the data is there. Adding and editing pass through a dialog that also needs the
 * program list and one number from "Misc", so both tables must be loaded before a row can be
 * edited. Applying, resetting and changing all end by refreshing the state that depends on the
 * selection.
 */
#include "AliasWnd.h"

#include "AliasCheckAddressDlg.h"
#include "AliasDlg.h"
#include "AliasItem.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "tinydb_defs.h"

const DBCOL AliasWnd::aliasColumns[] = {{TinyDBString, "Lhs", 1},
                                        {TinyDBString, "Rhs", 1},
                                        {TinyDBString, "Domain", 1},
                                        {TinyDBString, "Description", 0},
                                        {0, nullptr, 0}};
const DBCOL AliasWnd::programListColumns[] = {
    {TinyDBString, "Name", 0}, {TinyDBString, "Description", 0}, {0, nullptr, 0}};
const DBCOL AliasWnd::miscColumns[] = {{TinyDBInt, "PublicFoldersPerDomain", 0}, {0, nullptr, 0}};

AliasWnd::AliasWnd(QWidget *parent)
    : DomainFormList<TAliasWnd>(parent)
{
    setObjectName(QStringLiteral("AliasWnd"));
    // Keys compared ignoring case; the differences are found row by row.
    m_tabAlias = new DBTable(db(), QStringLiteral("Alias"), aliasColumns, true, true);
    m_tabProgramList = new DBTable(db(), QStringLiteral("ProgramList()"), programListColumns, false, true);
    m_tabMisc = new DBTable(db(), QStringLiteral("Misc"), miscColumns, false, true);
    m_trans = new DBTransTab(db(), this);
    m_trans->setOwnsTables(true);
    m_trans->addTable(m_tabAlias);
    m_trans->addTable(m_tabProgramList, true);
    m_trans->addTable(m_tabMisc, true);
}

AliasWnd::~AliasWnd()
{
    // The fill may still point at rows; the tables go with the table set.
    m_list->stopFill();
    // The pointer is shared by all alias items, so it is cleared only while it still names this
    // window's table; a list set by another window stays in place.
    if (AliasItem::programList() == m_tabProgramList)
        AliasItem::setProgramList(nullptr);
}

// ---- Loading ----

void AliasWnd::loadDataDomain(const QString &domain, bool dropQueued)
{
    Q_UNUSED(domain);
    // One request fetches all three tables whatever the domain, which is why the argument goes
    // unused.
    asynSelect(m_trans, dropQueued);
}

bool AliasWnd::domainLoaded(const QString &domain)
{
    Q_UNUSED(domain);
    return m_tabAlias->isLoaded();
}

QString AliasWnd::domainColumn()
{
    return QStringLiteral("Domain");
}

void AliasWnd::postDataLoaded()
{
    AliasItem::setProgramList(m_tabProgramList);
}

DBTable *AliasWnd::table() const
{
    return m_tabAlias;
}

// ---- The list ----

void AliasWnd::setCols(bool *sorting)
{
    Q_UNUSED(sorting);
    m_cols.set(VpbRegCols::Aliases.key, VpbRegCols::Aliases.version);
    m_cols.add(tr("Alias"), QStringLiteral("Lhs"), VCol::AlwaysShown);
    m_cols.add(tr("Deliver To"), QStringLiteral("Rhs"), VCol::Shown);
    m_cols.add(tr("Description"), QStringLiteral("Description"), VCol::Shown);
}

VBaseListItem *AliasWnd::createItem(DBRow *row)
{
    return new AliasItem(m_list, row, &m_cols);
}

void AliasWnd::setControlsEnabled(bool on)
{
    // Names the VObject version outright, so an override in a class between is passed over.
    VObject<QWidget>::setControlsEnabled(on);
}

// ---- Adding and editing ----

bool AliasWnd::preAdd(DBRow *row)
{
    // The domain is filled in before the dialog opens, so the new row belongs to the domain on
    // display.
    row->set("Domain", currentDomain());
    return true;
}

bool AliasWnd::showEditDlg(DBRow *row, bool isNew)
{
    Q_UNUSED(isNew);
    const auto &misc = m_tabMisc->rows();
    // Without a "Misc" row the folder setting is unknown; the dialog stays closed and the caller
    // gets the same answer as after Cancel.
    if (misc.empty())
        return false;
    const int perDomain = misc.front()->text(QStringLiteral("PublicFoldersPerDomain")).toInt();
    AliasDlg dlg(this, m_tabAlias, row, m_tabProgramList, perDomain);
    dlg.initDialog(true);
    return dlg.exec() == QDialog::Accepted;
}

// ---- Changes ----

void AliasWnd::setChanges()
{
    DomainFormList<TAliasWnd>::setChanges();
    selectionChanged();
}

bool AliasWnd::applyChanges()
{
    // The result is held back so that the selection state is refreshed after a failed apply too.
    const bool ok = DomainFormList<TAliasWnd>::applyChanges();
    selectionChanged();
    return ok;
}

void AliasWnd::resetChanges()
{
    DomainFormList<TAliasWnd>::resetChanges();
    selectionChanged();
}

// ---- Commands ----

void AliasWnd::slotCheck()
{
    QString address;
    const std::vector<VBaseListItem *> items = selectedItems(false, false);
    // Only a single selected alias fills in the address: "info" in the domain "d" gives "info@d".
    // With none or several selected the dialog opens empty.
    if (items.size() == 1)
        address = items.front()->getRow()->text(QStringLiteral("Lhs")) + u'@' + currentDomain();
    AliasCheckAddressDlg dlg(this, address);
    dlg.exec();
}
