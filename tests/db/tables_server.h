#pragma once

// The stand-in server with the tables the table-model tests use, and
// connections to it.

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "UtDebugObject.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <memory>
#include <mutex>

struct TablesServer
{
    TablesServer();

    // Starts the server and points the shared trust-file setting at it.
    bool start(QString *error = nullptr);
    // A started connection in state 2 (admin, or the read-only login); null
    // on failure.
    std::unique_ptr<DBConn> connected(bool readOnly = false) const;
    // Every statement the server saw, in order.
    QStringList allStatements() const;
    // The table's rows as "v1|v2|..." in the catalogue's column order,
    // sorted.
    QStringList rowTexts(const QString &table);

    AdminSimFixture sim;
};

// Collects the alert and predatabase lines of the debug facility.
class DebugLines : public QObject
{
    Q_OBJECT

public:
    DebugLines();
    ~DebugLines() override;
    QStringList lines(UtDebugObject::MessageType type) const;

public slots:
    void slotDebug(int level, UtDebugObject::MessageType type, const QString &text,
                   const QDateTime &time);

private:
    mutable std::mutex m_mutex;
    QList<QPair<UtDebugObject::MessageType, QString>> m_lines;
};

