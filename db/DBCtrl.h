#pragma once

#include "DBSafeSignal.h"
#include "DBTransObject.h"

#include <QStringList>

class DBTransReq;

// The connection's change controller: statements the windows filed under
// their control ids until they are applied or reset, and the undo commands
// kept after a lost connection for re-sending. GUI thread only.
//
// Sending order: ascending control id, each id's statements in filing order.
class DBCtrl : public DBSafeSignal, public DBTransObjectCtrl
{
    Q_OBJECT

public:
    explicit DBCtrl(DBConn *conn);
    ~DBCtrl() override;

    // Replaces the statements filed under the id (an empty list removes
    // them); emits signalEmpty when the emptiness changes. No rights check.
    void setStatements(int id, const QStringList &statements);
    // Pending statements in sending order, or those of one id.
    QStringList statements() const;
    QStringList statements(int id) const;
    bool isEmpty() const { return m_content.empty(); }

    // Drops every pending statement and resets the error; signalEmpty(true)
    // when something was pending.
    void clear();
    // Drops the first `count` pending statements in sending order (they
    // went through a batch that stopped early).
    void removeSent(unsigned int count);

    // The pending statements, and the undo commands, in the debug log
    // ("{n} statement", passwords masked).
    void showSQL() const;
    void showUndoSQL() const;

    const QStringList &undoCommands() const { return m_undoCommands; }
    void clearUndoCommands();
    void clearUndoCommands(unsigned int count);
    void addUndoCommands(unsigned int from);
    void addUndoCommands(unsigned int from, const QStringList &statements);
    // Index of the undo command whose reply was lost with the connection
    // (it may have run), or -1. Its re-send answered with "duplicate key"
    // counts as done.
    int uncertainUndo() const { return m_uncertainUndo; }
    void setUncertainUndo(int index);

    DBTransReq *trans() const { return m_trans; }

signals:
    void signalEmpty(bool empty);

private:
    void list(const QStringList &statements, int type) const;

    DBTransReq *m_trans;
    QStringList m_undoCommands;
    int m_uncertainUndo = -1;
};
