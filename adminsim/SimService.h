#pragma once

#include "SimEngine.h"
#include "SimOptions.h"

#include <QString>

#include <memory>

class SimServer;

// One adminsim run: the data folder (0700) with the certificate, its key and
// the tables, the statement engine, and the wire layer listening with the
// users of the options.
class SimService
{
public:
    SimService();
    ~SimService();

    // False with one line of reason when the service cannot start (data
    // folder unusable, port taken, ...).
    bool start(const SimOptions &options, QString *error);
    void stop();

    quint16 port() const;
    SimEngine &engine() { return *m_engine; }

    // Makes the folder 0700 when it is missing; false when it cannot be
    // made or is not a folder.
    static bool prepareDataFolder(const QString &path, QString *error);

private:
    std::unique_ptr<SimEngine> m_engine;
    std::unique_ptr<SimServer> m_server;
};
