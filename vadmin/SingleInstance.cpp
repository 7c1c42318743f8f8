/*
 * Lets one process listen on a local socket and other starts pass it a text. sendMessage() takes
 * the start lock, connects, writes one frame and waits for the answer byte; if that fails,
 * initialize() goes on under the same lock, probes the socket and begins to listen. On the
 * listening side onNewConnection() checks the peer's user and onReadyRead() collects the frame,
 * queues the signal and answers. The lock must cover the time from the failed send to listen(), or
 * two starts could each remove the other's socket.
 */
#include "SingleInstance.h"

#include "LauncherTrace.h"
#include "UtDebugObject.h"
#include "UtUtils.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QTimer>
#include <QWidget>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A peer that connects and says nothing is dropped after this long.
constexpr int idlePeerMs = 10000;

// Runs the event loop until `done` holds or the deadline passes, so that a
// server in this very thread can answer.
template <class Done>
bool waitFor(QLocalSocket &socket, const QDeadlineTimer &deadline, Done done)
{
    // The state may already hold before any signal arrives, for instance when the connection was
    // made inside connectToServer().
    if (done())
        return true;
    // A refused or missing server is reported inside connectToServer().
    if (socket.state() == QLocalSocket::UnconnectedState)
        return false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    auto check = [&] {
        if (done() || socket.state() == QLocalSocket::UnconnectedState)
            loop.quit();
    };
    QObject::connect(&socket, &QLocalSocket::connected, &loop, check);
    QObject::connect(&socket, &QLocalSocket::readyRead, &loop, check);
    QObject::connect(&socket, &QLocalSocket::bytesWritten, &loop, check);
    QObject::connect(&socket, &QLocalSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
    const qint64 left = deadline.remainingTime();
    if (left == 0)
        return false;
    timer.start(static_cast<int>(qMin<qint64>(left, INT_MAX)));
    // User input is held back so that a click cannot start other actions while the caller is still
    // in the middle of sending.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // Asked again because the loop also ends on a timeout, an error or a disconnect, and an answer
    // may have come just before the peer closed.
    return done();
}

} // namespace

SingleInstance::SingleInstance(const QString &id, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_folder(runtimeFolder())
{
    m_serverPath = m_folder + QLatin1Char('/') + serverName(id, ::getuid());
}

// The lock is still held here if a send failed and initialize() was never called.
SingleInstance::~SingleInstance()
{
    if (m_server)
        m_server->close();
    unlockStart();
}

QString SingleInstance::runtimeFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty())
        return QDir::cleanPath(runtime);
    return QDir::tempPath() + QStringLiteral("/vardo-") + QString::number(::getuid());
}

QString SingleInstance::serverName(const QString &id, unsigned int uid)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(id.toUtf8());
    // The zero byte separates the two parts: without it, id "a1" with uid 0 and id "a" with uid 10
    // would both hash "a10".
    hash.addData(QByteArrayView("\0", 1));
    hash.addData(QByteArray::number(uid));
    // 32 hex digits keep 16 bytes of the digest. The name has a fixed 38 characters, which matters
    // because a Unix socket path has room for only about 100 bytes.
    return QStringLiteral("vardo-") + QString::fromLatin1(hash.result().toHex().left(32));
}

bool SingleInstance::folderUsable() const
{
    if (m_folder.isEmpty())
        return false;
    // The result is ignored, as mkdir() also fails when the folder exists; the check below
    // decides. Only the last path level is created.
    QDir().mkdir(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Our own real folder that nobody else may enter: then nobody else can
    // put a socket or a lock file there.
    struct stat st {};
    const QByteArray native = QFile::encodeName(m_folder);
    // lstat() does not follow a symbolic link, so a link to a folder is refused. Mode 0700 passes;
    // 0750 & 077 leaves 050 and fails.
    if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
        || (st.st_mode & 077) != 0) {
        launcherTrace(QStringLiteral("SingleInstance: the folder %1 is not private; no single instance.")
                  .arg(m_folder));
        return false;
    }
    return true;
}

bool SingleInstance::lockStart(int timeoutMs)
{
    // This is how initialize() carries on with the lock that a failed sendMessage() left held.
    if (m_lock && m_lock->isLocked())
        return true;
    m_lock = std::make_unique<QLockFile>(m_serverPath + QStringLiteral(".lock"));
    // A negative timeout would make tryLock() wait without limit, hence the lower bound of 0.
    if (m_lock->tryLock(qMax(0, timeoutMs)))
        return true;
    launcherTrace(QStringLiteral("SingleInstance: the start lock is held by another start."));
    m_lock.reset();
    return false;
}

void SingleInstance::unlockStart()
{
    if (m_lock)
        m_lock->unlock();
    m_lock.reset();
}

bool SingleInstance::isRunning() const
{
    return m_server && m_server->isListening();
}

bool SingleInstance::sendMessage(const QString &text, int timeoutMs)
{
    // One deadline covers the lock, the connection and the answer together, so the steps share
    // timeoutMs.
    const QDeadlineTimer deadline(qMax(0, timeoutMs));
    if (isRunning() || !folderUsable())
        return false;
    const QByteArray payload = text.toUtf8();
    if (payload.size() > maxMessageBytes)
        return false;
    // The false returns up to here take no lock; those after it keep the lock for initialize().
    if (!lockStart(static_cast<int>(deadline.remainingTime())))
        return false;

    QLocalSocket socket;
    socket.connectToServer(m_serverPath);
    if (!waitFor(socket, deadline, [&] { return socket.state() == QLocalSocket::ConnectedState; }))
        return false;

    // A text of 300 bytes gets the header 00 00 01 2C, and the frame is 304 bytes long.
    QByteArray frame(4, '\0');
    qToBigEndian<quint32>(static_cast<quint32>(payload.size()), frame.data());
    frame += payload;
    socket.write(frame);
    if (!waitFor(socket, deadline, [&] { return socket.bytesAvailable() > 0; }))
        return false;
    char answer = 0;
    if (!socket.getChar(&answer) || answer != ackByte)
        return false;
    socket.disconnectFromServer();
    unlockStart();
    return true;
}

bool SingleInstance::initialize(bool activate)
{
    // Set before the early return, so a call on a running instance can still change the flag.
    m_activate = activate;
    if (isRunning())
        return true;
    if (!folderUsable() || !lockStart(5000))
        return false;

    // Someone who answers is running already; a socket nobody answers on is
    // what a killed instance left behind.
    {
        // The probe sends nothing; the instance at the other end just sees a connection that
        // closes again.
        QLocalSocket probe;
        probe.connectToServer(m_serverPath);
        if (probe.waitForConnected(1000)) {
            probe.abort();
            unlockStart();
            return false;
        }
    }
    // listen() fails while a socket file is in the way. Removing it is right only after the probe
    // got no answer and while the lock is held, since a live server would lose its path.
    QLocalServer::removeServer(m_serverPath);

    auto *server = new QLocalServer(this);
    // Has to be set before listen(), which applies it when it creates the socket.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
    const bool listening = server->listen(m_serverPath);
    // Released whether or not listen() worked. A start waiting for the lock can connect from this
    // moment on.
    unlockStart();
    if (!listening) {
        launcherTrace(QStringLiteral("SingleInstance: cannot listen: %1").arg(server->errorString()));
        delete server;
        return false;
    }
    // Set only on success. onNewConnection() uses m_server but cannot run earlier, as its signal
    // comes from the event loop.
    m_server = server;
    return true;
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        ucred peer {};
        socklen_t length = sizeof(peer);
        if (::getsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer, &length)
                != 0
            || peer.uid != ::getuid()) {
            launcherTrace(QStringLiteral("SingleInstance: a peer of another user was refused."));
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Counts from the accept and is not restarted by incoming data. With the socket as
        // context, the timer ends when the socket is deleted.
        QTimer::singleShot(idlePeerMs, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Bytes that arrived before the connect above may cause no further readyRead, so they are
        // looked for once by hand.
        onReadyRead(socket);
    }
}

void SingleInstance::onReadyRead(QLocalSocket *socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    char header[4];
    // Only peeked at, because a frame may come in pieces: the header must still be there on the
    // next call. With a length of 300, nothing is consumed until 304 bytes have arrived.
    socket->peek(header, sizeof(header));
    const quint32 length = qFromBigEndian<quint32>(header);
    if (length > static_cast<quint32>(maxMessageBytes)) {
        launcherTrace(QStringLiteral("SingleInstance: a message over the size limit was ignored."));
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(length))
        return;
    socket->skip(4);
    const QString text = QString::fromUtf8(socket->read(length));
    // Each connection carries one message; bytes after the first frame are not parsed.
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);

    // Queued so that the answer goes out before any receiver runs; a slow receiver or one that
    // opens a dialog would otherwise let the sender time out. m_window becomes null when the
    // window is destroyed, so it is tested at delivery.
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            Q_EMIT messageReceived(text);
            if (m_activate && m_window)
                utWindowToFront(m_window);
        },
        Qt::QueuedConnection);
    socket->putChar(ackByte);
    socket->flush();
}
