#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class FSharedComm;

// One administration program started by the launcher with the connection
// handed over.
//
// The constructor writes the connection record into an owner-only shared
// block, starts the program with the hand-over keyword (and "debug"), waits
// until it runs and writes the block's key and size to its standard input,
// which stays open. The record is released as soon as the program answers
// "initok", and at the latest when it ends. "connectnew" posts an
// FVCommShowEvent and the program's end an FVCommFinishedEvent to the
// receiver; both carry the id. Standard error is discarded.
//
// Destroying the object kills a program that still runs and waits for it,
// unless the program was left running (leaveRunning()).
class VAdminComm : public QObject
{
    Q_OBJECT

public:
    static constexpr int startTimeoutMs = 5000;

    VAdminComm(int id, const QString &program, int stampFormat, const QString &host, int port,
               const QString &user, const QString &password, bool debug, QObject *receiver);
    ~VAdminComm() override;

    int id() const { return m_id; }
    // The program's process; null when nothing was started.
    QProcess *process() const { return m_process; }
    bool isRunning() const;
    // The exit code of a program that is not running; 0 when none started.
    int exitStatus() const;
    // Whether the connection record is still held, and its key (-1 if not).
    bool holdsRecord() const;
    int recordKey() const;

    // The arguments after the program's path: the hand-over keyword the
    // administration program shares with the launcher, and "debug".
    static QStringList arguments(bool debug);

    // Lets go of the program without ending it: the record is released, the
    // program's words and end are no longer watched, and destroying the
    // object leaves it running (it owns its own connection to the server).
    void leaveRunning();

    // Releases the block of every record still held (the launcher's end,
    // also on a signal), and how many are held.
    static void releaseAll();
    static int liveCount();

protected Q_SLOTS:
    void slotReceive();
    void slotProcessExited();

private:
    bool createSharedComm(const QString &host, int port, const QString &user, const QString &password);
    void deleteSharedComm();
    void stopVAdmin();

    int m_id;
    int m_stampFormat;
    QProcess *m_process = nullptr;
    std::unique_ptr<FSharedComm> m_sharedComm;
    QPointer<QObject> m_receiver;
    // Processes of programs left running: kept (and never ended) until the
    // launcher exits. The list itself is never destroyed, so that nothing
    // deletes these processes (and with them their programs) at exit.
    static QList<QProcess *> *const s_leftRunning;
};

// The connection records whose blocks are held now, in creation order; each
// is owned by its VAdminComm.
extern QList<FSharedComm *> g_ptrSharedComm;
