/*
 * Brings one adminsim run up in dependency order and takes it down again. start() readies the
 * folder, the certificate and the engine's data before the server listens, then joins the two by
 * callbacks: requests and login notices go from server to engine, update notices from engine to
 * server. A failing step ends start() with its reason in *error. stop() takes down the server half
 * only; the engine stays until the service is destroyed.
 */
#include "SimService.h"

#include "SimCertificate.h"
#include "SimServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

SimService::SimService()
    : m_engine(std::make_unique<SimEngine>())
{
}

SimService::~SimService()
{
    stop();
}

bool SimService::prepareDataFolder(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        const int err = errno;
        // A missing parent: make it too, the last level still 0700.
        if (err != ENOENT || !QDir().mkpath(QFileInfo(path).absolutePath())
            || ::mkdir(native.constData(), 0700) != 0) {
            *error = QStringLiteral("cannot create the data folder %1: %2")
                         .arg(path, QString::fromLocal8Bit(std::strerror(err)));
            return false;
        }
    }
    // mkdir reports EEXIST for a plain file as well, so what stands at the path is checked here in
    // every case.
    const QFileInfo info(path);
    if (!info.isDir() || !info.isWritable()) {
        *error = QStringLiteral("the data folder %1 is not a writable folder").arg(path);
        return false;
    }
    return true;
}

bool SimService::start(const SimOptions &options, QString *error)
{
    if (!prepareDataFolder(options.dataDir, error))
        return false;
    const std::string folder = QFile::encodeName(options.dataDir).toStdString();
    std::string reason;
    if (!SimCertificate::ensureInFolder(folder, &reason)) {
        *error = QStringLiteral("cannot make the certificate: %1").arg(QString::fromStdString(reason));
        return false;
    }
    if (!m_engine->open(options.dataDir, error))
        return false;
    if (options.sampleData && !m_engine->fillSampleData(error))
        return false;

    SimServerConfig config;
    config.address = options.address.toStdString();
    config.port = options.port;
    config.certificateFile = SimCertificate::certificatePath(folder);
    config.keyFile = SimCertificate::keyPath(folder);
    config.users.push_back({"Admin", options.adminPassword.toStdString(), 3});
    if (options.readOnlyUser)
        config.users.push_back({"ReadOnly", options.readOnlyPassword.toStdString(), 1});
    SimEngine *engine = m_engine.get();
    // The lambda holds a bare engine pointer; m_engine is declared before m_server and is
    // therefore destroyed after it.
    config.handler = [engine](const SimRequest &request) { return engine->handle(request); };
    m_server = std::make_unique<SimServer>(std::move(config));
    if (!m_server->start(&reason)) {
        *error = QString::fromStdString(reason);
        m_server.reset();
        return false;
    }
    SimServer *server = m_server.get();
    m_engine->setUpdateNotifier([server](qint8 logId, quint32 stamp, quint32 lines) {
        return server->emitDatagram(logId, stamp, lines);
    });
    server->setLoginObserver([engine](const std::string &user, const std::string &peer, bool accepted) {
        engine->noteLogin(QString::fromStdString(user), QString::fromStdString(peer), accepted);
    });
    return true;
}

void SimService::stop()
{
    if (m_server) {
        // The notifier holds a bare pointer to the server, so the engine has to drop it before
        // that server is destroyed.
        m_engine->setUpdateNotifier({});
        m_server->stop();
        m_server.reset();
    }
}

quint16 SimService::port() const
{
    // 0 while no server exists, as before start() and after stop().
    return m_server ? m_server->port() : 0;
}
