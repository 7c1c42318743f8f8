// adminsim: the stand-in administration service.
//   adminsim --listen 127.0.0.1:PORT --data DIR --admin-password SECRET
//            [--readonly-password SECRET]
// The first start makes DIR (0700) with a self-signed certificate
// server.crt and its key server.key; later starts reuse them. SIGTERM or
// SIGINT stop the server; it then exits with 0.

#include "SimCertificate.h"
#include "SimServer.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <pthread.h>

int main(int argc, char **argv)
{
    // Blocked before any thread starts, so only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("adminsim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stand-in administration service"));
    parser.addHelpOption();
    const QCommandLineOption listen(QStringLiteral("listen"),
                                    QStringLiteral("Address and port to listen on."),
                                    QStringLiteral("address:port"));
    const QCommandLineOption data(QStringLiteral("data"),
                                  QStringLiteral("Folder for the certificate and the tables."),
                                  QStringLiteral("folder"));
    const QCommandLineOption admin(QStringLiteral("admin-password"),
                                   QStringLiteral("Password of the user Admin."),
                                   QStringLiteral("password"));
    const QCommandLineOption readOnly(QStringLiteral("readonly-password"),
                                      QStringLiteral("Password of the user ReadOnly."),
                                      QStringLiteral("password"));
    parser.addOptions({listen, data, admin, readOnly});
    parser.process(app);

    auto usage = [](const char *why) {
        std::fprintf(stderr, "adminsim: %s\n", why);
        return 2;
    };
    if (!parser.isSet(listen) || !parser.isSet(data))
        return usage("--listen and --data are required");
    if (!parser.isSet(admin) && !parser.isSet(readOnly))
        return usage("give --admin-password or --readonly-password");

    const QString where = parser.value(listen);
    const qsizetype colon = where.lastIndexOf(QLatin1Char(':'));
    bool portOk = false;
    const uint portNumber = colon > 0 ? where.mid(colon + 1).toUInt(&portOk) : 0;
    if (!portOk || portNumber > 65535)
        return usage("--listen takes address:port");

    const std::string folder = parser.value(data).toStdString();
    std::string error;
    if (!SimCertificate::ensureInFolder(folder, &error))
        return usage(error.c_str());

    SimServerConfig config;
    config.address = where.left(colon).toStdString();
    config.port = static_cast<std::uint16_t>(portNumber);
    config.certificateFile = SimCertificate::certificatePath(folder);
    config.keyFile = SimCertificate::keyPath(folder);
    if (parser.isSet(admin))
        config.users.push_back({"Admin", parser.value(admin).toStdString(), 3});
    if (parser.isSet(readOnly))
        config.users.push_back({"ReadOnly", parser.value(readOnly).toStdString(), 1});

    SimServer server(std::move(config));
    if (!server.start(&error))
        return usage(error.c_str());
    std::printf("adminsim: listening on %s:%u\n", where.left(colon).toUtf8().constData(),
                unsigned(server.port()));
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    server.stop();
    return 0;
}
