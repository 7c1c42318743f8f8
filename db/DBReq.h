#pragma once

#include "DBObject.h"
#include "tinydb.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>

class DBConn;

// One statement on its way through the connection, with its outcome and,
// for a query, the decoded result table.
//
// A synchronous request belongs to its caller; an asynchronous one is
// created by DBConn::asynExec and shared by the queue and the worker, which
// deletes it after its signalFinished returned. The request receives no
// events and owns no timers, so it may be deleted on the worker.
class DBReq : public QObject, public DBObject
{
    Q_OBJECT

public:
    explicit DBReq(const QString &sql, bool asyn = false);
    ~DBReq() override;

    DBReq(const DBReq &) = delete;
    DBReq &operator=(const DBReq &) = delete;

    const QString &sql() const { return m_sql; }
    bool isAsyn() const { return m_asyn; }
    bool isDone() const { return m_done.load(std::memory_order_acquire); }
    bool isRunning() const { return m_running.load(std::memory_order_acquire); }
    bool hasResult() const { return m_hasResult; }
    int sysError() const { return m_sysError; }
    // The receiver of an asynchronous request (identity only).
    QObject *receiver() const { return m_receiver; }

    // Decoded result; rows and columns are 0 without a result.
    quint32 rows() const;
    quint32 cols() const;
    const tinydb_query_result &result() const { return m_result; }

    // Copies the cell into the buffer. False when the request is not done or
    // the cell cannot be read; then the buffer's first byte is 0 and, with
    // `log`, "tinydb_read_result error: <code>" goes to the debug log.
    // *size reports the cell's size whenever the cell exists.
    bool read(quint32 row, quint32 column, void *buffer, quint32 *size, bool log = true) const;
    // The column's name, type code and flags; false when not done or no such column.
    bool getDesc(quint32 column, QString *name, int *type = nullptr, int *flags = nullptr,
                 int *extra = nullptr) const;

    // The cells of a row in column order, straight from the decoded reply
    // (valid while the request lives); false when not done or no such row.
    bool cells(quint32 row, tinydb_cell *cells, quint32 count) const;

    // Typed readers; a cell that cannot be read gives 0 or the empty text.
    qint32 readInt(quint32 row, quint32 column) const;
    qint64 readInt64(quint32 row, quint32 column) const;
    // IPADDR: the four octets, first octet in the lowest byte (network order in memory).
    quint32 readIpAddr(quint32 row, quint32 column) const;
    // PORT: the port number.
    quint16 readPort(quint32 row, quint32 column) const;
    QString readStr(quint32 row, quint32 column) const;
    QString readRawStr(quint32 row, quint32 column) const;
    // A text cell's bytes up to its NUL, undecoded.
    QByteArray readBytes(quint32 row, quint32 column) const;
    // IDLIST: the ids joined by ",".
    QString readIdList(quint32 row, quint32 column) const;
    // BINARY: lower-case hexadecimal.
    QString readBinary(quint32 row, quint32 column) const;

signals:
    // Asynchronous requests only; emitted on the worker thread.
    void signalFinished(DBReq *request);

private:
    friend class DBConn;

    QString readText(quint32 row, quint32 column, int type) const;

    tinydb_query_result m_result{};
    std::atomic<bool> m_done{false};
    QString m_sql;
    bool m_asyn;
    std::atomic<bool> m_running{false};
    bool m_hasResult = false;
    int m_sysError = 0;
    QObject *m_receiver = nullptr;
    // Set by DBConn::cancelRequests: the completion is skipped.
    std::atomic<bool> m_cancelled{false};
};
