/*
 * Shows the network services and acts on them in two ways. Start, stop and restart call the server
 * at once through callService, which then reads the running state back into the service's
 * RunningInfo. Edits of settings and listen entries stay in the tables of m_set until applyChanges
 * or, for the listen entries alone, saveServicePorts sends them. m_savedPorts links the two:
 * dataLoaded copies the listen entries into it and portChanged compares against it. A successful
 * save has to bring it up to date, or a later start would ask about entries the server already
 * has.
 */
#include "ServiceWnd.h"

#include "DBCOL.h"
#include "DBConn.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBTransTab.h"
#include "ServiceDlg.h"
#include "ServiceItem.h"
#include "ServiceRestartDlg.h"
#include "UtDialogs.h"
#include "VListView.h"
#include "VpbRegCols.h"
#include "VpbUtMessage.h"
#include "tinydb_defs.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>

namespace {

// A service's settings: one row, no key.
const DBCOL serviceCols[] = {{TinyDBString, "Name", 0},        {TinyDBString, "FullName", 0},
                             {TinyDBPort, "DefaultPort", 0},   {TinyDBInt, "Running", 0},
                             {TinyDBInt, "AutoStart", 0},      {TinyDBString, "Acl", 0},
                             {TinyDBInt, "MaxConnections", 0}, {0, nullptr, 0}};
// All three columns are marked as key: an entry is nothing but its service, address and port, and
// findInServicePorts compares it in the same way.
const DBCOL portCols[] = {{TinyDBString, "Service", 1}, {TinyDBIpAddr, "IPAddress", 1}, {TinyDBPort, "Port", 1},
                          {0, nullptr, 0}};
const DBCOL groupCols[] = {{TinyDBString, "Name", 0}, {0, nullptr, 0}};
const DBCOL addressCols[] = {{TinyDBIpAddr, "Address", 0}, {0, nullptr, 0}};
const DBCOL newsCols[] = {{TinyDBInt, "AnonymousAccess", 0}, {0, nullptr, 0}};

// The services in the order the list shows them.
const char *const serviceTables[ServiceWnd::serviceCount] = {
    "service-smtp", "service-smtps", "service-pop3", "service-pop3s", "service-imap", "service-imaps",
    "service-nntp", "service-nntps", "service-ldap", "service-ldaps", "service-http", "service-https"};

enum PopupId { PopupStart = 51, PopupStop = 52, PopupRestart = 53 };

bool isNewsService(const QString &table)
{
    return table == QLatin1String("service-nntp") || table == QLatin1String("service-nntps");
}

} // namespace

// Lets the port dialog reach the addresses without knowing the window. It points at the table of
// the window built last and is null when there is none.
DBTable *ServiceWnd::s_interfaces = nullptr;

ServiceWnd::ServiceWnd(QWidget *parent) : TServiceWnd(parent, "ServiceWnd")
{
    // 1. The list and its popup: the service commands above the column chooser.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setPopupOnlyModifyColumns();
    m_list->setCorrectListAfterUpdate(false);
    if (QMenu *menu = m_list->popup()) {
        // The first action the menu had before anything is added. Each new action goes in front of
        // it, so they end up on top in the order of the calls below; if the menu was empty, this
        // is null and Qt appends instead.
        QAction *before = menu->actions().value(0);
        const auto add = [this, menu, before](const QString &text, int id, void (ServiceWnd::*slot)()) {
            auto *action = new QAction(text, menu);
            action->setData(id);
            connect(action, &QAction::triggered, this, slot);
            menu->insertAction(before, action);
        };
        add(tr("&Start"), PopupStart, &ServiceWnd::slotStart);
        add(tr("St&op"), PopupStop, &ServiceWnd::slotStop);
        add(tr("&Restart"), PopupRestart, &ServiceWnd::slotRestart);
        menu->insertSeparator(before);
        add(tr("&Edit..."), VListView::PopupEdit, &ServiceWnd::slotEdit);
        menu->insertSeparator(before);
    }
    connect(m_list, &VListView::signalVListUpdateNeeded, m_viewSlot, &vview::VViewSlot::slotUpdateView);
    connect(m_list, &VListView::signalCommand, this, &ServiceWnd::command);

    // 2. The columns, in the order the rows are added.
    m_cols.set(VpbRegCols::Services.key, VpbRegCols::Services.version);
    m_cols.add(tr("Service"), QStringLiteral("FullName"), VCol::Shown);
    m_cols.add(tr("Status"), QStringLiteral("Running"), VCol::Shown);
    m_cols.add(tr("Startup Type"), QStringLiteral("AutoStart"), VCol::Shown);
    m_cols.add(tr("Limit Access"), QStringLiteral("Acl"), VCol::Shown);
    m_list->setCols(&m_cols, false, false);

    // 3. The tables: the services and their listen entries are saved, the
    // groups and the interface addresses only read.
    m_groups = new DBTable(db(), QStringLiteral("IpAccessList"), groupCols, false, true);
    m_interfaces = new DBTable(db(), QStringLiteral("GetInterfaceAddresses()"), addressCols, false, true);
    m_news = new DBTable(db(), QStringLiteral("Nntp"), newsCols, false, true);
    m_ports = new DBTable(db(), QStringLiteral("ServicePorts"), portCols, true, true);
    m_set = new DBTransTab(db(), this);
    // The set owns the tables, so the pointers kept in the members are for access and the
    // destructor deletes none of them.
    m_set->setOwnsTables(true);
    for (int i = 0; i < serviceCount; ++i)
        m_set->addTable(m_services.at(size_t(i)).createTable(db(), QLatin1String(serviceTables[i]), serviceCols, true));
    m_set->addTable(m_ports);
    m_set->addTable(m_groups, true);
    m_set->addTable(m_interfaces, true);
    m_set->addTable(m_news);
    s_interfaces = m_interfaces;
}

ServiceWnd::~ServiceWnd()
{
    // Cleared only if it still points at this window's table; a window built later has put its own
    // there, and that one must stay reachable.
    if (s_interfaces == m_interfaces)
        s_interfaces = nullptr;
}

DBTable *ServiceWnd::tableInterfaceAddresses()
{
    return s_interfaces;
}

void ServiceWnd::loadData(bool clearQueue)
{
    asynSelect(m_set, clearQueue);
}

void ServiceWnd::dataLoaded()
{
    for (wndservice::RunningInfo &info : m_services)
        info.loadRunningFromRow();
    // A separate copy, since m_ports itself is changed by the service dialog; the difference
    // between the two is what portChanged reports.
    m_savedPorts = std::make_unique<DBTable>(*m_ports);
    TServiceWnd::dataLoaded();
}

void ServiceWnd::updateView()
{
    m_updating = true;
    bool filled = false;
    {
        VListView::Updater updater(m_list);
        filled = toForm();
        if (filled) {
            // Finished here and not at the closing brace, so that the section sizes below are read
            // after the update has ended.
            updater.finish();
            // Room beside the widest text of every column sized to its content.
            QHeaderView *header = m_list->header();
            // A negative m_width marks a column sized to its content: one that came out 80 pixels
            // wide becomes 95. Columns with a width of their own are left as they are.
            for (int section = 0; section < m_list->columnCount(); ++section)
                if (const VCol *col = m_cols.colSection(section); col && col->m_width < 0)
                    header->resizeSection(section, header->sectionSize(section) + 15);
            // Brings the buttons and the popup in line with the refilled list, also when nothing
            // is selected.
            slotSelectionChanged();
        }
    }
    if (filled)
        m_updating = false;
}

bool ServiceWnd::toForm()
{
    QTreeWidgetItem *after = nullptr;
    for (wndservice::RunningInfo &info : m_services) {
        // A service without a settings row gets no item, which is why addItem can take the first
        // row without a check. Items follow the order of serviceTables, each placed after the one
        // before.
        if (info.table() && !info.table()->rows().empty())
            after = addItem(&info, after);
    }
    return true;
}

ServiceItem *ServiceWnd::addItem(wndservice::RunningInfo *info, QTreeWidgetItem *after)
{
    auto *item = new ServiceItem(m_list, after, info->table()->rows().front().get(), &m_cols, info);
    item->show();
    return item;
}

ServiceItem *ServiceWnd::selectedItem() const
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    // Null for no selection, so every caller has to test the result.
    return selected.isEmpty() ? nullptr : dynamic_cast<ServiceItem *>(selected.first());
}

void ServiceWnd::slotSelectionChanged()
{
    const ServiceItem *item = selectedItem();
    // Without a selection both flags are false and every command goes off. A running service can
    // be stopped or restarted, a stopped one started, and editing needs just a selection.
    const bool running = item && item->isRunning();
    const bool stopped = item && !running;
    m_btnStart->setEnabled(stopped);
    m_btnStop->setEnabled(running);
    m_btnEdit->setEnabled(item != nullptr);
    const auto enable = [this](int id, bool on) {
        // The action can be missing, as the constructor adds the commands only when the list has a
        // popup.
        if (QAction *action = m_list->popupAction(id))
            action->setEnabled(on);
    };
    enable(PopupStart, stopped);
    enable(PopupStop, running);
    enable(PopupRestart, running);
    enable(VListView::PopupEdit, item != nullptr);
}

void ServiceWnd::command(int id)
{
    if (id == VListView::PopupEdit)
        slotEdit();
}

void ServiceWnd::slotStart()
{
    if (ServiceItem *item = selectedItem())
        runService(true, item);
}

void ServiceWnd::slotStop()
{
    if (ServiceItem *item = selectedItem())
        runService(false, item);
}

void ServiceWnd::slotRestart()
{
    if (ServiceItem *item = selectedItem())
        restartService(item);
}

bool ServiceWnd::runService(bool start, ServiceItem *item)
{
    if (!item)
        return false;
    // The tests run from left to right: a stop never asks, a start asks only if the entries of
    // this service changed, and a No or a failed save gives up before the server is called.
    if (start && portChanged(item->getRow()->text("Name")) && !saveServicePorts())
        return false;
    bool refreshed = false;
    return callService(start, item, &refreshed);
}

bool ServiceWnd::restartService(ServiceItem *item)
{
    if (!item)
        return false;
    // The question about unsaved listen entries comes before the stop, so
    // that a No leaves the service running.
    if (portChanged(item->getRow()->text("Name")) && !saveServicePorts())
        return false;
    bool refreshed = false;
    // The start goes ahead only if the server reported the stop as done, the state could be read
    // back, and that state says stopped. Otherwise the restart counts as failed and no start is
    // sent.
    if (!callService(false, item, &refreshed) || !refreshed || item->isRunning())
        return false;
    // isRunning comes last because callService must first have stored the fresh state; an answer
    // of success while the state still reads stopped gives false.
    return callService(true, item, &refreshed) && refreshed && item->isRunning();
}

bool ServiceWnd::callService(bool start, ServiceItem *item, bool *refreshed)
{
    const DBRow *row = item->getRow();
    setAnimationText(start ? tr("Starting service...") : tr("Stopping service..."));
    DBReq request(QStringLiteral("select ")
                  + vpbUtFunctionCall(QLatin1String(start ? "start_service" : "stop_service"),
                                      {row->text("Name")}));
    bool done = false;
    // There are two kinds of failure: a request that fails or returns no row leaves done false
    // with no message from here, while an answer of 0 brings up the warning. The state is
    // refreshed after either, so the list follows the server and not the command that was sent.
    if (synSelect(&request, true) && request.rows() > 0) {
        done = request.readInt(0, 0) != 0;
        if (!done) {
            const QString name = UtDialogs::escape(row->text("FullName"));
            const QString text = start
                ? tr("<nobr>Failed to start the service %1.<br>Another application is probably "
                     "using service's port number.</nobr>").arg(name)
                : tr("Failed to stop the service %1.").arg(name);
            UtDialogs::message(parentOfDialog(), QMessageBox::Warning, caption(), text,
                               QMessageBox::Close, QMessageBox::Close);
        }
    }
    *refreshed = refreshRunning(item);
    return done;
}

bool ServiceWnd::refreshRunning(ServiceItem *item)
{
    wndservice::RunningInfo *info = item->runningInfo();
    // The service's name is also its table, so for SMTP the statement reads "select running FROM
    // service-smtp".
    DBReq request(QStringLiteral("select running FROM ") + info->name());
    // Without an answer the old state stays in place, and the caller learns from the false that it
    // may be out of date.
    if (!synSelect(&request, true) || request.rows() == 0)
        return false;
    info->setRunning(request.readInt(0, 0) != 0);
    item->show();
    // The selection is the same but the state may not be, so a service just started must now offer
    // Stop in place of Start.
    slotSelectionChanged();
    return true;
}

void ServiceWnd::slotEdit()
{
    ServiceItem *item = selectedItem();
    if (!item)
        return;
    wndservice::RunningInfo *info = item->runningInfo();
    // The news services share the one "Nntp" row; without it there is
    // nothing to show.
    DBTable *news = isNewsService(info->name()) && !m_news->rows().empty() ? m_news : nullptr;
    ServiceDlg dialog(this, item->getRow(), m_groups, m_ports, news);
    dialog.initDialog(true);
    // On Cancel neither the item nor the pending changes are touched.
    if (dialog.exec() != QDialog::Accepted)
        return;
    item->show();
    setChanges();
}

void ServiceWnd::setChanges()
{
    // Compares the whole set again, so it has to be called after each edit of its tables; a false
    // result is passed on to changeRefused.
    if (!m_set->diff(m_firstTableId))
        changeRefused();
}

bool ServiceWnd::applyChanges()
{
    m_set->diff(m_firstTableId);
    QList<ServiceItem *> candidates;
    // Collected before anything is sent, while m_savedPorts still holds the old entries. Once it
    // is overwritten below, portChanged finds no difference and the list would stay empty.
    needRestartAfterPortChange(&candidates);
    const bool applied = synApply(m_set, true);
    // Listen entries that went through before a later statement was refused
    // are the server's too: a start must not ask to apply them again, and
    // the running services concerned still listen on their old entries.
    // (After a lost connection they are sent again later, and the next
    // Apply offers the restart.)
    if (applied || (!m_ports->isChanged() && db() && db()->isConnected())) {
        *m_savedPorts = *m_ports;
        // Must follow the copy above: restartService tests portChanged too and would otherwise ask
        // to apply the entries that have just gone through.
        runRestartAfterPortChange(&candidates);
    }
    return applied;
}

void ServiceWnd::resetChanges()
{
    synReset(m_set);
}

bool ServiceWnd::findInServicePorts(const DBTable *table, const QString &service, const QString &address,
                                    const QString &port)
{
    if (!table)
        return false;
    // All three texts must match exactly, so the same address written differently counts as
    // another entry.
    for (const auto &row : table->rows()) {
        if (row->text("Service") == service && row->text("IPAddress") == address && row->text("Port") == port)
            return true;
    }
    return false;
}

bool ServiceWnd::portChanged(const QString &service) const
{
    // Before the first load there is nothing to compare with, so no service counts as changed.
    if (!m_savedPorts)
        return false;
    const auto missingFrom = [&service](const DBTable *rows, const DBTable *other) {
        for (const auto &row : rows->rows()) {
            if (row->text("Service") == service
                && !findInServicePorts(other, service, row->text("IPAddress"), row->text("Port")))
                return true;
        }
        return false;
    };
    // Both directions are needed. An added entry is missing only from the saved rows and a removed
    // one only from the current rows; moving an entry from port 25 to 2525 shows up in both. The
    // order of the rows plays no part.
    return missingFrom(m_ports, m_savedPorts.get()) || missingFrom(m_savedPorts.get(), m_ports);
}

bool ServiceWnd::saveServicePorts()
{
    const QString question = tr("<nobr>You have changed listen IP addresses and ports. These changes must be "
                                "applied before starting of the service.<br>Do you want to apply these "
                                "changes?</nobr>");
    if (UtDialogs::message(parentOfDialog(), QMessageBox::Information, caption(), question,
                           QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        != QMessageBox::Yes)
        return false;
    const bool saved = synSave(m_ports, true);
    // The controller keeps the other pending edits and drops what was saved.
    setChanges();
    // After a failed save the old copy stays, so portChanged still reports the difference and the
    // next start asks again.
    if (saved)
        *m_savedPorts = *m_ports;
    return saved;
}

void ServiceWnd::needRestartAfterPortChange(QList<ServiceItem *> *list) const
{
    for (int i = 0; i < m_list->topLevelItemCount(); ++i) {
        auto *item = dynamic_cast<ServiceItem *>(m_list->topLevelItem(i));
        // Stopped services are left out, as the dialog that receives this list offers restarts of
        // running ones.
        if (item && item->isRunning() && portChanged(item->getRow()->text("Name")))
            list->append(item);
    }
}

void ServiceWnd::runRestartAfterPortChange(QList<ServiceItem *> *list)
{
    if (list->isEmpty())
        return;
    // The result of exec is not needed: the dialog restarts the services itself through
    // restartService before it is closed.
    ServiceRestartDlg dialog(this, list);
    dialog.initDialog(true);
    dialog.exec();
}
