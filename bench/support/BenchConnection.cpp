/*
 * Brings up a DBConn to the simulated server in one constructor: it stores the certificate path,
 * starts the connection, and runs events until it is up or the time is out. A failure is not
 * thrown, so callers must ask isConnected().
 */
#include "BenchConnection.h"

#include "AdminSimFixture.h"
#include "DBConn.h"
#include "UtFilePaths.h"
#include "UtKontainer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSettings>
#include <QThread>

BenchConnection::BenchConnection(const AdminSimFixture &sim, int timeoutMs)
{
    {
        const QString file = utSharedSettingsFile();
        QDir().mkpath(QFileInfo(file).absolutePath());
        // The block ends before the connection starts, because destroying the QSettings writes the
        // value to disk.
        QSettings settings(file, QSettings::IniFormat);
        settings.setValue(QStringLiteral("AdminExe/trustFile"), sim.certificatePath());
    }
    m_conn = std::make_unique<DBConn>(sim.host(), sim.port(), QString::fromLatin1(AdminSimFixture::adminUser),
                                      sim.adminPassword());
    m_conn->start(false);
    QElapsedTimer wait;
    wait.start();
    while (!m_conn->isConnected() && wait.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    // kont() gets a plain pointer; m_conn remains the owner.
    if (m_conn->isConnected())
        kont()->saveObject<DBConn>(QLatin1String(utKontDBConn), m_conn.get());
}

BenchConnection::~BenchConnection() = default;

bool BenchConnection::isConnected() const
{
    return m_conn->isConnected();
}
