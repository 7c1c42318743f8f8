/*
 * Collects SQL statements per control id, sends them as one batch and works out afterwards how far
 * an id got. Filing puts them into m_content; setTrans flattens that into the batch of m_trans and
 * notes in m_transIds which id each position came from; synApply sends it and records how many
 * went through. sentCount, settledCount and acceptSettled answer from these records until the next
 * setTrans. The undo commands are a separate list that borrows the same batch object, so loading
 * one kind replaces the other.
 */
#include "DBCtrl.h"

#include "DBConn.h"
#include "DBRights.h"
#include "DBStatementMasker.h"
#include "DBTable.h"
#include "DBTransReq.h"
#include "UtDebugObject.h"

#include <algorithm>

DBCtrl::DBCtrl(DBConn *conn)
    : DBSafeSignal(nullptr, "DBCtrl"),
      DBTransObjectCtrl(conn),
      m_trans(new DBTransReq(conn, true, DBTransReq::ctrlName))
{
}

DBCtrl::~DBCtrl()
{
    delete m_trans;
}

bool DBCtrl::add(int id, const QStringList &statements, bool several)
{
    // Without a connection there are no rights to ask for, so filing is refused just as for a
    // read-only login.
    if (!m_conn || (m_conn->rights() & DBRights::Write) == 0)
        return false;
    m_several.insert(id, several);
    setStatements(id, statements);
    return true;
}

void DBCtrl::setTrans(bool undo)
{
    // An undo batch leaves m_transIds empty, so after one the counts are 0 for every id.
    m_trans->clear();
    m_transIds.clear();
    m_transSent = 0;
    m_transHeldBack = false;
    if (undo) {
        m_trans->setObjectName(QString::fromLatin1(DBTransReq::ctrlUndoName));
        m_trans->content() = m_undoCommands;
        return;
    }
    m_trans->setObjectName(QString::fromLatin1(DBTransReq::ctrlName));
    QStringList &content = m_trans->content();
    content.reserve(static_cast<qsizetype>(m_content.size()));
    // Filling both lists in one loop keeps them parallel: A, B filed under 2 and C under 1 give
    // the content C, A, B and the ids 1, 2, 2.
    for (const auto &entry : m_content) {
        content.append(entry.second);
        m_transIds.append(entry.first);
    }
}

bool DBCtrl::synApply(bool undo)
{
    reset();
    setTrans(undo);
    const bool ok = m_trans->synExec();
    // With ids 1, 2, 2 and a failure after two statements, sentCount gives 1 for id 1 and 1 for id
    // 2.
    m_transSent = ok ? static_cast<int>(m_transIds.size()) : m_trans->executed();
    m_transHeldBack = !ok && !undo && m_trans->isUndo() && m_trans->isSysError();
    if (!ok) {
        copyError(*m_trans);
        return false;
    }
    // Only the list that was sent is emptied. Neither call touches m_transIds or m_transSent, so
    // the counts can still be asked for after a success.
    if (undo)
        clearUndoCommands();
    else
        clear();
    return true;
}

int DBCtrl::sentCount(int id) const
{
    int n = 0;
    // The second bound matters after a failed undo batch, where m_transSent may be above 0 while
    // m_transIds is empty.
    for (int i = 0; i < m_transSent && i < m_transIds.size(); ++i) {
        if (m_transIds.at(i) == id)
            ++n;
    }
    return n;
}

int DBCtrl::settledCount(int id) const
{
    if (!m_transHeldBack)
        return sentCount(id);
    return int(std::count(m_transIds.begin(), m_transIds.end(), id));
}

void DBCtrl::acceptSettled(DBTable *table, int id) const
{
    // An empty list must stop here: below, 0 >= 0 would hold and apply() would run for a table
    // that filed nothing.
    if (!table || table->statements().isEmpty())
        return;
    const int settled = settledCount(id);
    if (settled >= table->statements().size())
        table->apply();
    else if (settled > 0)
        table->acceptStatements(settled);
}

void DBCtrl::setStatements(int id, const QStringList &statements)
{
    // Compared only after the erase and the inserts, so replacing the statements of the sole id
    // does not signal a passing emptiness.
    const bool wasEmpty = m_content.empty();
    m_content.erase(id);
    for (const QString &s : statements)
        m_content.emplace(id, s);
    if (wasEmpty != m_content.empty())
        emit signalEmpty(m_content.empty());
}

QStringList DBCtrl::statements() const
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(m_content.size()));
    for (const auto &entry : m_content)
        out.append(entry.second);
    return out;
}

QStringList DBCtrl::statements(int id) const
{
    QStringList out;
    const auto range = m_content.equal_range(id);
    for (auto it = range.first; it != range.second; ++it)
        out.append(it->second);
    return out;
}

void DBCtrl::clear()
{
    // Must be read before the base class drops the statements; clearing an empty controller emits
    // nothing.
    const bool had = !m_content.empty();
    DBTransObjectCtrl::clear();
    if (had)
        emit signalEmpty(true);
}

void DBCtrl::removeSent(unsigned int count)
{
    if (count == 0 || m_content.empty())
        return;
    // The front entry is the next in sending order: with C under 1 and A, B under 2, a count of 2
    // leaves B. A count beyond the size just empties the map.
    for (unsigned int i = 0; i < count && !m_content.empty(); ++i)
        m_content.erase(m_content.begin());
    if (m_content.empty())
        emit signalEmpty(true);
}

void DBCtrl::list(const QStringList &statements, int type) const
{
    // "{1} statement", ...: put together in one pass, a list may be long,
    // and not at all where no device would show it.
    if (!UtDebugObject::s_instance->isHeard())
        return;
    for (qsizetype i = 0; i < statements.size(); ++i)
        UtDebugObject::s_instance->debug(UtDebugObject::LevelRoutine,
                                         static_cast<UtDebugObject::MessageType>(type),
                                         u'{' + QString::number(i + 1) + QLatin1String("} ")
                                             + DBStatementMasker::mask(statements.at(i)));
}

void DBCtrl::showSQL() const
{
    // list() makes the same test, but only after its argument is built; testing here spares
    // copying all pending statements.
    if (!UtDebugObject::s_instance->isHeard())
        return;
    list(statements(), static_cast<int>(UtDebugObject::MessageType::predatabase));
}

void DBCtrl::showUndoSQL() const
{
    list(m_undoCommands, static_cast<int>(UtDebugObject::MessageType::undodatabase));
}

void DBCtrl::clearUndoCommands()
{
    m_undoCommands.clear();
    // The index points into the list just emptied, so it has to go too.
    m_uncertainUndo = -1;
}

void DBCtrl::clearUndoCommands(unsigned int count)
{
    const qsizetype n = qMin<qsizetype>(count, m_undoCommands.size());
    m_undoCommands.remove(0, n);
    // The index moves with its command: at 3, dropping 2 commands makes it 1, while dropping 4
    // removes the command itself and gives -1.
    if (m_uncertainUndo >= 0)
        m_uncertainUndo = m_uncertainUndo < n ? -1 : static_cast<int>(m_uncertainUndo - n);
}

void DBCtrl::addUndoCommands(unsigned int from)
{
    addUndoCommands(from, statements());
}

void DBCtrl::addUndoCommands(unsigned int from, const QStringList &statements)
{
    // A start at or beyond the end adds nothing; appending leaves an uncertain index valid.
    for (qsizetype i = from; i < statements.size(); ++i)
        m_undoCommands.append(statements.at(i));
}

void DBCtrl::setUncertainUndo(int index)
{
    // Checked against the present list, so the commands have to be added before their index is
    // set.
    m_uncertainUndo = index >= 0 && index < m_undoCommands.size() ? index : -1;
}
