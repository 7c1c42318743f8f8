/*
 * Runs a list of statements one by one over the connection and stops at the first failure, or when
 * a receiver of signalSynExecuted clears goOn. m_position is the statement being run and
 * m_executed the number that went through. synExecError uses both, together with the object's
 * name, to decide what the change controller drops and what it turns into undo commands.
 */
#include "DBTransReq.h"

#include "DBConn.h"
#include "DBCtrl.h"
#include "DBReq.h"
#include "UtDebugObject.h"

DBTransReq::DBTransReq(DBConn *conn, bool undo, const char *name, QObject *parent)
    : DBSafeSignal(parent, name), DBTransObjectReq(conn), m_undo(undo)
{
}

// The copy has no parent and starts with no executed statements, whatever the source has run.
DBTransReq::DBTransReq(const DBTransReq &other)
    : DBSafeSignal(nullptr, nullptr), DBTransObjectReq(other.m_conn), m_undo(other.m_undo)
{
    setObjectName(other.objectName());
    m_content = other.m_content;
    m_position = other.m_position;
}

DBTransReq &DBTransReq::operator=(const DBTransReq &other)
{
    if (this != &other) {
        m_undo = other.m_undo;
        m_content = other.m_content;
        m_position = other.m_position;
    }
    return *this;
}

bool DBTransReq::synExec()
{
    bool goOn = true;
    reset();
    m_executed = 0;
    m_position = 0;
    DBCtrl *ctrl = m_conn ? m_conn->ctrl() : nullptr;
    const bool resend = objectName() == QLatin1StringView(ctrlUndoName);
    // The loop works on its own list, since a slot on signalSynExecuted can reach content() and
    // change m_content.
    const QStringList statements = m_content;
    for (int i = 0; i < statements.size(); ++i) {
        m_position = i;
        DBReq request(statements.at(i), false);
        bool ok = m_conn && m_conn->synExec(&request);
        if (!m_conn)
            request.setError(TinyDBErrNetwork, DBConn::getErrDesc(TinyDBErrNetwork, 0, false));
        // Only the uncertain index gets this treatment; a duplicate key at any other index is a
        // real failure.
        if (!ok && resend && ctrl && request.errorCode() == TinyDBErrDuplicateKey
            && ctrl->uncertainUndo() == i) {
            // Its reply was lost with the connection, but it had run.
            UtDebugObject::s_instance->trace(UtDebugObject::MessageType::undodatabase,
                                             "{%d} was already done before the connection was lost",
                                             i + 1);
            ok = true;
        }
        if (ok) {
            // Counted before the signal: if a receiver stops the batch at index 2, m_executed is
            // already 3 and that statement is treated as done.
            m_executed = i + 1;
            emit signalSynExecuted(&request, &goOn);
        } else {
            goOn = false;
        }
        if (!goOn) {
            copyError(request);
            synExecError(&request);
            return false;
        }
    }
    return true;
}

void DBTransReq::synExecError(DBReq *request)
{
    DBCtrl *ctrl = m_conn ? m_conn->ctrl() : nullptr;
    if (!ctrl)
        return;
    const QString name = objectName();
    if (name == QLatin1StringView(ctrlUndoName)) {
        // Those that went through are done; the failed one leads now.
        ctrl->clearUndoCommands(static_cast<unsigned int>(m_executed));
        if (request->isSysError())
            ctrl->setUncertainUndo(0);
        ctrl->showUndoSQL();
        return;
    }
    if (!request->isSysError()) {
        // Refused, or stopped by a receiver: the statements that went through
        // are on the server, sending them again would duplicate them.
        if (name == QLatin1StringView(ctrlName))
            ctrl->removeSent(static_cast<unsigned int>(m_executed));
        return;
    }
    if (!m_undo)
        return;
    // The connection was lost: the failed statement (which may have run) and
    // the unsent ones become undo commands.
    ctrl->clearUndoCommands();
    // Read before clear() below empties the controller. With 2 pending statements and a table save
    // of 4 that failed at index 1, the save's statements 1 to 3 follow the 2 pending ones, so the
    // uncertain index is 2.
    const int pending = static_cast<int>(ctrl->statements().size());
    if (name == QLatin1StringView(tableSaveName)) {
        ctrl->addUndoCommands(0);
        ctrl->addUndoCommands(static_cast<unsigned int>(m_position), m_content);
        ctrl->setUncertainUndo(pending);
    } else {
        ctrl->addUndoCommands(static_cast<unsigned int>(m_position));
        ctrl->setUncertainUndo(0);
    }
    ctrl->clear();
    ctrl->showUndoSQL();
}
