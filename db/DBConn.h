#pragma once

#include "DBObject.h"
#include "DBReq.h"
#include "DBSafeSignal.h"
#include "tinydb.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <type_traits>

class DBCtrl;

// The one connection to the mail server: the protocol session, a worker
// thread that executes queued requests first in, first out, the connection
// state, the login results, the error of the last failed operation, recent
// statement durations and the change controller.
//
// The worker is the only user of the session. Completions of asynchronous
// requests run on the worker (connect with Qt::DirectConnection, which
// asynExec does); state changes reach the GUI thread as posted events.
class DBConn : public DBSafeSignal, public DBObject
{
    Q_OBJECT

public:
    enum StateEnum { Disconnected = 0, Connecting = 1, Connected = 2, Busy = 3 };
    Q_ENUM(StateEnum)

    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    DBConn(const QString &host, int port, const QString &user, const QString &password,
           bool connectInCaller = false, QObject *parent = nullptr);
    ~DBConn() override; // the owner calls stop() first

    // The most recently constructed connection (null after its destruction).
    static DBConn *getInstance();

    // Starts the worker (logging in first on the calling thread with
    // connect-in-caller). True when the worker was started.
    bool start(bool infoOnly = false);
    // Ends the worker: wakes it, shuts the socket down so that a statement
    // waiting for its reply ends, and joins it. Does nothing without a worker.
    void stop();
    bool reconnectHost();
    bool reconnectHost(const QString &host, int port, const QString &user, const QString &password);

    // Queues the request and waits for it without processing events; true
    // when it finished with code 0. On the worker thread it fails at once
    // with 102.
    bool synExec(DBReq *request);
    // Queues an asynchronous request whose signalFinished(DBReq*) is
    // connected directly to the receiver's slot (SLOT(...) form). The
    // receiver must call cancelRequests(this) first thing in its destructor.
    void asynExec(const QString &sql, QObject *receiver, const char *slot);
    // The same with a member-function or functor slot.
    template <class Receiver, class Slot>
        requires(!std::is_convertible_v<Slot, const char *>)
    void asynExec(const QString &sql, Receiver *receiver, Slot slot)
    {
        Entry request = makeAsyn(sql, receiver);
        QObject::connect(request.get(), &DBReq::signalFinished, receiver, slot, Qt::DirectConnection);
        addRequest(std::move(request));
    }
    // Drops every queued request (not the one being executed); dropped
    // asynchronous ones never call back.
    void clearRequests();
    // Drops the receiver's queued requests and makes the worker skip the
    // completion of its running one. Waits for a completion that is already
    // running (never for the server); on the worker thread it never waits.
    void cancelRequests(QObject *receiver);

    // When connected: one non-blocking poll of the update socket; true and
    // *size set when a payload was received.
    bool getUpdateData(void *buffer, quint32 *size);

    // Average of the recent durations in whole seconds (5 without samples).
    unsigned int duration() const;
    QList<unsigned int> durations() const;
    static QString getErrDesc(int code, int sysError, bool atLogin);

    StateEnum state() const { return static_cast<StateEnum>(m_state.load()); }
    bool isConnected() const;
    bool isInfoOnly() const { return m_infoOnly; }
    QString host() const;
    int port() const;
    QString user() const;
    int appId() const { return m_appId; }
    int majorVersion() const { return m_majorVersion; }
    int minorVersion() const { return m_minorVersion; }
    int protocolVersion() const { return m_protocolVersion; }
    unsigned int rights() const { return m_rights; }
    int lastSysError() const { return m_lastSysError; }
    // The statement run last, masked (DBStatementMasker).
    QString lastStatement() const;
    // The request most recently made by asynExec, for comparison only (it
    // may be freed already).
    const DBReq *lastAsynRequest() const { return m_lastAsynRequest.load(); }
    DBCtrl *ctrl() const { return m_ctrl; }
    // Milliseconds since the worker last found the queue empty (0 while busy
    // or before it ever did).
    qint64 idleMilliseconds() const;

    // The worker's clock for durations and the idle mark (tests).
    void setClock(Clock clock);
    // Rounds a duration to whole seconds: a fraction above one half up.
    static unsigned int roundSeconds(std::chrono::nanoseconds duration);

    // The trust file of the TLS set-up: the shared setting
    // "/AdminExe/trustFile", by default "admin-trust.pem" beside the shared
    // settings file.
    static QString trustFile();

    void emitSignalStateChanged(int state) override;

    // The connection's error is written by the worker: read under a lock.
    int errorCode() const override;
    QString errorText() const override;
    void setError(int code, const QString &text) override;

signals:
    void signalStateChanged(DBConn::StateEnum state);
    void signalSynWaiting(DBReq *request);

private:
    using Entry = std::shared_ptr<DBReq>;

    static void threadMain(DBConn *self);
    Entry makeAsyn(const QString &sql, QObject *receiver);
    void finishRequest(DBReq *request);
    void failRequest(DBReq *request, int code, int sysError, const QString &text);
    bool connectHost();
    void disconnectHost();
    void setState(int state);
    void closeSession();
    void addRequest(Entry request);
    void run();
    void runQuery(DBReq *request);
    void addDuration(std::chrono::steady_clock::time_point start);
    std::chrono::steady_clock::time_point now() const;
    bool onWorker() const;

    std::atomic<bool> m_stop{false};
    bool m_infoOnly = false;
    bool m_connectInCaller;
    std::atomic<int> m_state{Disconnected};

    // Set while the worker talks to the server (login or statement), so that
    // stop() knows to shut the socket down.
    std::atomic<bool> m_inFlight{false};

    std::mutex m_wakeMutex;
    std::condition_variable m_wakeCond;
    int m_wakeFlag = 0;

    mutable std::recursive_mutex m_listMutex;
    std::thread m_thread;
    std::atomic<std::thread::id> m_workerId{};
    std::deque<Entry> m_requests; // front newest, back oldest
    DBReq *m_current = nullptr;   // being executed (guarded by m_listMutex)

    // Wakes synExec's waiting caller when a request is done.
    std::mutex m_doneMutex;
    std::condition_variable m_doneCond;

    mutable std::mutex m_durationMutex;
    QList<unsigned int> m_durations; // newest first

    // Guards opening and closing the session against the update poll; never
    // held while a statement is sent.
    mutable std::mutex m_sessionMutex;
    tinydb_h m_handle = nullptr;
    // A duplicate of the session's socket, used only to shut it down from
    // stop(); -1 when there is none.
    int m_socket = -1;

    mutable std::mutex m_paramMutex; // host, port, user, password, m_lastStatement
    QString m_host;
    int m_port;
    QString m_user;
    QString m_password;
    QString m_lastStatement;

    std::atomic<int> m_appId{0};
    std::atomic<int> m_majorVersion{0};
    std::atomic<int> m_minorVersion{0};
    std::atomic<int> m_protocolVersion{0};
    std::atomic<unsigned int> m_rights{0};
    std::atomic<int> m_lastSysError{0};
    std::atomic<DBReq *> m_lastAsynRequest{nullptr}; // identity only: it may be freed
    DBCtrl *m_ctrl = nullptr;

    mutable std::mutex m_clockMutex;
    Clock m_clock;
    std::atomic<std::chrono::steady_clock::rep> m_idleSince{0}; // 0: never idle yet
    std::atomic<bool> m_idle{false};
};
