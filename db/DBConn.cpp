/*
 * Runs SQL statements for other threads over one server session, which a single worker thread
 * drives. Callers push requests at the front of m_requests; run() takes them from the back,
 * runQuery() sends each and fills in its result or error, and finishRequest() either calls back or
 * wakes the caller waiting in synExec(). Login happens in connectHost(), on the worker or on the
 * thread that called start(), and has to succeed before statements reach the server. Separate
 * mutexes guard the queue, wake-up flag, session, parameters and durations; where this code nests
 * them, m_listMutex is taken first. stop() must join the worker before a new start() can succeed.
 */
#include "DBConn.h"

#include "DBCtrl.h"
#include "DBStatementMasker.h"
#include "UtDebugObject.h"
#include "UtFilePaths.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace {

// Written by constructors and destructors and read from other threads, hence atomic. It does not
// own the connection.
std::atomic<DBConn *> s_instance{nullptr};

constexpr const char *clientDescription = "Vardo Admin (Linux)";

} // namespace

DBConn::DBConn(const QString &host, int port, const QString &user, const QString &password,
               bool connectInCaller, QObject *parent)
    : DBSafeSignal(parent, "DBConn"),
      m_connectInCaller(connectInCaller),
      m_host(host),
      m_port(port),
      m_user(user),
      m_password(password)
{
    // No login happens here: the session stays closed until start(). Storing the pointer last
    // means getInstance() never returns a connection whose controller is not yet set.
    m_ctrl = new DBCtrl(this);
    setState(Disconnected);
    s_instance.store(this);
}

DBConn::~DBConn()
{
    // The worker uses the session, the queue and this object's members, so it has to be joined
    // before any of them is taken down.
    stop();
    clearRequests();
    // What hangs on the connection (caches of its tables) goes while the
    // connection is whole: a table that goes cancels its requests on it.
    QList<QPointer<QObject>> owned;
    // Deleting one child may delete others in turn. The guarded pointers then read null, and
    // deleting null does nothing. The controller is held back so that it outlives the other
    // children.
    for (QObject *child : children()) {
        if (child != static_cast<QObject *>(m_ctrl))
            owned.append(child);
    }
    for (const QPointer<QObject> &child : owned)
        delete child.data();
    delete m_ctrl;
    m_ctrl = nullptr;
    closeSession();
    // Clears the global pointer only if it still names this object, so a newer connection stays
    // registered. The exchange overwrites its first argument on failure, hence the local copy.
    DBConn *self = this;
    s_instance.compare_exchange_strong(self, nullptr);
}

DBConn *DBConn::getInstance()
{
    return s_instance.load();
}

// ---- Error of the connection ----------------------------------------------

int DBConn::errorCode() const
{
    std::lock_guard<std::mutex> lock(m_paramMutex);
    return m_errorCode;
}

QString DBConn::errorText() const
{
    std::lock_guard<std::mutex> lock(m_paramMutex);
    return m_errorText;
}

void DBConn::setError(int code, const QString &text)
{
    std::lock_guard<std::mutex> lock(m_paramMutex);
    m_errorCode = code;
    m_errorText = text;
}

// Turns a result code into text for the user. Only a network error looks at sysError, and only
// sysError 0 depends on atLogin: at login it means the server is not running, later that the
// connection was lost.
QString DBConn::getErrDesc(int code, int sysError, bool atLogin)
{
    switch (code) {
    case TinyDBErrNetwork:
        switch (sysError) {
        case 0:
            return atLogin ? tr("Server application is not running.")
                           : tr("Connection to the server has been lost.");
        case 32:
        case 104: return tr("Connection to the server was lost.");
        case 99: return tr("Remote computer not found.");
        case 101: return tr("Network is unreachable.");
        case 110:
        case 111: return tr("Server application is not running.");
        default: return tr("Connection has failed with error %1.").arg(sysError);
        }
    case TinyDBErrIncompatible: return tr("Unsupported version of server.");
    case TinyDBErrNoMoreConnections: return tr("Too many connections.");
    case TinyDBErrAuthentication: return tr("Authentication failed.");
    case TinyDBErrLdapUnavailable: return tr("LDAP server is not available.");
    default: return tr("Error: %1").arg(QString::fromUtf8(tinydb_error_desc(code)));
    }
}

// ---- Parameters ---------------------------------------------------------------

QString DBConn::host() const
{
    std::lock_guard<std::mutex> lock(m_paramMutex);
    return m_host;
}

int DBConn::port() const
{
    std::lock_guard<std::mutex> lock(m_paramMutex);
    return m_port;
}

QString DBConn::user() const
{
    std::lock_guard<std::mutex> lock(m_paramMutex);
    return m_user;
}

QString DBConn::lastStatement() const
{
    std::lock_guard<std::mutex> lock(m_paramMutex);
    return m_lastStatement;
}

// Reads the setting afresh on each call, so a changed path takes effect at the next login. An
// empty value counts as unset and gives the fallback.
QString DBConn::trustFile()
{
    const QString shared = utSharedSettingsFile();
    const QString fallback = QFileInfo(shared).absolutePath() + QStringLiteral("/admin-trust.pem");
    QSettings settings(shared, QSettings::IniFormat);
    const QString value = settings.value(QStringLiteral("AdminExe/trustFile")).toString();
    return value.isEmpty() ? fallback : value;
}

// Needs both a logged-in state and an open handle; Connecting gives false. It locks
// m_sessionMutex, which is not recursive, so it must not be called with that mutex held.
bool DBConn::isConnected() const
{
    const int s = m_state.load();
    if (s != Connected && s != Busy)
        return false;
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    return m_handle != nullptr;
}

// ---- Clock and durations ------------------------------------------------------

void DBConn::setClock(Clock clock)
{
    std::lock_guard<std::mutex> lock(m_clockMutex);
    m_clock = std::move(clock);
}

std::chrono::steady_clock::time_point DBConn::now() const
{
    {
        // The replacement clock runs with m_clockMutex held, so it must not call setClock() or
        // now() on this connection. Without one, the steady clock is used.
        std::lock_guard<std::mutex> lock(m_clockMutex);
        if (m_clock)
            return m_clock();
    }
    return std::chrono::steady_clock::now();
}

// Exactly one half rounds down: 1500 ms gives 1 and 1501 ms gives 2. A negative duration, possible
// with a replaced clock, gives 0 rather than a huge unsigned number.
unsigned int DBConn::roundSeconds(std::chrono::nanoseconds duration)
{
    if (duration.count() < 0)
        return 0;
    const auto whole = std::chrono::duration_cast<std::chrono::seconds>(duration);
    const auto fraction = duration - whole;
    return static_cast<unsigned int>(whole.count())
        + (fraction > std::chrono::milliseconds(500) ? 1u : 0u);
}

// Keeps the ten newest samples. runQuery() calls this for successful statements only, so failures
// and timeouts do not distort the average.
void DBConn::addDuration(std::chrono::steady_clock::time_point start)
{
    const unsigned int seconds = roundSeconds(now() - start);
    std::lock_guard<std::mutex> lock(m_durationMutex);
    m_durations.prepend(seconds);
    while (m_durations.size() > 10)
        m_durations.removeLast();
}

unsigned int DBConn::duration() const
{
    std::lock_guard<std::mutex> lock(m_durationMutex);
    if (m_durations.isEmpty())
        return 5;
    unsigned long long sum = 0;
    for (unsigned int d : m_durations)
        sum += d;
    const auto n = static_cast<unsigned long long>(m_durations.size());
    // Integer rounding with the half going down: samples 7 and 8 sum to 15, so q is 7 and r is 1,
    // and 2 > 2 is false, giving 7. Samples 7, 8 and 8 give q 7 and r 2, and 4 > 3 rounds up to 8.
    const unsigned long long q = sum / n;
    const unsigned long long r = sum % n;
    return static_cast<unsigned int>(q + (2 * r > n ? 1 : 0));
}

QList<unsigned int> DBConn::durations() const
{
    std::lock_guard<std::mutex> lock(m_durationMutex);
    return m_durations;
}

qint64 DBConn::idleMilliseconds() const
{
    if (!m_idle.load())
        return 0;
    // The atomic holds the bare tick count of the clock, so the time point is rebuilt from it
    // before subtracting.
    const auto since = std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(m_idleSince.load()));
    return std::chrono::duration_cast<std::chrono::milliseconds>(now() - since).count();
}

// ---- State and session --------------------------------------------------------

void DBConn::closeSession()
{
    // Can be called repeatedly, since both members are reset once released. The lock keeps the
    // handle from being closed during a poll in getUpdateData() or a shutdown in stop().
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    if (m_socket >= 0) {
        ::close(m_socket);
        m_socket = -1;
    }
    if (m_handle) {
        tinydb_close(m_handle);
        m_handle = nullptr;
    }
}

// Disconnected closes the session before the new state becomes visible, so nobody can see that
// state with a handle still open. As closeSession() takes m_sessionMutex, the caller must not hold
// it.
void DBConn::setState(int state)
{
    if (state == Disconnected)
        closeSession();
    m_state.store(state);
    postSignalStateChanged(state);
}

void DBConn::emitSignalStateChanged(int state)
{
    emit signalStateChanged(static_cast<StateEnum>(state));
}

bool DBConn::connectHost()
{
    setState(Connecting);
    m_lastSysError.store(0);
    QString host, user, password;
    int port;
    {
        // The parameters are copied so that the lock is not held during the slow network calls;
        // getters and reconnectHost() would otherwise block until login ends.
        std::lock_guard<std::mutex> lock(m_paramMutex);
        host = m_host;
        port = m_port;
        user = m_user;
        password = m_password;
    }
    const QByteArray hostBytes = host.toUtf8();
    const QByteArray portBytes = QByteArray::number(port);
    const QByteArray trust = QFile::encodeName(trustFile());
    tinydb_set_trust_file(trust.constData());

    // Set before m_stop is read, while stop() sets m_stop before reading m_inFlight. Whichever
    // comes second sees the other's flag: either no call is started here, or stop() knows to shut
    // the socket down.
    m_inFlight.store(true);
    int rc = TinyDBErrNetwork;
    if (!m_stop.load()) {
        int sock = -1;
        int sysError = 0;
        rc = tinydb_connect(hostBytes.constData(), portBytes.constData(), &sock, &sysError);
        if (rc == TinyDBErrNetwork)
            m_lastSysError.store(sysError);
        if (rc == TinyDBOk) {
            {
                std::lock_guard<std::mutex> lock(m_sessionMutex);
                // The duplicate descriptor refers to the same socket, so shutting it down ends a
                // blocked call on the original. Having its own number, it stays valid until
                // closeSession(), whatever happens to the original descriptor.
                m_socket = ::dup(sock);
            }
            // stop() may have run before m_socket was stored and found nothing to shut down.
            // Checking again here keeps the session set-up from waiting on a server while stop()
            // waits in join().
            if (m_stop.load() && m_socket >= 0)
                ::shutdown(m_socket, SHUT_RDWR);
            tinydb_h handle = nullptr;
            rc = tinydb_initsession(&handle, sock, &sysError, hostBytes.constData());
            std::lock_guard<std::mutex> lock(m_sessionMutex);
            m_handle = handle;
        }
        if (rc == TinyDBOk) {
            const QByteArray userBytes = user.toUtf8();
            QByteArray passwordBytes = password.toUtf8();
            std::uint32_t rights = 0;
            std::uint8_t version = 0;
            std::uint16_t appId = 0, major = 0, minor = 0;
            // An info-only login passes null instead of asking for rights, and m_rights keeps its
            // earlier value.
            rc = tinydb_authenticate(m_handle, userBytes.constData(), passwordBytes.constData(),
                                     m_infoOnly ? nullptr : &rights, &version, &appId, &major,
                                     &minor, clientDescription, true);
            // Wipes the UTF-8 copy as soon as login no longer needs it. m_password stays, because
            // reconnectHost() without arguments logs in with it again.
            passwordBytes.fill('\0');
            if (rc == TinyDBOk) {
                if (!m_infoOnly)
                    m_rights.store(rights);
                m_protocolVersion.store(version);
                m_appId.store(appId);
                m_majorVersion.store(major);
                m_minorVersion.store(minor);
            } else if (rc == TinyDBErrNetwork) {
                m_lastSysError.store(tinydb_get_error(m_handle));
            }
        }
    }
    m_inFlight.store(false);

    if (rc == TinyDBOk) {
        // The error is set before the state in both outcomes, so a listener reacting to the state
        // change reads the matching error.
        setError(0, QString());
        setState(Connected);
        return true;
    }
    setError(rc, getErrDesc(rc, m_lastSysError.load(), true));
    UtDebugObject::s_instance->debug(UtDebugObject::LevelAll, UtDebugObject::MessageType::alert,
                                     QStringLiteral("Login to %1:%2 failed: %3")
                                         .arg(host)
                                         .arg(port)
                                         .arg(errorText()));
    setState(Disconnected);
    return false;
}

void DBConn::disconnectHost()
{
    if (isConnected())
        setState(Disconnected);
}

// ---- Worker ------------------------------------------------------------------

bool DBConn::onWorker() const
{
    return m_workerId.load() == std::this_thread::get_id();
}

// Returns false while an earlier thread has not been joined, even if it has already finished;
// stop() has to come first. With m_connectInCaller a failed login also gives false and no thread
// is created. Otherwise true says only that the thread runs, and the login result arrives later as
// a state change.
bool DBConn::start(bool infoOnly)
{
    if (m_thread.joinable())
        return false;
    m_stop.store(false);
    m_infoOnly = infoOnly;
    if (m_connectInCaller && !connectHost())
        return false;
    try {
        m_thread = std::thread(&DBConn::threadMain, this);
    } catch (const std::system_error &) {
        UtDebugObject::s_instance->warning("The connection's worker thread could not be started.");
        // With m_connectInCaller the session is already open here and would stay open with no
        // worker to use it.
        disconnectHost();
        return false;
    }
    return true;
}

void DBConn::threadMain(DBConn *self)
{
    self->m_workerId.store(std::this_thread::get_id());
    if (!self->m_connectInCaller)
        self->connectHost();
    // Runs even after a failed login: queued requests are then answered one by one with the login
    // error until stop() is called. In info-only mode it returns at once, so the connection closes
    // right after login.
    self->run();
    self->disconnectHost();
    // Nobody serves the queue any more: waiting callers get the failure,
    // asynchronous requests are dropped without calling back.
    std::deque<Entry> left;
    {
        std::lock_guard<std::recursive_mutex> lock(self->m_listMutex);
        // Swapping empties the shared queue in one step, and the requests are then failed without
        // holding the lock during the whole loop. The back is the oldest, so the reverse walk
        // answers callers in the order they queued.
        left.swap(self->m_requests);
    }
    for (auto it = left.rbegin(); it != left.rend(); ++it) {
        if (!(*it)->isAsyn()) {
            self->failRequest(it->get(), TinyDBErrNetwork, self->m_lastSysError.load(),
                              getErrDesc(TinyDBErrNetwork, 0, false));
            self->finishRequest(it->get());
        }
    }
    left.clear();
    // Thread ids can be reused, so a later thread with the same id must not be taken for the
    // worker by onWorker().
    self->m_workerId.store(std::thread::id());
}

void DBConn::stop()
{
    if (onWorker()) {
        // The worker cannot join itself; it ends after the current request.
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stop.store(true);
        m_wakeFlag = 1;
        m_wakeCond.notify_all();
        return;
    }
    if (!m_thread.joinable())
        return;
    {
        // Both flags change under the mutex that run() holds while testing them, so the
        // notification cannot fall between its test and its sleep.
        std::lock_guard<std::mutex> lock(m_wakeMutex);
        m_stop.store(true);
        m_wakeFlag = 1;
    }
    m_wakeCond.notify_all();
    // A worker waiting for the server ends only when its socket does.
    if (m_inFlight.load()) {
        std::lock_guard<std::mutex> lock(m_sessionMutex);
        if (m_socket >= 0)
            ::shutdown(m_socket, SHUT_RDWR);
    }
    // Afterwards the thread is no longer joinable, which is what allows start() to run again.
    m_thread.join();
}

// On the worker thread this ends the worker but returns false: stop() cannot join there, so
// start() still finds a joinable thread.
bool DBConn::reconnectHost()
{
    stop();
    return start(false);
}

bool DBConn::reconnectHost(const QString &host, int port, const QString &user, const QString &password)
{
    {
        // The new values are stored before the old worker ends; connectHost() reads them at the
        // next login.
        std::lock_guard<std::mutex> lock(m_paramMutex);
        m_host = host;
        m_port = port;
        m_user = user;
        m_password = password;
    }
    stop();
    return start(false);
}

void DBConn::addRequest(Entry request)
{
    // The flag is raised while the queue is still locked. run() clears it under the same two
    // locks, and only after finding the queue empty, so a request pushed just before the worker
    // sleeps still wakes it.
    std::lock_guard<std::recursive_mutex> list(m_listMutex);
    m_requests.push_front(std::move(request));
    std::lock_guard<std::mutex> wake(m_wakeMutex);
    m_wakeFlag = 1;
    m_wakeCond.notify_all();
}

void DBConn::run()
{
    if (m_infoOnly)
        return;
    while (!m_stop.load()) {
        Entry request;
        {
            std::lock_guard<std::recursive_mutex> list(m_listMutex);
            if (!m_requests.empty()) {
                request = std::move(m_requests.back());
                m_requests.pop_back();
                // Set in the same locked step as the removal, so cancelRequests() finds a request
                // either in the queue or as m_current, never in between.
                m_current = request.get();
            } else {
                std::lock_guard<std::mutex> wake(m_wakeMutex);
                m_wakeFlag = 0;
            }
        }
        if (request) {
            m_idle.store(false);
            // Busy lasts over a whole run of successful requests and ends when the queue is found
            // empty, so listeners are not told of a change for each statement.
            if (isConnected() && state() != Busy)
                setState(Busy);
            runQuery(request.get());
            continue; // an asynchronous request is released here, on the worker
        }
        if (state() == Busy)
            setState(Connected);
        // The time is stored before the flag, so idleMilliseconds() never pairs a raised flag with
        // a mark that was not yet written.
        m_idleSince.store(now().time_since_epoch().count());
        m_idle.store(true);
        std::unique_lock<std::mutex> wake(m_wakeMutex);
        // The predicate covers spurious wake-ups and a flag raised before the wait began. Clearing
        // the flag afterwards loses nothing, since the loop looks at the queue again.
        m_wakeCond.wait(wake, [this] { return m_wakeFlag != 0 || m_stop.load(); });
        m_wakeFlag = 0;
    }
}

void DBConn::failRequest(DBReq *request, int code, int sysError, const QString &text)
{
    request->m_sysError = sysError;
    request->setError(code, text);
}

// The completion signal is emitted with m_listMutex held. That makes cancelRequests() on another
// thread wait until a running callback has returned, after which the receiver can go. The mutex is
// recursive, so a callback on the worker may itself queue or cancel requests. A callback must not
// wait for a thread that needs the queue.
void DBConn::finishRequest(DBReq *request)
{
    {
        std::lock_guard<std::recursive_mutex> list(m_listMutex);
        if (request->m_asyn) {
            request->m_done.store(true, std::memory_order_release);
            // A cancelled request still counts as done; only its callback is skipped.
            if (!request->m_cancelled.load())
                emit request->signalFinished(request);
            request->m_running.store(false);
            if (m_current == request)
                m_current = nullptr;
        } else {
            request->m_running.store(false);
            if (m_current == request)
                m_current = nullptr;
            // The caller may free a synchronous request as soon as it sees
            // it done: nothing touches it after this.
            std::lock_guard<std::mutex> done(m_doneMutex);
            request->m_done.store(true, std::memory_order_release);
        }
    }
    m_doneCond.notify_all();
}

// Sends one request and always ends in finishRequest(), whatever the outcome, because a
// synchronous caller waits for that without a time limit. A network error closes the session;
// another server error leaves it open for the next request.
void DBConn::runQuery(DBReq *request)
{
    request->m_running.store(true);
    const QString sql = request->sql();
    // Only the masked copy outlives the request.
    const QString masked = DBStatementMasker::mask(sql);
    {
        std::lock_guard<std::mutex> lock(m_paramMutex);
        m_lastStatement = masked;
    }
    if (sql.contains(QChar(u'\0'))) {
        // The dialect has no escape for it: the server would read the
        // statement cut short.
        UtDebugObject::s_instance->warning("A statement containing U+0000 was refused.");
        const QString text = getErrDesc(TinyDBErrSystem, 0, false);
        failRequest(request, TinyDBErrSystem, 0, text);
        setError(TinyDBErrSystem, text);
    } else if (isConnected()) {
        UtDebugObject::s_instance->debug(UtDebugObject::LevelRoutine,
                                         UtDebugObject::MessageType::database, masked);
        const QByteArray utf8 = sql.toUtf8();
        m_inFlight.store(true);
        int rc = TinyDBErrNetwork;
        int sysError = 0;
        const auto started = now();
        if (!m_stop.load()) {
            rc = tinydb_send_query(m_handle, utf8.constData(), &request->m_result);
            if (rc == TinyDBErrNetwork)
                sysError = tinydb_get_error(m_handle);
        }
        m_inFlight.store(false);
        if (rc == TinyDBErrNetwork) {
            m_lastSysError.store(sysError);
            // A server that stopped answering mid-statement is a lost
            // connection to the user, not a server that is not running.
            const QString text =
                getErrDesc(TinyDBErrNetwork, sysError == ETIMEDOUT ? 0 : sysError, false);
            failRequest(request, rc, sysError, text);
            // Kept as the connection's error because the worker does not log in again by itself:
            // requests that follow find no session and fail with this same text.
            setError(rc, text);
            setState(Disconnected);
        } else if (rc != TinyDBOk) {
            m_lastSysError.store(0);
            const QString text = getErrDesc(rc, 0, false);
            failRequest(request, rc, 0, text);
            setError(rc, text);
            setState(Connected);
        } else {
            request->m_hasResult = true;
            // The result was written straight into the request by the send call; m_hasResult is
            // set before reset() prepares it for reading.
            request->reset();
            request->m_sysError = 0;
            setError(0, QString());
            addDuration(started);
        }
    } else {
        failRequest(request, TinyDBErrNetwork, m_lastSysError.load(), errorText());
    }
    finishRequest(request);
}

// ---- Callers -------------------------------------------------------------------

bool DBConn::synExec(DBReq *request)
{
    if (!request)
        return false;
    // The worker is the thread that serves the queue, so waiting here would never end. The request
    // is marked done with an error instead, so code checking isDone() sees it finished.
    if (onWorker()) {
        UtDebugObject::s_instance->warning(
            "synExec was called on the connection's worker thread and refused.");
        failRequest(request, TinyDBErrSystem, 0, getErrDesc(TinyDBErrSystem, 0, false));
        request->m_done.store(true, std::memory_order_release);
        return false;
    }
    if (!m_thread.joinable() || m_stop.load()) {
        // No worker serves the queue.
        failRequest(request, TinyDBErrNetwork, m_lastSysError.load(), errorText());
        request->m_done.store(true, std::memory_order_release);
        return false;
    }
    // The empty deleter lets the queue hold a caller-owned request, often one on the stack,
    // without ever freeing it.
    addRequest(Entry(request, [](DBReq *) {}));
    int timeouts = 0;
    std::unique_lock<std::mutex> lock(m_doneMutex);
    while (!request->isDone()) {
        if (m_doneCond.wait_for(lock, std::chrono::milliseconds(10),
                                [request] { return request->isDone(); }))
            break;
        // Each timeout is 10 ms, so the signal comes after about 150 ms and again at that
        // interval, on the calling thread. The lock is released meanwhile because finishRequest()
        // needs m_doneMutex to mark the request done.
        if (++timeouts % 15 == 0) {
            lock.unlock();
            emit signalSynWaiting(request);
            lock.lock();
        }
    }
    return request->errorCode() == 0;
}

DBConn::Entry DBConn::makeAsyn(const QString &sql, QObject *receiver)
{
    auto request = std::make_shared<DBReq>(sql, true);
    // The receiver is the key by which cancelRequests() and dropQueuedRequests() find the request.
    request->m_receiver = receiver;
    m_lastAsynRequest = request.get();
    return request;
}

void DBConn::asynExec(const QString &sql, QObject *receiver, const char *slot)
{
    Entry request = makeAsyn(sql, receiver);
    // Connected before queuing, since the worker may finish the request at once and the signal
    // would be missed. With a null receiver or slot the statement still runs, but nobody is called
    // back.
    if (receiver && slot)
        QObject::connect(request.get(), SIGNAL(signalFinished(DBReq*)), receiver, slot,
                         Qt::DirectConnection);
    addRequest(std::move(request));
}

void DBConn::clearRequests()
{
    std::deque<Entry> dropped;
    {
        std::lock_guard<std::recursive_mutex> list(m_listMutex);
        // Synchronous requests stay: their callers wait for them.
        for (auto it = m_requests.begin(); it != m_requests.end();) {
            if ((*it)->isAsyn()) {
                dropped.push_back(std::move(*it));
                it = m_requests.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Freed outside the lock, newest first.
}

void DBConn::cancelRequests(QObject *receiver)
{
    if (!receiver)
        return;
    // Declared outside the locked block so that the requests are destroyed only after the lock is
    // released.
    std::deque<Entry> dropped;
    {
        std::lock_guard<std::recursive_mutex> list(m_listMutex);
        for (auto it = m_requests.begin(); it != m_requests.end();) {
            if ((*it)->isAsyn() && (*it)->m_receiver == receiver) {
                dropped.push_back(std::move(*it));
                it = m_requests.erase(it);
            } else {
                ++it;
            }
        }
        // The running request cannot be taken back from the server, so only its completion is
        // suppressed; finishRequest() reads the mark under the same lock.
        if (m_current && m_current->m_asyn && m_current->m_receiver == receiver)
            m_current->m_cancelled.store(true);
    }
}

// Unlike cancelRequests(), leaves a running request alone, so its completion still arrives. True
// means at least one waiting request was removed; a null receiver gives false.
bool DBConn::dropQueuedRequests(QObject *receiver)
{
    if (!receiver)
        return false;
    std::deque<Entry> dropped;
    {
        std::lock_guard<std::recursive_mutex> list(m_listMutex);
        for (auto it = m_requests.begin(); it != m_requests.end();) {
            if ((*it)->isAsyn() && (*it)->m_receiver == receiver && it->get() != m_current) {
                dropped.push_back(std::move(*it));
                it = m_requests.erase(it);
            } else {
                ++it;
            }
        }
    }
    return !dropped.empty();
}

bool DBConn::getUpdateData(void *buffer, quint32 *size)
{
    if (!size)
        return false;
    const int s = m_state.load();
    // Held during the poll so that closeSession() cannot free the handle under it. The state test
    // also rules out a session that is open but still logging in.
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    if (!m_handle || (s != Connected && s != Busy)) {
        *size = 0;
        return false;
    }
    tinydb_getupdatedata(m_handle, buffer, size);
    return *size > 0;
}
