/*
 * Starts a separate program and hands it connection data through a shared-memory record. The
 * constructor writes the record, launches the process and sends the record's key and size to its
 * standard input. The program answers with lines on its standard output: one drops the record,
 * another is passed to the receiver as an event, as is the end of the process. The destructor
 * kills the program unless leaveRunning() has let go of it first.
 */
#include "VAdminComm.h"

#include "FSharedComm.h"
#include "FStreamComm.h"
#include "FVCommFinishedEvent.h"
#include "FVCommShowEvent.h"
#include "UtDebugObject.h"

#include <QCoreApplication>
#include <QProcess>

// Borrowed pointers to the records of all VAdminComm objects. Each record is owned by its
// m_sharedComm and must leave this list before it is destroyed.
QList<FSharedComm *> g_ptrSharedComm;
QList<QProcess *> *const VAdminComm::s_leftRunning = new QList<QProcess *>;

VAdminComm::VAdminComm(int id, const QString &program, int stampFormat, const QString &host, int port,
                       const QString &user, const QString &password, bool debug, QObject *receiver)
    : m_id(id)
    , m_stampFormat(stampFormat)
    , m_receiver(receiver)
{
    // On failure no process is started and no finished event will follow, so the creator has to
    // check isRunning().
    if (!createSharedComm(host, port, user, password)) {
        UtDebugObject::s_instance->warning("Data are not written to shared memory.");
        deleteSharedComm();
        return;
    }

    m_process = new QProcess;
    m_process->setProgram(program);
    m_process->setArguments(arguments(debug));
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // Connected before start(), so that early output or a quick exit is not missed.
    connect(m_process, &QProcess::readyReadStandardOutput, this, &VAdminComm::slotReceive);
    connect(m_process, &QProcess::finished, this, &VAdminComm::slotProcessExited);
    m_process->start();
    if (!m_process->waitForStarted(startTimeoutMs)) {
        UtDebugObject::s_instance->debug(UtDebugObject::LevelRoutine, UtDebugObject::MessageType::alert,
                                         QStringLiteral("VAdminComm: %1 did not start: %2")
                                             .arg(program, m_process->errorString()));
        deleteSharedComm();
        stopVAdmin();
        return;
    }
    m_process->write(FStreamComm::encode(m_stampFormat, m_sharedComm->key(), m_sharedComm->size()).toLatin1());
}

VAdminComm::~VAdminComm()
{
    deleteSharedComm();
    stopVAdmin();
}

QStringList VAdminComm::arguments(bool debug)
{
    QStringList args {QString::fromLatin1(fHandOverKeyword)};
    if (debug)
        args.append(QStringLiteral("debug"));
    return args;
}

bool VAdminComm::isRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

int VAdminComm::exitStatus() const
{
    // Zero also stands for a process that is still running or was never started, so check
    // isRunning() first.
    return m_process && !isRunning() ? m_process->exitCode() : 0;
}

bool VAdminComm::holdsRecord() const
{
    return m_sharedComm && m_sharedComm->hasBlock();
}

int VAdminComm::recordKey() const
{
    return holdsRecord() ? m_sharedComm->key() : -1;
}

bool VAdminComm::createSharedComm(const QString &host, int port, const QString &user, const QString &password)
{
    m_sharedComm = std::make_unique<FSharedComm>(host, port, user, password);
    if (!m_sharedComm->hasBlock())
        return false;
    // Listed before write(), so the record is known even if writing fails; the constructor then
    // removes it through deleteSharedComm().
    g_ptrSharedComm.append(m_sharedComm.get());
    return m_sharedComm->write();
}

void VAdminComm::deleteSharedComm()
{
    // The pointer must leave the list before reset(), or releaseAll() would later use a destroyed
    // record.
    if (m_sharedComm)
        g_ptrSharedComm.removeOne(m_sharedComm.get());
    m_sharedComm.reset();
}

// Gives up the program without ending it. Afterwards isRunning() is false, the receiver gets no
// finished event, and the destructor has nothing to kill.
void VAdminComm::leaveRunning()
{
    deleteSharedComm();
    if (!m_process)
        return;
    m_process->disconnect(this);
    if (m_process->state() == QProcess::NotRunning) {
        delete m_process;
    } else {
        // Deleting a QProcess ends its program: this one is kept instead.
        s_leftRunning->append(m_process);
    }
    m_process = nullptr;
}

void VAdminComm::releaseAll()
{
    // Releases the records but does not delete them; their owners still do that, and removeOne()
    // then finds nothing to remove.
    for (FSharedComm *record : std::as_const(g_ptrSharedComm))
        record->release();
    g_ptrSharedComm.clear();
}

int VAdminComm::liveCount()
{
    return static_cast<int>(g_ptrSharedComm.size());
}

void VAdminComm::stopVAdmin()
{
    if (!m_process)
        return;
    // Disconnecting first keeps the kill from running slotProcessExited(), which would post a
    // finished event for a deliberate stop.
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(startTimeoutMs);
    }
    delete m_process;
    m_process = nullptr;
}

void VAdminComm::slotReceive()
{
    // Handles complete lines only; a partial line stays buffered until its end arrives.
    while (m_process && m_process->canReadLine()) {
        QByteArray line = m_process->readLine();
        // Strips either line ending, so "initok\r\n" compares as "initok".
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line == "initok") {
            deleteSharedComm();
        } else if (line == "connectnew") {
            if (m_receiver)
                QCoreApplication::postEvent(m_receiver, new FVCommShowEvent(m_id));
        }
        // "connectionfailed" and anything else: nothing to do.
    }
}

void VAdminComm::slotProcessExited()
{
    // Words written just before the end are still handled.
    slotReceive();
    // Covers a program that ended without sending initok; if the record is already gone, this does
    // nothing.
    deleteSharedComm();
    // Posting defers delivery, so the receiver's handler runs outside this signal from the
    // process. The event queue takes ownership of the event.
    if (m_receiver)
        QCoreApplication::postEvent(m_receiver, new FVCommFinishedEvent(m_id));
}
