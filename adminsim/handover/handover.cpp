// handover: starts an administration program with a connection handed over,
// the way the launcher does, for development runs without the launcher.
//
//   handover --host HOST --port PORT --user USER --password-file FILE
//            [--debug] PROGRAM
//
// It writes the connection record into a new owner-only shared-memory
// block, starts PROGRAM with the hand-over keyword (and "debug"), writes the
// block's key and size to its standard input and waits for it to end. The
// block is released once the program answers "initok", and in any case when
// the program ends or this program is stopped (SIGINT, SIGTERM, SIGHUP: the
// program is stopped too). The exit code is the program's, 1 when it could
// not be started and 2 for bad usage. The password is read from FILE (its
// first line), never from the command line.

#include "FSharedComm.h"
#include "FStreamComm.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int signal)
{
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

void say(const QString &text)
{
    std::fprintf(stderr, "handover: %s\n", qPrintable(text));
    std::fflush(stderr);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Starts an administration program with a connection handed over."));
    parser.addHelpOption();
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("Server address."), QStringLiteral("HOST"),
                                  QStringLiteral("127.0.0.1"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Server port."), QStringLiteral("PORT"),
                                  QStringLiteral("44337"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("User name."), QStringLiteral("USER"),
                                  QStringLiteral("Admin"));
    const QCommandLineOption passwordFile(QStringLiteral("password-file"),
                                          QStringLiteral("File whose first line is the password."),
                                          QStringLiteral("FILE"));
    const QCommandLineOption debug(QStringLiteral("debug"), QStringLiteral("Show the program's debug pane."));
    parser.addOptions({host, port, user, passwordFile, debug});
    parser.addPositionalArgument(QStringLiteral("PROGRAM"), QStringLiteral("The administration program."));
    parser.process(app);
    if (parser.positionalArguments().size() != 1 || !parser.isSet(passwordFile)) {
        say(QStringLiteral("usage: handover --host HOST --port PORT --user USER --password-file FILE [--debug] PROGRAM"));
        return 2;
    }
    bool portOk = false;
    const int portNumber = parser.value(port).toInt(&portOk);
    if (!portOk || portNumber <= 0 || portNumber > 65535) {
        say(QStringLiteral("bad port %1").arg(parser.value(port)));
        return 2;
    }
    QFile file(parser.value(passwordFile));
    if (!file.open(QIODevice::ReadOnly)) {
        say(QStringLiteral("cannot read %1").arg(file.fileName()));
        return 2;
    }
    const QString password = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
    file.close();

    auto record = std::make_unique<FSharedComm>(parser.value(host), portNumber, parser.value(user), password);
    if (!record->write()) {
        say(QStringLiteral("cannot write the connection record"));
        return 1;
    }

    // Signals end the program and release the block through the event loop.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return 1;
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QProcess program;
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
        unsigned char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        say(QStringLiteral("stopping the program (signal %1)").arg(int(byte)));
        record.reset();
        if (program.state() != QProcess::NotRunning) {
            program.terminate();
            if (!program.waitForFinished(5000))
                program.kill();
        }
        app.exit(128 + int(byte));
    });
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(signal, &action, nullptr);

    QStringList arguments{QString::fromLatin1(fHandOverKeyword)};
    if (parser.isSet(debug))
        arguments << QStringLiteral("debug");
    program.setProgram(parser.positionalArguments().first());
    program.setArguments(arguments);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&program, &QProcess::readyReadStandardOutput, &app, [&] {
        while (program.canReadLine()) {
            const QByteArray line = program.readLine();
            if (FStreamComm::commandOfLine(line) == FStreamComm::InitOk && record) {
                record.reset();
                say(QStringLiteral("connection taken over"));
            } else if (!line.trimmed().isEmpty()) {
                say(QStringLiteral("program says %1").arg(QString::fromUtf8(line.trimmed())));
            }
        }
    });
    QObject::connect(&program, &QProcess::finished, &app, [&](int code, QProcess::ExitStatus status) {
        record.reset();
        app.exit(status == QProcess::NormalExit ? code : 1);
    });
    program.start();
    if (!program.waitForStarted(10000)) {
        say(QStringLiteral("cannot start %1").arg(program.program()));
        return 1;
    }
    program.write(FStreamComm::encode(FStreamComm::formatVersion, record->key(), record->size()).toLatin1());
    return app.exec();
}
