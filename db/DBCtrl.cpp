#include "DBCtrl.h"

#include "DBStatementMasker.h"
#include "DBTransReq.h"
#include "UtDebugObject.h"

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

void DBCtrl::setStatements(int id, const QStringList &statements)
{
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
    const bool had = !m_content.empty();
    DBTransObjectCtrl::clear();
    if (had)
        emit signalEmpty(true);
}

void DBCtrl::removeSent(unsigned int count)
{
    if (count == 0 || m_content.empty())
        return;
    for (unsigned int i = 0; i < count && !m_content.empty(); ++i)
        m_content.erase(m_content.begin());
    if (m_content.empty())
        emit signalEmpty(true);
}

void DBCtrl::list(const QStringList &statements, int type) const
{
    for (qsizetype i = 0; i < statements.size(); ++i)
        UtDebugObject::s_instance->debug(UtDebugObject::LevelRoutine,
                                         static_cast<UtDebugObject::MessageType>(type),
                                         QStringLiteral("{%1} %2").arg(i + 1).arg(
                                             DBStatementMasker::mask(statements.at(i))));
}

void DBCtrl::showSQL() const
{
    list(statements(), static_cast<int>(UtDebugObject::MessageType::predatabase));
}

void DBCtrl::showUndoSQL() const
{
    list(m_undoCommands, static_cast<int>(UtDebugObject::MessageType::undodatabase));
}

void DBCtrl::clearUndoCommands()
{
    m_undoCommands.clear();
    m_uncertainUndo = -1;
}

void DBCtrl::clearUndoCommands(unsigned int count)
{
    const qsizetype n = qMin<qsizetype>(count, m_undoCommands.size());
    m_undoCommands.remove(0, n);
    if (m_uncertainUndo >= 0)
        m_uncertainUndo = m_uncertainUndo < n ? -1 : static_cast<int>(m_uncertainUndo - n);
}

void DBCtrl::addUndoCommands(unsigned int from)
{
    addUndoCommands(from, statements());
}

void DBCtrl::addUndoCommands(unsigned int from, const QStringList &statements)
{
    for (qsizetype i = from; i < statements.size(); ++i)
        m_undoCommands.append(statements.at(i));
}

void DBCtrl::setUncertainUndo(int index)
{
    m_uncertainUndo = index >= 0 && index < m_undoCommands.size() ? index : -1;
}
