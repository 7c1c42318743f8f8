// adminsim: the stand-in administration service.
//   adminsim --listen ADDR:PORT --data DIR (--admin-password S | --admin-password-file F)
//            [--readonly-password S] [--sample-data] [--help]
// The first start makes DIR (0700) with a self-signed certificate
// server.crt, its key server.key and the tables in adminsim.sqlite; later
// starts reuse them. SIGTERM or SIGINT stop the server with exit code 0; a
// server that cannot start exits with 1, bad usage with 2.

#include "SimCommandLine.h"
#include "SimService.h"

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

    SimOptions options;
    QString message;
    switch (SimCommandLine::parse(QCoreApplication::arguments(), &options, &message)) {
    case SimCommandLine::Outcome::Help:
        std::fputs(message.toLocal8Bit().constData(), stdout);
        return 0;
    case SimCommandLine::Outcome::Usage:
        std::fprintf(stderr, "adminsim: %s (see --help)\n", message.toLocal8Bit().constData());
        return 2;
    case SimCommandLine::Outcome::Run:
        break;
    }

    SimService service;
    QString error;
    if (!service.start(options, &error)) {
        std::fprintf(stderr, "adminsim: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("adminsim: listening on %s:%u\n", options.address.toLocal8Bit().constData(),
                unsigned(service.port()));
    std::fflush(stdout);

    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.stop();
    return 0;
}
