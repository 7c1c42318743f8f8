#pragma once

// The stand-in server with the tables the form tests use, a registered
// connection to it, and a recorder of the dialog seam's requests.

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "UtDialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <functional>
#include <memory>

struct FormServer
{
    FormServer();
    ~FormServer();

    // Starts the server, connects (admin or the read-only login) and
    // registers the connection as the application's one connection.
    bool start(bool readOnly = false, QString *error = nullptr);
    // Replaces the connection by a new one with the given login.
    bool reconnect(bool readOnly, QString *error = nullptr);
    void stop();

    // The table's rows as "v1|v2|..." in the catalogue's column order, sorted.
    QStringList rowTexts(const QString &table);

    AdminSimFixture sim;
    std::unique_ptr<DBConn> conn;
};

// Records every request of the dialog seam and answers with `answer`
// (by default: the Escape answer).
class SeamRecorder
{
public:
    SeamRecorder();
    ~SeamRecorder();

    QList<UtDialogRequest> requests;
    std::function<UtDialogAnswer(const UtDialogRequest &)> answer;

    int count(UtDialogRequest::Kind kind) const;
    QStringList texts() const;

private:
    UtDialogs::Hook m_previous;
};

template <class P>
bool waitUntil(P predicate, int timeoutMs = 10000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Pumps events for the given time.
void pumpFor(int ms);
