#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;
class QLockFile;
#include <QWidget>

// Makes one process per user and identifier the running instance, and lets
// later starts hand it a text.
//
// The running instance listens on a local socket whose name is a digest of
// the identifier and the user id, in $XDG_RUNTIME_DIR or else in a private
// folder of the temporary folder (created 0700). Only peers of the same user
// are served. A message is a 4-byte big-endian length and that many bytes of
// UTF-8 (at most maxMessageBytes); the receiver answers one byte once the
// text is queued for messageReceived.
//
// A start first tries sendMessage() and, when nobody took the text, calls
// initialize(). A lock file beside the socket is held from the failed send
// until the server listens, so of two simultaneous starts one listens and
// the other reaches it.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr qint32 maxMessageBytes = 64 * 1024;
    static constexpr char ackByte = '\x06';

    explicit SingleInstance(const QString &id, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True exactly when a running instance has taken the text within
    // timeoutMs milliseconds. A false result leaves this process holding
    // the start lock until initialize().
    bool sendMessage(const QString &text, int timeoutMs);
    // Makes this process the running instance. False when another instance
    // answers or the socket cannot be set up. With activate, each message
    // also brings the activation window to the front.
    bool initialize(bool activate = false);
    bool isRunning() const;

    void setActivationWindow(QWidget *window) { m_window = window; }

    QString id() const { return m_id; }
    // The folder of the socket and its lock file, and the socket's path.
    QString socketFolder() const { return m_folder; }
    QString serverPath() const { return m_serverPath; }

    // The folder a new instance would use now: $XDG_RUNTIME_DIR when it is
    // set, else <temporary folder>/vardo-<uid>.
    static QString runtimeFolder();
    // The socket's file name for an identifier and a user id.
    static QString serverName(const QString &id, unsigned int uid);

Q_SIGNALS:
    void messageReceived(const QString &message);

private:
    bool lockStart(int timeoutMs);
    void unlockStart();
    bool folderUsable() const;
    void onNewConnection();
    void onReadyRead(QLocalSocket *socket);

    QString m_id;
    QString m_folder;
    QString m_serverPath;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
    QPointer<QWidget> m_window;
    bool m_activate = false;
};
