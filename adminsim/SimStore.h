#pragma once

#include "SimTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMutex>
#include <QRecursiveMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

// adminsim's tables in one SQLite database. Every SQL text this class
// prepares is built from catalogue names (quoted) and fixed words; every
// value is a bound parameter. One connection, used under a mutex, serves
// all sessions.
class SimStore
{
public:
    // One "column = value" term of a condition.
    struct Term
    {
        int column = 0;
        QVariant value;
    };
    // One assignment; `keepPassword` sets only the method of a stored PWD
    // record (`value` is the method) and leaves an empty one empty.
    struct Assignment
    {
        int column = 0;
        QVariant value;
        bool keepPassword = false;
    };

    struct Outcome
    {
        int code = 0;   // 0, 203 for a duplicate key, 401 for any other failure
        int syserr = 0; // SQLite's extended result code on failure
        qint64 changes = 0;
    };

    // One row of a scan, its values read where SQLite keeps them; valid
    // only during the call that hands it over.
    class StoredRow
    {
    public:
        enum class Kind { Null, Integer, Text, Blob, Other };
        Kind kind(int i) const;
        qint64 integer(int i) const;
        // The UTF-8 bytes of a text, the bytes of a blob.
        QByteArrayView text(int i) const;
        QByteArrayView blob(int i) const;
        // The value as select() gives it.
        QVariant value(int i) const;

    private:
        friend class SimStore;
        explicit StoredRow(sqlite3_stmt *st) : m_st(st) {}
        sqlite3_stmt *m_st;
    };
    using RowVisitor = std::function<void(const StoredRow &row)>;

    SimStore() = default;
    ~SimStore();
    SimStore(const SimStore &) = delete;
    SimStore &operator=(const SimStore &) = delete;

    // Opens (creating it 0600) the database file.
    bool open(const QString &path, QString *error);
    void close();

    // Creates the table and its key index when missing, and brings a table
    // of an earlier file in line with the catalogue: columns it has gained
    // are added; when a column was dropped or changed its value type, the
    // table is made anew with its rows; a changed key gets its index anew
    // (rows repeating an earlier row's new key are removed). What was
    // changed in an existing table goes to `notes`.
    bool ensureTable(const SimTable &table, QString *error, QStringList *notes = nullptr);

    Outcome select(const SimTable &table, const QList<int> &columns, const QList<Term> &where,
                   QList<QVariantList> *rows);
    // The same rows handed to `visit` one by one as they are read, the
    // columns in the given order; other sessions' statements wait meanwhile.
    Outcome scan(const SimTable &table, const QList<int> &columns, const QList<Term> &where,
                 const RowVisitor &visit);
    Outcome count(const SimTable &table, const QList<Term> &where);
    Outcome insert(const SimTable &table, const QList<Assignment> &values);
    Outcome update(const SimTable &table, const QList<Assignment> &values, const QList<Term> &where);
    Outcome remove(const SimTable &table, const QList<Term> &where);

    // Runs `body` as one unit: other sessions' statements wait until it
    // ends; its writes stay when it answers 0 and are undone otherwise (the
    // answer is returned). Units nest.
    int transaction(const std::function<int()> &body);

    // Called with every SQL text before it is prepared (tests watch it).
    void setPrepareHook(std::function<void(const QByteArray &sql)> hook);

    static QByteArray quoted(const QString &identifier);

private:
    // The rows of a query with one bound text, every cell as text.
    QList<QStringList> textRows(const QByteArray &sql, const QString &argument);
    static QByteArray createStatement(const SimTable &table, const QString &name);
    bool rebuildTable(const SimTable &table, const QSet<QString> &present, QString *error);
    sqlite3_stmt *prepare(const QByteArray &sql);
    bool exec(const QByteArray &sql, QString *error);
    QByteArray whereClause(const SimTable &table, const QList<Term> &where) const;
    static bool bind(sqlite3_stmt *st, int index, const QVariant &value);
    Outcome finish(sqlite3_stmt *st, int rc);

    QRecursiveMutex m_mutex;
    sqlite3 *m_db = nullptr;
    std::function<void(const QByteArray &)> m_prepareHook;
    int m_unitDepth = 0;
};
