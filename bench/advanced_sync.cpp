// Times the two synchronous waits of the Advanced Options pages as the
// console sees them: one tick of the update checker (the last check's time
// and the server clock, read while the GUI thread waits) and the Apply of a
// 256 KiB web-mail logo (the stand-in's limit). Each against the same
// statements sent through the protocol client alone. Reports the medians
// and their ratios.
//
//   advanced_sync [RUNS]   (default 20)

#include "AdminSimFixture.h"
#include "AdvancedLogo.h"
#include "AdvancedUpdateWnd.h"
#include "AdvancedWebmailWnd.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "SimEngine.h"
#include "tinydb.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// The statements through the protocol client; false on a failure.
bool raw(tinydb_h session, const std::vector<QByteArray> &statements)
{
    for (const QByteArray &s : statements) {
        tinydb_query_result r{};
        const int rc = tinydb_send_query(session, s.constData(), &r);
        BenchRun::readEveryCell(r);
        tinydb_free_result(&r);
        if (rc != 0) {
            std::fprintf(stderr, "advanced_sync: %s answered %d\n", s.left(40).constData(), rc);
            return false;
        }
    }
    return true;
}

// A GIF of exactly `bytes` bytes whose last byte names the run, so that
// each run sends a changed logo.
QByteArray logoOfSize(int bytes, int run)
{
    QByteArray gif("GIF89a");
    gif.append(bytes - gif.size(), '\x2a');
    gif[bytes - 1] = char(run & 0x7f);
    return gif;
}

} // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 20;
    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)) {
        std::fprintf(stderr, "advanced_sync: %s\n", qPrintable(error));
        return 1;
    }
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "advanced_sync: no connection\n");
        return 1;
    }
    tinydb_h session = sim.connectAdmin();
    if (!session) {
        std::fprintf(stderr, "advanced_sync: no protocol session\n");
        return 1;
    }

    // The update checker's tick.
    AdvancedUpdateWnd update(nullptr);
    std::vector<double> tick;
    std::vector<double> tickRaw;
    const std::vector<QByteArray> tickStatements = {QByteArrayLiteral("select LastCheck from Update"),
                                                    QByteArrayLiteral("select CurrentTime from Info")};
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        update.slotTimerCheckUpdate();
        tick.push_back(BenchRun::msSince(t));
        t.restart();
        if (!raw(session, tickStatements))
            return 1;
        tickRaw.push_back(BenchRun::msSince(t));
    }

    // The web-mail page's Apply of a logo of the stand-in's largest size.
    AdvancedWebmailWnd webmail(nullptr);
    webmail.loadData(false);
    if (!BenchRun::waitFor([&webmail] { return webmail.logo() != nullptr; }, 20000)) {
        std::fprintf(stderr, "advanced_sync: the web-mail page did not load\n");
        return 1;
    }
    constexpr int logoBytes = 256 * 1024;
    std::vector<double> logo;
    std::vector<double> logoRaw;
    for (int i = 0; i < runs; ++i) {
        webmail.logo()->setNewLogo(logoOfSize(logoBytes, 2 * i));
        webmail.setChanges();
        QElapsedTimer t;
        t.start();
        if (!webmail.applyChanges()) {
            std::fprintf(stderr, "advanced_sync: the logo Apply failed in run %d\n", i + 1);
            return 1;
        }
        logo.push_back(BenchRun::msSince(t));
        const QByteArray call = "select WebmailLogoSet(\"" + logoOfSize(logoBytes, 2 * i + 1).toHex() + "\")";
        t.restart();
        if (!raw(session, {call}))
            return 1;
        logoRaw.push_back(BenchRun::msSince(t));
    }
    tinydb_close(session);

    const double tickMs = BenchRun::median(tick);
    const double tickRawMs = BenchRun::median(tickRaw);
    const double logoMs = BenchRun::median(logo);
    const double logoRawMs = BenchRun::median(logoRaw);
    std::printf("update checker tick, median of %d: %.2f ms (protocol client alone %.2f ms, ratio %.2f)\n", runs,
                tickMs, tickRawMs, tickRawMs > 0 ? tickMs / tickRawMs : 0.0);
    std::printf("256 KiB logo Apply, median of %d: %.2f ms (protocol client alone %.2f ms, ratio %.2f)\n", runs,
                logoMs, logoRawMs, logoRawMs > 0 ? logoMs / logoRawMs : 0.0);
    return 0;
}
