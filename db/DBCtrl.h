#pragma once

#include "DBSafeSignal.h"
#include "DBTransObject.h"

#include <QHash>
#include <QList>
#include <QStringList>

class DBTable;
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
    // them); emits signalEmpty when the emptiness changes. Refused, silently
    // and with false, when the login lacks the write right. `several` is
    // kept per id and changes nothing.
    bool add(int id, const QStringList &statements, bool several = false);
    bool several(int id) const { return m_several.value(id, false); }
    // The same without the rights check.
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

    // Loads the batch: the pending statements in sending order ("DBCtrl::trans")
    // or the undo commands ("DBCtrl::transUndo").
    void setTrans(bool undo);
    // Sends the pending statements (or the undo commands) synchronously;
    // true on success. A failure keeps the batch's error here.
    bool synApply(bool undo = false);
    // How many statements of the id went through in the last apply of the
    // pending statements (all of them after a success).
    int sentCount(int id) const;
    // Whether the last apply of the pending statements was cut off by a lost
    // connection, the statements it had not done becoming undo commands.
    bool heldBack() const { return m_transHeldBack; }
    // How many statements of the id left the pending statements in the last
    // apply: those that went through, and after a lost connection also those
    // the undo commands took over (they are sent again from there).
    int settledCount(int id) const;
    // Makes the table take the settled share of the statements it filed under
    // the id (all of them: its rows as applied; some: acceptStatements), so
    // that its next diff files only what is still to be done.
    void acceptSettled(DBTable *table, int id) const;

signals:
    void signalEmpty(bool empty);

private:
    void list(const QStringList &statements, int type) const;

    DBTransReq *m_trans;
    QHash<int, bool> m_several;
    QList<int> m_transIds; // control id of each statement of the last batch
    int m_transSent = 0;   // statements of it that went through
    bool m_transHeldBack = false;
    QStringList m_undoCommands;
    int m_uncertainUndo = -1;
};
