// Start-up time of the console: the stand-in server runs in-process, the
// built postadmin is started through the hand-over ten times (offscreen),
// and each run is timed from the process start to the last start-up
// statement the server receives from it (the start-up tables, the
// highlighting probe and the cluster query). Prints every run and the median,
// first with the splash screen switched off in the shared settings (the
// console's own work), then as a user sees it by default, where the splash
// screen stays up for its minimum time and holds the start-up back.
//
//   postadmin-startup [runs]

#include "AdminSimFixture.h"
#include "FSharedComm.h"
#include "FStreamComm.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QStringList startUpStatements{
    QStringLiteral("select LogList()"), QStringLiteral("select GetCapabilities()"),
    QStringLiteral("select Version, OsCode from Info"), QStringLiteral("select Id from LogHighlighting"),
    QStringLiteral("select ShowClusterStatus()")};

// Milliseconds from the start to the last start-up statement; -1 on failure.
double oneRun(AdminSimFixture &server, const QString &home)
{
    server.clearStatements();
    FSharedComm record(server.host(), server.port(), QString::fromLatin1(AdminSimFixture::adminUser),
                       server.adminPassword());
    if (!record.write()) {
        std::fprintf(stderr, "postadmin-startup: no shared-memory block\n");
        return -1;
    }
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("UT_DIALOGS_AUTOANSWER"), QStringLiteral("default"));
    program.setProcessEnvironment(env);
    program.setProgram(QStringLiteral(POSTADMIN));
    program.setArguments({QString::fromLatin1(fHandOverKeyword)});
    if (!qEnvironmentVariableIsSet("POSTADMIN_STARTUP_VERBOSE"))
        program.setStandardErrorFile(QProcess::nullDevice());
    else
        program.setProcessChannelMode(QProcess::ForwardedChannels);

    QElapsedTimer timer;
    timer.start();
    program.start();
    if (!program.waitForStarted(10000))
        return -1;
    program.write(FStreamComm::encode(FStreamComm::formatVersion, record.key(), record.size()).toLatin1());
    program.waitForBytesWritten(10000);
    double elapsed = -1;
    while (timer.elapsed() < 30000) {
        const QList<quint32> sessions = server.statementSessions();
        if (!sessions.isEmpty()) {
            const QStringList seen = server.statements(sessions.first());
            if (std::all_of(startUpStatements.cbegin(), startUpStatements.cend(),
                            [&](const QString &s) { return seen.contains(s); })) {
                elapsed = double(timer.nsecsElapsed()) / 1e6;
                break;
            }
        }
        // Reads what the program says ("initok") while it waits a little.
        program.waitForReadyRead(1);
        program.readAllStandardOutput();
    }
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    return elapsed;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 10;
    AdminSimFixture server;
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "postadmin-startup: %s\n", qPrintable(error));
        return 1;
    }
    server.setCapabilities({QStringLiteral("FAX-SERVER")});
    QTemporaryDir home;
    QDir(home.path()).mkpath(QStringLiteral(".config/vardo"));
    QFile::copy(server.certificatePath(), home.path() + QStringLiteral("/.config/vardo/admin-trust.pem"));

    for (const bool splash : {false, true}) {
        QSettings shared(home.path() + QStringLiteral("/.config/vardo/adminexe.ini"), QSettings::IniFormat);
        shared.setValue(QStringLiteral("AdminExe/showSplashScreen"), splash);
        shared.sync();
        std::printf("%s\n", splash ? "with the splash screen (default):" : "without the splash screen:");
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double ms = oneRun(server, home.path());
            if (ms < 0) {
                std::fprintf(stderr, "postadmin-startup: run %d did not reach the start-up statements\n", i + 1);
                return 1;
            }
            std::printf("  run %2d: %7.1f ms\n", i + 1, ms);
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        std::printf("  median of %zu runs: %.1f ms (process start to the last start-up statement)\n", n, median);
    }
    return 0;
}
