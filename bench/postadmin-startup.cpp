// Start-up time of the console: the stand-in server runs in-process, the
// built postadmin is started through the hand-over ten times (offscreen),
// and each run is timed from the process start to the last start-up
// statement the server receives from it (the start-up tables, the
// highlighting probe and the cluster query). Prints every run and the median,
// first with the splash screen switched off in the shared settings (the
// console's own work), then as a user sees it by default, where the splash
// screen stays up for its minimum time and holds the start-up back. Each
// run also gives the console's own CPU time (all its threads) up to that
// statement and once the start has settled (half a second later: the
// window painted, the console idle).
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

// The CPU time of every thread of the process so far, in milliseconds (the
// scheduler's nanosecond account); -1 when it cannot be read.
double cpuMs(qint64 pid)
{
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    if (ids.isEmpty())
        return -1;
    qint64 ns = 0;
    for (const QString &id : ids) {
        QFile stat(tasks.filePath(id + QStringLiteral("/schedstat")));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        ns += stat.readAll().split(' ').value(0).toLongLong();
    }
    return double(ns) / 1e6;
}

struct Figures
{
    double elapsedMs = -1; // process start to the last start-up statement; -1 on failure
    double cpuMs = -1;     // the console's CPU time until then
    double settledCpuMs = -1; // and half a second later
};

Figures oneRun(AdminSimFixture &server, const QString &home)
{
    server.clearStatements();
    FSharedComm record(server.host(), server.port(), QString::fromLatin1(AdminSimFixture::adminUser),
                       server.adminPassword());
    if (!record.write()) {
        std::fprintf(stderr, "postadmin-startup: no shared-memory block\n");
        return {};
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
        return {};
    program.write(FStreamComm::encode(FStreamComm::formatVersion, record.key(), record.size()).toLatin1());
    program.waitForBytesWritten(10000);
    Figures f;
    while (timer.elapsed() < 30000) {
        const QList<quint32> sessions = server.statementSessions();
        if (!sessions.isEmpty()) {
            const QStringList seen = server.statements(sessions.first());
            if (std::all_of(startUpStatements.cbegin(), startUpStatements.cend(),
                            [&](const QString &s) { return seen.contains(s); })) {
                f.elapsedMs = double(timer.nsecsElapsed()) / 1e6;
                f.cpuMs = cpuMs(program.processId());
                QElapsedTimer settle;
                settle.start();
                while (settle.elapsed() < 500) {
                    program.waitForReadyRead(10);
                    program.readAllStandardOutput();
                }
                f.settledCpuMs = cpuMs(program.processId());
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
    return f;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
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
        std::vector<double> times, cpu, settled;
        for (int i = 0; i < runs; ++i) {
            const Figures f = oneRun(server, home.path());
            if (f.elapsedMs < 0) {
                std::fprintf(stderr, "postadmin-startup: run %d did not reach the start-up statements\n", i + 1);
                return 1;
            }
            std::printf("  run %2d: %7.1f ms, console CPU %6.1f ms, settled %6.1f ms\n", i + 1,
                        f.elapsedMs, f.cpuMs, f.settledCpuMs);
            times.push_back(f.elapsedMs);
            cpu.push_back(f.cpuMs);
            settled.push_back(f.settledCpuMs);
        }
        std::printf("  median of %zu runs: %.1f ms (process start to the last start-up statement), "
                    "console CPU %.1f ms, settled %.1f ms\n",
                    times.size(), median(times), median(cpu), median(settled));
    }
    return 0;
}
