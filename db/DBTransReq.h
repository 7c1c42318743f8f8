#pragma once

#include "DBSafeSignal.h"
#include "DBTransObject.h"

class DBReq;

// A named, ordered list of statements executed one after another on the
// calling thread until the first failure. Not atomic on the server. The
// name tells the role, and the failure handling depends on it:
//   "DBTable::synSave"  a table model's own save
//   "DBCtrl::trans"     the change controller's pending statements
//   "DBCtrl::transUndo" the change controller re-sending its undo commands
class DBTransReq : public DBSafeSignal, public DBTransObjectReq
{
    Q_OBJECT

public:
    static constexpr const char *tableSaveName = "DBTable::synSave";
    static constexpr const char *ctrlName = "DBCtrl::trans";
    static constexpr const char *ctrlUndoName = "DBCtrl::transUndo";

    DBTransReq(DBConn *conn, bool undo, const char *name, QObject *parent = nullptr);
    // Copies the undo flag, the statements and the position; the copy takes
    // the source's name, an assignment keeps its own.
    DBTransReq(const DBTransReq &other);
    DBTransReq &operator=(const DBTransReq &other);

    bool isUndo() const { return m_undo; }
    void setUndo(bool undo) { m_undo = undo; }
    // Statements that went through in the last synExec.
    int executed() const { return m_executed; }

    // Runs the statements in order; true when all ran.
    bool synExec();

signals:
    // After each successful statement; clearing *goOn stops the batch.
    void signalSynExecuted(DBReq *request, bool *goOn);

protected:
    // The failure handling of synExec (on the calling thread).
    virtual void synExecError(DBReq *request);

private:
    bool m_undo;
    int m_executed = 0;
};
