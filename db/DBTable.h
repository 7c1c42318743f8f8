#pragma once

#include "DBConnObject.h"
#include "DBKols.h"
#include "DBRow.h"
#include "DBSafeSignal.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

struct DBCOL;
class DBConn;
class DBReq;
class DBTransReq;
class DBUserInfo;

// An owning list of rows, in order.
using DBRowList = std::vector<std::unique_ptr<DBRow>>;

// The client-side model of one server table, or of the result of a server
// function or statement. It keeps three row lists: the current rows (what a
// window shows and edits), the loaded baseline (as last loaded or saved)
// and the working baseline (as of the last statement computation). Copies
// of one row share its row id across the lists.
//
// An asynchronous select completes on the connection's worker thread:
// slotSelectIsFinished and loadData run there and signalSelectIsFinished is
// emitted there (connect it with Qt::DirectConnection). Only the ready and
// error notifications reach the GUI thread, as posted events. While a select
// is pending no other thread may touch the rows or the column set.
//
// The loaded mark and the error state may be read by any thread at any time,
// also while a select is pending: the worker publishes the mark with release
// after the rows are in place (isLoaded() reads it with acquire, so a thread
// that sees it set sees the rows), and the error code and text are kept
// under a lock. Waiting for the select's signal remains the way to learn
// that it ended; a set mark only says that the rows are complete.
class DBTable : public DBSafeSignal, public DBConnObject
{
    Q_OBJECT

public:
    // keepRowsOnLoad: a load appends the result's rows to the three lists
    // instead of replacing them.
    DBTable(DBConn *conn, const QString &name, const DBCOL *cols = nullptr,
            bool incremental = false, bool ignoreCase = true, const char *where = nullptr,
            const char *controls = nullptr, bool directory = false, bool keepRowsOnLoad = false);
    // Equal to the source: name, flags, condition, controls, error, loaded
    // mark, control id, a copy of the column set, a copy of the save batch
    // and deep copies of the three row lists (same row ids). The user data is
    // not copied: a copy has none, an assignment keeps the target's.
    DBTable(const DBTable &other);
    DBTable &operator=(const DBTable &other);
    ~DBTable() override;

    // ---- Select and load ----
    QString sql();
    bool synSelect();
    void asynSelect();
    // Connects signalSelectIsFinished(DBTable*) to the slot (directly: it
    // runs on the worker), then selects.
    void asynSelect(QObject *receiver, const char *slot);
    // Connects the ready and the error notification (GUI thread), then selects.
    void asynSelect(QObject *readyReceiver, const char *readySlot, QObject *errorReceiver,
                    const char *errorSlot);
    virtual void loadData(DBReq *request);
    void readKols(const DBCOL *cols);
    void readKols(const DBKols *kols);
    void readKols(DBReq *request);
    void verifyKols(DBReq *request);

    // ---- Rows ----
    DBRow *append();
    bool remove(DBRow *row);
    // Removes these current rows (deleting them) in one pass; rows not
    // there are ignored. The number removed.
    int remove(const std::vector<DBRow *> &rows);
    // Grows whenever current row objects may be deleted or replaced: a
    // select begins or loads, rows are removed, reset, cleared or assigned.
    // Holders of row pointers across the event loop compare it.
    quint64 rowsGeneration() const { return m_rowsGeneration.load(std::memory_order_acquire); }
    void clearAll();
    DBRow *findRow(const QString &column, const QString &value) const;
    static bool isEqualValue(const QString &a, const QString &b, bool ignoreCase = false);
    // isEqualValue (case-sensitive) of the two rows' texts in the column.
    static bool sameText(const DBRow *a, const DBRow *b, int index);
    // True when no other current row has the row's key. A table without key
    // columns always passes. `clash` receives the index of the clashing
    // current row, or -1.
    bool checkPrimaryKey(DBRow *row, int *clash = nullptr) const;
    void resetErr();

    // ---- Changes into statements ----
    bool isChanged() const;
    QStringList &diff();
    void apply();
    void reset();
    bool synSave();
    // The row id behind each statement of statements(), in order.
    const QList<int> &statementRows() const { return m_statementRows; }
    // Accepts the first `count` statements of statements() as done on the
    // server: every row whose statements are all among them goes into both
    // baselines (a removed row leaves them); those statements are dropped.
    void acceptStatements(int count);

    void appendWhere(QString &statement, DBRow *row) const;
    int findOrigIndex(int rowId);
    int findTempIndex(int rowId);

    // ---- Access ----
    const QString &name() const { return m_name; }
    DBKols *kols() const { return m_kols.get(); }
    const std::shared_ptr<DBKols> &kolsShared() const { return m_kols; }
    const DBRowList &rows() const { return m_rows; }
    const DBRowList &origRows() const { return m_origRows; }
    const DBRowList &tempRows() const { return m_tempRows; }
    bool isLoaded() const { return m_loaded.load(std::memory_order_acquire); }
    bool isIncremental() const { return m_incremental; }
    bool isIgnoreCase() const { return m_ignoreCase; }
    bool isDirectory() const { return m_directory; }
    bool keepsRowsOnLoad() const { return m_keepRowsOnLoad; }
    // A table read to be shown alone (figures the server reports) keeps
    // no baselines: a load fills its current rows only, it is never
    // changed, gives no statements, and apply() and reset() leave its rows
    // as they are. Set before its first load.
    void setShownOnly(bool on) { m_shownOnly = on; }
    bool isShownOnly() const { return m_shownOnly; }
    const QString &where() const { return m_where; }
    const QString &controls() const { return m_controls; }
    const QStringList &statements() const { return m_statements; }
    int ctrlId() const { return m_ctrlId; }
    void setCtrlId(int id) { m_ctrlId = id; }
    DBUserInfo *userInfo() const { return m_userInfo.get(); }
    // Takes the data over (deleting the previous one).
    void setUserInfo(DBUserInfo *info);
    DBTransReq *saveReq() const { return m_saveReq.get(); }

    // The error state is written by the worker during a select: read and
    // written under a lock.
    int errorCode() const override;
    QString errorText() const override;
    void setError(int code, const QString &text) override;

    void emitSignalSelectIsReady() override;
    void emitSignalSelectIsError(const QString &text) override;
    void emitSignalSaveIsReady() override;
    void emitSignalSaveIsError(const QString &text) override;

signals:
    void signalSelectIsFinished(DBTable *table);
    void signalSelectIsReady();
    void signalSelectIsError(const QString &text);
    void signalSaveIsReady();
    void signalSaveIsError(const QString &text);

public slots:
    virtual void slotSelectIsFinished(DBReq *request);

public:
    // ---- Hooks ----
    virtual QString tableSelect() { return m_name; }
    virtual QString tableInsert() { return m_name; }
    virtual QString tableUpdate() { return m_name; }
    virtual QString tableDelete() { return m_name; }
    virtual QStringList makeInsert(DBRow *row);
    virtual QString makeInsertValue(DBRow *row, int index, DBKol *kol);
    virtual QStringList makeUpdate(DBRow *oldRow, DBRow *row);
    virtual QString makeUpdateValue(DBRow *oldRow, DBRow *row, int index, DBKol *kol);
    virtual QStringList makeRemove(DBRow *row);
    // A row changed by several statements of which the first `ran` went
    // through before the server refused one: `base`, the row as loaded,
    // takes over from `row` what those statements carried, so that the
    // next diff sends only the rest. Tables whose rows change by one
    // statement keep nothing (the row's statements are sent again whole).
    virtual void takeRanStatements(DBRow *base, const DBRow *row, int ran);

protected:
    friend class DBRow;
    // A current row was written or handed a value out.
    void rowWritten(const DBRow *row, bool handedOut);
    // The current rows report their writes to this table.
    void adoptRows();
    // The three lists hold equal rows (after a load, apply or reset):
    // nothing differs, nothing was written.
    void startTracking();
    // The statement computation over the rows written, appended and removed
    // since the last one, for a table whose lists keep ascending row ids.
    void diffChanged();
    // Whether the current row's loaded-baseline statements are not empty
    // (`orig` its loaded row or null, `step` its statements against the
    // working baseline).
    bool differsFromLoaded(DBRow *orig, DBRow *row, const QStringList &step);

    bool hasKey() const { return m_kols && m_kols->hasKey(); }
    // " where A='1' and B='x'" over every non-password column of the row
    // whose text is not empty; false when there is none.
    bool appendRowCondition(QString &statement, DBRow *row) const;
    void copyRows(const DBTable &other);
    static void copyList(DBRowList &to, const DBRowList &from);

    // The key digests no longer describe the current rows.
    void dropKeyDigests() const;
    // Builds the key digests afresh, or brings those of the rows written
    // since up to date.
    void refreshKeyDigests(const QList<int> &keys) const;
    // The digest slot of a current row: 0 ("compare in full") for a row
    // that handed a value out or does not report to this table.
    quint32 keyDigestSlot(const DBRow *row, const QList<int> &keys) const;
    void rebuildIndex(const DBRowList &list, QHash<int, int> &index) const;

    std::unique_ptr<DBUserInfo> m_userInfo;
    DBRowList m_rows;
    DBRowList m_tempRows;
    DBRowList m_origRows;
    QString m_name;
    bool m_incremental;
    bool m_ignoreCase;
    QString m_where;
    QString m_controls;
    bool m_directory;
    bool m_keepRowsOnLoad;
    bool m_shownOnly = false;
    std::shared_ptr<DBKols> m_kols;
    std::atomic<bool> m_loaded{false};
    mutable std::mutex m_errorMutex;
    QStringList m_statements;
    QList<int> m_statementRows;
    int m_ctrlId = -1;
    std::unique_ptr<DBTransReq> m_saveReq;

    // Row id -> position in the baselines, valid during a diff.
    QHash<int, int> m_origIndex;
    QHash<int, int> m_tempIndex;
    bool m_indexValid = false;
    std::atomic<quint64> m_rowsGeneration{0};
    // After a partial acceptance: the next diff starts its list afresh.
    bool m_restartIncremental = false;

    // What changed since the last statement computation, so that the next
    // one looks at those rows alone. Valid while m_tracked: the three lists
    // keep ascending row ids (rows loaded and appended in order) and the
    // sets below describe them; otherwise a computation walks every row.
    bool m_tracked = false;
    std::vector<int> m_writtenIds;  // current rows written or appended since
    std::vector<int> m_removedIds;  // current rows removed since
    std::set<int> m_handedOutIds;   // current rows that handed a value out: looked at every time
    std::set<int> m_differing;      // current rows whose loaded-baseline statements are not empty
    std::set<int> m_origGone;       // loaded-baseline rows no longer among the current rows

    // For the key check: one digest of the key columns' values per current
    // row, in the rows' order, so that the check reads this array instead
    // of every row. Equal keys always have equal digests; a row whose digest
    // equals the candidate's (or whose slot is 0) is compared in full.
    // Built at the first check, kept in step with appends, dropped by every
    // other change of the row list; rows written since are listed
    // (DBRow::m_keyDigestListed) and looked at again at the next check.
    mutable std::vector<quint32> m_keyDigests;
    mutable std::vector<const DBRow *> m_keyDigestsWritten;
    mutable QList<int> m_keyDigestKeys;
    mutable bool m_keyDigestsValid = false;
    mutable bool m_keyDigestsFolded = false;
    // The current rows' ids ascend: a listed row is found by its id.
    mutable bool m_keyDigestsById = false;
};
