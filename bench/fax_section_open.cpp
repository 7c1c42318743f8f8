// The Fax Plugin section on a server of many aliases, served by the stand-in
// server in-process: 100,000 aliases over the sample domains (the device page
// loads all of them for the wizard's duplicate check). The section is built
// offscreen. Medians of five runs:
//   - the "select ... from Alias" through the protocol client alone (time and
//     the reply's bytes);
//   - from the section opened: the aliases arrived, the device page enabled;
//     the Alias load alone (from the modems, the select before it, arrived);
//   - the longest GUI-thread stall meanwhile (the largest gap between the
//     ticks of a 10 ms timer);
//   - the configuration wizard's Finish, with its duplicate check against
//     the aliases.
//
//   fax_section_open [aliases] [--runs N]      (default 100000 aliases)

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchRawSelect.h"
#include "BenchRun.h"
#include "BenchStallWatch.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "FaxDevicesWiz.h"
#include "FaxDevicesWnd.h"
#include "FaxWnd.h"
#include "UtDialogs.h"
#include "VListView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

const QStringList aliasDomains{QStringLiteral("example.com"), QStringLiteral("example.org"),
                               QStringLiteral("corp.example.net")};

bool seed(SimEngine &engine, int aliases, QString *error)
{
    const int failed = engine.store().transaction([&] {
        for (int i = 0; i < aliases; ++i) {
            const QString domain = aliasDomains.at(i % aliasDomains.size());
            if (!engine.insertRow(QStringLiteral("Alias"),
                                  {{"Lhs", QStringLiteral("alias%1").arg(i, 6, 10, QLatin1Char('0'))},
                                   {"Rhs", QStringLiteral("user%1@%2").arg(i % 5000).arg(domain)},
                                   {"Domain", domain},
                                   {"Description", QStringLiteral("Forwarding number %1").arg(i)}},
                                  error))
                return 1;
        }
        return 0;
    });
    return failed == 0;
}

struct Run
{
    double aliasesMs = 0, aliasLoadMs = 0, enabledMs = 0, stallMs = 0, finishMs = 0;
    bool wizardFinished = false;
};

// Walks the wizard to its last page as an administrator adding an analog
// modem would, and times Finish.
void driveWizard(FaxDevicesWiz *w, Run &run)
{
    BenchRun::pump([w] { return w->m_page1->isComplete(); });
    w->m_rbAnalog->click();
    while (w->currentPage() != w->m_page4 && w->currentPage()->isComplete())
        w->next();
    w->m_edNumber->setText(QStringLiteral("+15550177"));
    w->next();
    w->m_edAddress->setText(QStringLiteral("faxes@example.com"));
    while (w->currentPage() != w->m_page7 && w->currentPage()->isComplete())
        w->next();
    if (w->currentPage() != w->m_page7)
        return;
    QElapsedTimer clock;
    clock.start();
    w->accept();
    run.finishMs = BenchRun::msSince(clock);
    run.wizardFinished = w->result() == QDialog::Accepted;
}

bool oneRun(int aliases, Run &run)
{
    auto wnd = std::make_unique<FaxWnd>(nullptr);
    wnd->resize(900, 650);
    BenchStallWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    wnd->show();
    wnd->initView(true, 13);
    FaxDevicesWnd *page = wnd->devicesPage();
    // The aliases follow the modems in the page's queue of selects.
    BenchRun::pump([&] { return page->modems()->isLoaded(); });
    const double modemsMs = BenchRun::msSince(clock);
    BenchRun::pump([&] { return page->aliases()->isLoaded(); });
    run.aliasesMs = BenchRun::msSince(clock);
    run.aliasLoadMs = run.aliasesMs - modemsMs;
    BenchRun::pump([&] { return page->isInitialized() && page->m_list->isEnabled() && !page->m_list->isFilling(); });
    run.enabledMs = BenchRun::msSince(clock);
    run.stallMs = watch.stop();
    if (int(page->aliases()->rows().size()) < aliases) {
        std::fprintf(stderr, "loaded %zu of %d aliases\n", page->aliases()->rows().size(), aliases);
        return false;
    }

    const UtDialogs::Hook before = UtDialogs::setHook([&](const UtDialogRequest &r) {
        UtDialogAnswer a;
        a.button = QMessageBox::Ok;
        if (r.kind == UtDialogRequest::Modal) {
            if (auto *w = dynamic_cast<FaxDevicesWiz *>(r.dialog))
                driveWizard(w, run);
            a.result = r.dialog->result();
        }
        return a;
    });
    page->m_btnWizard->click();
    UtDialogs::setHook(before);
    if (!run.wizardFinished) {
        std::fprintf(stderr, "the wizard did not finish\n");
        return false;
    }
    page->resetChanges();
    wnd.reset();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);

    int aliases = 100000;
    int runs = 5;
    BenchRun::sizeAndRuns(argc, argv, &aliases, &runs, 10);

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)
        || !sim.engine().clearTable(QStringLiteral("FAX:FaxDevices"), &error)
        || !sim.engine().clearTable(QStringLiteral("FAX:FaxModems"), &error)
        || !seed(sim.engine(), aliases, &error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    tinydb_set_max_reply(2000u * 1024u * 1024u);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    std::vector<double> rawMs, rawBytes;
    for (int r = 0; r < runs; ++r) {
        double bytes = 0;
        const double ms = BenchRawSelect::run(sim, "select Lhs, Rhs, Domain, Description from Alias", &bytes);
        if (ms < 0) {
            std::fprintf(stderr, "raw select failed\n");
            return 1;
        }
        rawMs.push_back(ms);
        rawBytes.push_back(bytes);
    }
    sim.clearStatements();

    std::vector<Run> results;
    for (int r = 0; r < runs; ++r) {
        Run run;
        if (!oneRun(aliases, run)) {
            std::fprintf(stderr, "run %d failed\n", r + 1);
            return 1;
        }
        results.push_back(run);
    }
    const auto median = [&](double Run::*field) { return BenchRun::median(results, field); };
    const double raw = BenchRun::median(rawMs);
    std::printf("fax_section_open: %d aliases, median of %d runs\n", aliases, runs);
    std::printf("  Alias select through the protocol client: %8.1f ms (%.0f bytes)\n", raw,
                BenchRun::median(rawBytes));
    std::printf("  from section opened: aliases arrived      %8.1f ms\n", median(&Run::aliasesMs));
    std::printf("  the Alias load (modems in to aliases in): %8.1f ms (%.2f x the raw select)\n",
                median(&Run::aliasLoadMs), raw > 0 ? median(&Run::aliasLoadMs) / raw : 0);
    std::printf("                       device page enabled  %8.1f ms (%.1f ms after the rows)\n",
                median(&Run::enabledMs), median(&Run::enabledMs) - median(&Run::aliasesMs));
    std::printf("  longest GUI-thread stall (opened to enabled): %.1f ms\n", median(&Run::stallMs));
    std::printf("  wizard Finish with its duplicate check: %.1f ms\n", median(&Run::finishMs));
    return 0;
}
