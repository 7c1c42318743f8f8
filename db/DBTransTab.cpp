/*
 * Loads a set of tables one after another and saves their changes together. asynSelect starts a
 * chain: selectNext starts one table's select, slotSelectIsFinished goes on to the next or stops
 * at the first error, and finishSelect reports the outcome. To save, diff must first file the
 * statements with the change controller; synApply then sends them, and the tables accept either
 * everything or the settled share. Read-only entries take no part in saving.
 */
#include "DBTransTab.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"

using dbtranstab::DBListData;

DBTransTab::DBTransTab(DBConn *conn, QObject *parent)
    : DBSafeSignal(parent, nullptr), DBTransObjectTab(conn)
{
}

DBTransTab::~DBTransTab()
{
    // m_content lives in the base class, so without the explicit clear its entries would be
    // destroyed only after this class's own members.
    cancelSelects();
    m_content.clear(); // while the owner's flag can still be read
}

void DBTransTab::cancelSelects()
{
    // In set order: a completion that is running may still queue the next
    // table's select, which the next call then drops.
    if (!m_conn)
        return;
    m_conn->cancelRequests(this);
    for (const auto &entry : m_content)
        m_conn->cancelRequests(entry->m_table);
}

void DBTransTab::addTable(DBTable *table, bool readOnly, bool notOwned)
{
    m_content.push_back(std::make_unique<DBListData>(table, readOnly, notOwned, this));
}

void DBTransTab::clear()
{
    // Queued selects are cancelled before the tables they work on may be deleted.
    cancelSelects();
    m_selecting = nullptr;
    DBTransObjectTab::clear();
}

void DBTransTab::asynSelect(QObject *readyReceiver, const char *readySlot,
                            QObject *errorReceiver, const char *errorSlot)
{
    if (readyReceiver && readySlot) {
        // Disconnecting first keeps one connection per receiver and slot, so a repeated load does
        // not call the slot twice.
        disconnect(this, SIGNAL(signalSelectIsReady()), readyReceiver, readySlot);
        connect(this, SIGNAL(signalSelectIsReady()), readyReceiver, readySlot);
    }
    if (errorReceiver && errorSlot) {
        disconnect(this, SIGNAL(signalSelectIsError(QString)), errorReceiver, errorSlot);
        connect(this, SIGNAL(signalSelectIsError(QString)), errorReceiver, errorSlot);
    }
    asynSelect();
}

void DBTransTab::asynSelect()
{
    // The qualified call clears the error only; this class's reset() would also reset the tables
    // and clear the controller.
    DBObject::reset();
    m_position = 0;
    selectNext();
}

void DBTransTab::selectNext()
{
    if (m_position >= count()) {
        finishSelect();
        return;
    }
    DBTable *next = table(m_position);
    // The position and the awaited table are set before the select starts, because its completion
    // runs on the worker and may come before asynSelect returns.
    ++m_position;
    m_selecting = next;
    next->asynSelect(this, SLOT(slotSelectIsFinished(DBTable*)));
}

void DBTransTab::slotSelectIsFinished(DBTable *table)
{
    // Only the select this sequence started goes on with it.
    if (!table || table != m_selecting)
        return;
    m_selecting = nullptr;
    if (table->errorCode() == 0) {
        selectNext();
        return;
    }
    DBObject::setError(table->errorCode(), table->errorText());
    finishSelect();
}

void DBTransTab::finishSelect()
{
    m_selecting = nullptr;
    if (errorCode() != 0)
        postSignalSelectIsError(errorText());
    else
        postSignalSelectIsReady();
    emit signalSelectIsFinished(this);
}

void DBTransTab::emitSignalSelectIsReady()
{
    emit signalSelectIsReady();
}

void DBTransTab::emitSignalSelectIsError(const QString &text)
{
    emit signalSelectIsError(text);
}

bool DBTransTab::synApply()
{
    DBObject::reset();
    DBCtrl *ctrl = m_conn ? m_conn->ctrl() : nullptr;
    if (!ctrl)
        return false;
    if (ctrl->synApply(false)) {
        apply();
        return true;
    }
    DBObject::setError(ctrl->errorCode(), ctrl->errorText());
    acceptSettled();
    return false;
}

void DBTransTab::acceptSettled()
{
    DBCtrl *ctrl = m_conn ? m_conn->ctrl() : nullptr;
    if (!ctrl)
        return;
    for (const auto &entry : m_content) {
        // m_lastId is the id under which diff last filed this table.
        if (!entry->m_readOnly && entry->m_lastId >= 0)
            ctrl->acceptSettled(entry->m_table, entry->m_lastId);
    }
}

void DBTransTab::apply()
{
    for (const auto &entry : m_content) {
        if (!entry->m_readOnly)
            entry->m_table->apply();
    }
}

void DBTransTab::reset()
{
    if (DBCtrl *ctrl = m_conn ? m_conn->ctrl() : nullptr)
        ctrl->clear();
    for (const auto &entry : m_content) {
        if (!entry->m_readOnly)
            entry->m_table->reset();
    }
}

bool DBTransTab::isChanged() const
{
    for (const auto &entry : m_content) {
        if (entry->m_table->isChanged())
            return true;
    }
    return false;
}

bool DBTransTab::diff(int firstId)
{
    DBCtrl *ctrl = m_conn ? m_conn->ctrl() : nullptr;
    bool accepted = true;
    for (int p = 0; p < count(); ++p) {
        DBListData *e = entry(p);
        if (e->m_readOnly)
            continue;
        const QStringList &statements = e->m_table->diff();
        // p counts read-only entries too: with firstId 100 and the second of three tables
        // read-only, the others get 100 and 102, unless a table has its own id.
        const int id = e->m_table->ctrlId() != -1 ? e->m_table->ctrlId() : firstId + p;
        e->m_lastId = id;
        // Refusing an empty list loses nothing, so it does not count. The loop goes on after a
        // refusal to file the remaining tables.
        if (ctrl && !ctrl->add(id, statements, false) && !statements.isEmpty())
            accepted = false;
    }
    if (ctrl)
        ctrl->showSQL();
    return accepted;
}
