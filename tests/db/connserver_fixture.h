#pragma once

// The stand-in server with the tables the data-layer tests use, a
// connection to it, and recorders of state changes and debug messages.

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "UtDebugObject.h"
#include "WaitUntil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>
#include <QObject>
#include <QStringList>

#include <memory>
#include <mutex>

// Collects the states a connection reports on the GUI thread.
class StateRecorder : public QObject
{
    Q_OBJECT

public:
    explicit StateRecorder(DBConn *conn);

    QList<int> states;
    // The connection's error text when each state arrived.
    QStringList texts;
    // Waits (processing events) until `state` is among the states after
    // index `from`; true when it came.
    bool waitFor(int state, qsizetype from = 0, int timeoutMs = 10000);

private slots:
    void slotState(DBConn::StateEnum state);

private:
    DBConn *m_conn;
};

// Collects debug messages from every thread.
class DebugCapture : public QObject
{
    Q_OBJECT

public:
    DebugCapture();
    ~DebugCapture() override;

    struct Message
    {
        int level;
        UtDebugObject::MessageType type;
        QString text;
    };
    QList<Message> messages() const;
    QStringList texts(UtDebugObject::MessageType type) const;
    bool contains(const QString &part) const;
    void clear();

public slots:
    void slotDebug(int level, UtDebugObject::MessageType type, const QString &text,
                   const QDateTime &time);

private:
    mutable std::mutex m_mutex;
    QList<Message> m_messages;
};

struct ConnServer
{
    ConnServer();
    ~ConnServer();

    bool start(QString *error = nullptr);
    // Points the shared trust-file setting at the server's certificate.
    void writeTrustSetting() const;
    // A connection (not started) for the admin user.
    std::unique_ptr<DBConn> makeConn(bool connectInCaller = false) const;
    // A started connection in state 2; null on failure.
    std::unique_ptr<DBConn> connected() const;

    // Every statement the server saw, in order.
    QStringList allStatements() const;
    // Rows of the Item table as texts.
    int itemCount();

    AdminSimFixture sim;
};

