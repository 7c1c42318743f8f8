/*
 * Shows the fax devices as an editable list and holds every change in memory until the page is
 * applied. The constructor gathers six tables into m_set, so that devices, modems, aliases and the
 * lookups load, reset and apply as one. Adding or editing a row runs either the wizard or the
 * plain dialog, both of which work on rows of these tables. The sending policy is a seventh table,
 * handed over by a signal from the parent window; it stays outside m_set, so filing, applying,
 * resetting and settling each treat it separately and skip it while it is null.
 */
#include "FaxDevicesWnd.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "FaxDevices.h"
#include "FaxDevicesDlg.h"
#include "FaxDevicesItem.h"
#include "FaxDevicesWiz.h"
#include "FaxWnd.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "VpbUtData.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QMenu>

namespace {

// The entry with the null name ends each of these column arrays; new columns go before it.
const DBCOL faxDeviceCols[] = {{TinyDBInt, "DeviceType", 0},
                               {TinyDBString, "Device", 1},
                               {TinyDBIdList, "DestinationNumberPrefix", 0},
                               {TinyDBString, "LinePrefix", 0},
                               {TinyDBString, "DefaultNumber", 0},
                               {TinyDBString, "DefaultEmail", 0},
                               {TinyDBString, "DefaultID", 0},
                               {TinyDBString, "DefaultHeadline", 0},
                               {TinyDBString, "InternationalDirectDialling", 0},
                               {TinyDBInt, "EnabledDirection", 0},
                               {0, nullptr, 0}};
const DBCOL faxModemCols[] = {{TinyDBString, "Device", 1}, {TinyDBInt, "Class2Bor", 0}, {TinyDBInt, "Dial", 0},
                              {TinyDBString, "UserInit", 0}, {TinyDBInt, "AutoRestart", 0}, {0, nullptr, 0}};
const DBCOL faxAliasCols[] = {{TinyDBString, "Lhs", 1}, {TinyDBString, "Rhs", 1}, {TinyDBString, "Domain", 1},
                              {TinyDBString, "Description", 0}, {0, nullptr, 0}};
const DBCOL faxIsdnCols[] = {{TinyDBString, "DeviceName", 0}, {TinyDBInt, "DeviceNumber", 0}, {0, nullptr, 0}};
const DBCOL faxInfoCols[] = {{TinyDBInt, "OsCode", 0}, {TinyDBInt, "RASinstalled", 0}, {0, nullptr, 0}};
const DBCOL faxConnectionCols[] = {{TinyDBInt, "UseRas", 0}, {0, nullptr, 0}};

// Gives 0 for a null row and for text that is empty or not a number. Before the lookups have
// delivered a row, showEditDlg therefore sees an OS code of 0 and no dial-up.
qint64 faxNumber(const DBRow *row, const char *column)
{
    return row ? row->text(column).trimmed().toLongLong() : 0;
}

} // namespace

FaxDevicesWnd::FaxDevicesWnd(QWidget *parent) : VTabPageEx<VFormList<TFaxDevicesWnd>, 1>(parent, "FaxDevicesWnd")
{
    // The popup: the wizard and the modem reset above the column chooser.
    if (QMenu *menu = m_list->popup()) {
        // This is null when the menu has fewer than five actions, and inserting before null
        // appends. All four insertions use the same anchor, so they end up in the order written:
        // wizard, separator, reset, separator.
        QAction *before = menu->actions().value(4);
        m_wizardAction = new QAction(tr("&Start configuration wizard..."), menu);
        connect(m_wizardAction, &QAction::triggered, this, &FaxDevicesWnd::slotWizard);
        menu->insertAction(before, m_wizardAction);
        menu->insertSeparator(before);
        m_resetAction = new QAction(tr("&Reset modem"), menu);
        m_resetAction->setData(int(PopupResetModem));
        connect(m_resetAction, &QAction::triggered, this, &FaxDevicesWnd::slotResetModem);
        menu->insertAction(before, m_resetAction);
        menu->insertSeparator(before);
    }

    // With a parent of another class the cast gives null, nothing is connected and
    // m_programOptions stays null unless slotProgramOptions is called some other way.
    if (auto *section = qobject_cast<FaxWnd *>(parent)) {
        connect(section, &FaxWnd::signalProgramOptionsLoaded, this, &FaxDevicesWnd::slotProgramOptions);
        connect(this, &FaxDevicesWnd::signalProgramOptionsChanged, section, &FaxWnd::slotProgramOptionsChanged);
    }

    m_devices = new DBTable(db(), QStringLiteral("FAX:FaxDevices"), faxDeviceCols, true, true);
    m_modems = new DBTable(db(), QStringLiteral("FAX:FaxModems"), faxModemCols, false, true);
    m_aliases = new DBTable(db(), QStringLiteral("Alias"), faxAliasCols, false, true);
    m_controllers = new DBTable(db(), QStringLiteral("FAX:GetIsdnDevices()"), faxIsdnCols, false, true);
    m_info = new DBTable(db(), QStringLiteral("Info"), faxInfoCols, false, true);
    m_connection = new DBTable(db(), QStringLiteral("Connection"), faxConnectionCols, false, true);
    m_set = new DBTransTab(db(), this);
    // The set is told to own its tables, so they must not be deleted here as well.
    // m_programOptions is never added to it.
    m_set->setOwnsTables(true);
    m_set->addTable(m_devices);
    m_set->addTable(m_modems);
    m_set->addTable(m_aliases);
    m_set->addTable(m_controllers, true);
    m_set->addTable(m_info, true);
    m_set->addTable(m_connection, true);
}

void FaxDevicesWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

void FaxDevicesWnd::setCols(bool *sorting)
{
    (void)sorting;
    m_cols.set(VpbRegCols::FaxDevices.key, VpbRegCols::FaxDevices.version);
    m_cols.add(tr("Device Type"), QStringLiteral("DeviceType"), VCol::Shown);
    m_cols.add(tr("Device"), QStringLiteral("Device"), VCol::Shown);
    m_cols.add(tr("Line Prefix"), QStringLiteral("LinePrefix"), VCol::Shown);
    m_cols.add(tr("Default Number"), QStringLiteral("DefaultNumber"), VCol::Shown);
    m_cols.add(tr("Default Email"), QStringLiteral("DefaultEmail"), VCol::Shown);
}

VBaseListItem *FaxDevicesWnd::createItem(DBRow *row)
{
    return new FaxDevicesItem(m_list, row, &m_cols);
}

// Presets a new row before it is edited: ISDN if at least one controller is listed, analog
// otherwise, with both directions enabled. A controller list that has not loaded yet counts as
// empty and so gives analog.
bool FaxDevicesWnd::preAdd(DBRow *row)
{
    row->set("DeviceType", qint64(m_controllers->rows().empty() ? FaxDevices::AnalogType : FaxDevices::IsdnType));
    row->set("EnabledDirection", qint64(FaxDevices::BothDirections));
    return true;
}

// Returns whether the user accepted. Dial-up needs both values: RASinstalled 1 with UseRas 0 still
// gives false.
bool FaxDevicesWnd::showEditDlg(DBRow *row, bool isNew)
{
    const DBRow *info = vpbUtFirstRow(m_info);
    const auto osCode = static_cast<unsigned int>(faxNumber(info, "OsCode"));
    const bool dialUp = faxNumber(info, "RASinstalled") != 0 && faxNumber(vpbUtFirstRow(m_connection), "UseRas") != 0;
    if (m_wizardNext) {
        // The request is used up before the wizard's modal loop starts, so it holds for this one
        // call.
        m_wizardNext = false;
        FaxDevicesWiz wizard(this, m_devices, row, m_modems, m_controllers, m_programOptions, m_aliases, osCode,
                             dialUp);
        wizard.initDialog(true);
        if (wizard.exec() != QDialog::Accepted)
            return false;
        // The wizard was given the shared policy table and may have changed it, so the section is
        // told. A cancelled wizard returns above without the signal.
        emit signalProgramOptionsChanged();
        return true;
    }
    FaxDevicesDlg dialog(this, m_devices, row, m_modems, m_controllers, osCode, isNew, dialUp);
    dialog.initDialog(true);
    return dialog.exec() == QDialog::Accepted;
}

// add() takes no argument to choose the editor, so m_wizardNext carries the choice through to
// showEditDlg.
void FaxDevicesWnd::slotWizard()
{
    m_wizardNext = true;
    add();
    // An add that did not run leaves the next one to the dialog.
    m_wizardNext = false;
}

// Takes the matching modem row out along with the device, so that none is left behind without its
// device. A device with no modem row is let through unchanged.
bool FaxDevicesWnd::preRemoveItem(VBaseListItem *item)
{
    const QString device = item->getRow()->text("Device");
    for (const auto &modem : m_modems->rows()) {
        if (modem->text("Device") == device) {
            m_modems->remove(modem.get());
            // The loop must stop here: the removal may alter the very container it is walking.
            break;
        }
    }
    return true;
}

// The reset works on one device, so both of its controls need exactly one selected item. The menu
// action is null if the list had no popup at construction.
void FaxDevicesWnd::selectionChanged()
{
    const bool one = m_list->selectedItems().size() == 1;
    m_btnResetModem->setEnabled(one);
    if (m_resetAction)
        m_resetAction->setEnabled(one);
    VFormList<TFaxDevicesWnd>::selectionChanged();
}

// Checks the selection again instead of relying on the disabled controls. The reset goes out
// directly as a select of a server function with the device name; it is not filed with the page's
// pending changes.
void FaxDevicesWnd::slotResetModem()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.size() != 1)
        return;
    const VBaseListItem *item = VListView::dynamicCast(selected.first());
    if (!item || !item->getRow())
        return;
    DBReq request(QStringLiteral("select ")
                  + vpbUtFunctionCall(QStringLiteral("FAX:ResetModem"), {item->getRow()->text("Device")}));
    synSelect(&request, true);
}

// Keeps the table together with the id under which setChanges files its statements; the two must
// belong together.
void FaxDevicesWnd::slotProgramOptions(DBTable *table, unsigned int id)
{
    m_programOptions = table;
    m_programOptionsId = id;
}

void FaxDevicesWnd::setChanges()
{
    // The page's own changes are filed first; if they are refused, the shared policy is not filed
    // either.
    if (!m_set->diff(m_firstTableId)) {
        changeRefused();
        return;
    }
    DBConn *conn = db();
    if (!m_programOptions || !conn)
        return;
    // Whichever page changed the shared row last files its one update.
    const QStringList statements = m_programOptions->diff();
    // A false result counts as a refusal only when there were statements to file; with an empty
    // list nothing is lost.
    if (!conn->ctrl()->add(int(m_programOptionsId), statements, true) && !statements.isEmpty())
        changeRefused();
}

// The policy table is applied only after m_set has gone through, and its result then decides the
// return value. Without a policy table, success of the set is enough.
bool FaxDevicesWnd::applyChanges()
{
    if (!synApply(m_set, true)) {
        // The failed batch held the shared row's update too.
        if (m_programOptions)
            acceptSettled(m_programOptions);
        return false;
    }
    return m_programOptions ? synApply(m_programOptions, true) : true;
}

void FaxDevicesWnd::resetChanges()
{
    synReset(m_set);
    if (m_programOptions)
        synReset(m_programOptions);
}

void FaxDevicesWnd::acceptSettledChanges()
{
    acceptSettled(m_set);
    if (m_programOptions)
        acceptSettled(m_programOptions);
}
