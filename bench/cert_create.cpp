// Times the creation of a self-signed certificate as the console sees it:
// one CreateCertificate call through the SSL certificates window's
// runFunction(), which the GUI thread waits for (the server makes an RSA
// 2048 key, signs and stores it). Reports the median of the runs.
//
//   cert_create [RUNS]   (default 10)

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRun.h"
#include "DBTable.h"
#include "SimEngine.h"
#include "SslCertificatesWnd.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <vector>

int main(int argc, char **argv)
{
    const BenchHome home;
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 10;
    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)) {
        std::fprintf(stderr, "cert_create: %s\n", qPrintable(error));
        return 1;
    }
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "cert_create: no connection\n");
        return 1;
    }
    SslCertificatesWnd wnd(nullptr);
    std::vector<double> figures;
    for (int i = 0; i < runs; ++i) {
        const QString call = SslCertificatesWnd::functionCall(
            QStringLiteral("CreateCertificate"),
            {QStringLiteral("bench%1.example").arg(i), QStringLiteral("Unit"), QStringLiteral("Org"),
             QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("CZ")});
        DBTable table(&link.conn(), call, SslCertificatesWnd::certificateColumns(), false, true);
        QElapsedTimer t;
        t.start();
        const int result = wnd.runFunction(&table, QString());
        figures.push_back(double(t.nsecsElapsed()) / 1e6);
        if (result != 1) {
            std::fprintf(stderr, "cert_create: run %d answered %d\n", i + 1, result);
            return 1;
        }
    }
    std::printf("CreateCertificate round trip, median of %d: %.1f ms\n", runs, BenchRun::median(figures));
    return 0;
}
