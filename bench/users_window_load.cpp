// The users window over one domain of many users with statistics for all,
// served by the stand-in server in-process (seeded through its database
// file in one transaction). The window is built offscreen on the sample
// population, then the big domain is chosen. Medians of five runs:
//   - from the domain chosen: the User rows arrived, the statistics
//     arrived, the list filled, and the longest GUI-thread stall meanwhile
//     (the largest gap between the ticks of a 10 ms timer);
//   - the reply bytes of both selects and their time through the protocol
//     client alone;
//   - a search refill for a three-letter text; a header sort by "Full
//     name" and by "Storage quota";
//   - a switch back to the domain from the cache (statements sent, time);
//   - heap in use after the load, per user and against the reply bytes,
//     and the part of it the window held open on the sample domain before
//     (the console's: what the in-process stand-in keeps of its replies
//     is left out);
//   - removing 10,000 users with "OK for All" and Delete, until the
//     statements are registered (time, longest stall, statements); the
//     question stays open 30 ms with the event loop running, as a
//     dialog's does, and that time is left out.
//
//   users_window_load [users] [--runs N]      (default 100000 users)

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchDomainList.h"
#include "BenchHome.h"
#include "BenchRawSelect.h"
#include "BenchRun.h"
#include "BenchStallWatch.h"
#include "DBConn.h"
#include "DBTable.h"
#include "SimRowBlocks.h"
#include "UserFolderDlg.h"
#include "UserWnd.h"
#include "UtDebugObject.h"
#include "UtDialogs.h"
#include "VpbUserTable.h"
#include "UtKontainer.h"
#include "VListView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

namespace {

const QString bigDomain = QStringLiteral("big.example");

const char *const protocols[] = {"POP3", "POP3S", "IMAP", "IMAPS", "HTTP",
                                 "HTTPS", "LDAP", "LDAPS", "NNTP", "NNTPS"};

// The big domain's users, one mailbox folder and one or two login records
// each, in one transaction.
bool seed(const QString &path, int users, QString *error)
{
    sqlite3 *db = BenchDatabase::open(path, error);
    if (!db)
        return false;
    bool ok = BenchDatabase::exec(db, "PRAGMA synchronous=OFF", error) && BenchDatabase::exec(db, "BEGIN", error);
    sqlite3_stmt *user = nullptr, *folder = nullptr, *login = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
                              "INSERT INTO \"User\" (\"Name\", \"Domain\", \"Account_enabled\", \"Auth_type\", "
                              "\"Rights\", \"Qstorage\", \"Qmessage\", \"Fullname\", \"Description\", "
                              "\"$RowSource\") VALUES (?1, ?2, 1, 0, 0, ?3, ?4, ?5, ?6, 0)",
                              -1, &user, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "INSERT INTO \"MailStoreFolder\" (\"User\", \"Path\", \"Size\", \"Items\", \"Kept\") "
                              "VALUES (?1, 'INBOX', ?2, ?3, 0)",
                              -1, &folder, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "INSERT INTO \"MailStoreLogin\" (\"User\", \"Protocol\", \"Time\", \"Count\") "
                              "VALUES (?1, ?2, ?3, ?4)",
                              -1, &login, nullptr) == SQLITE_OK;
    if (!ok && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    const QByteArray domain = bigDomain.toUtf8();
    std::mt19937 random(20261218);
    for (int i = 0; ok && i < users; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "u%06d", i);
        const std::string address = std::string(name) + "@" + domain.constData();
        const std::string full = BenchDatabase::word(random, 3, 9) + " " + BenchDatabase::word(random, 4, 10);
        const std::string description = BenchDatabase::word(random, 0, 24);
        sqlite3_bind_text(user, 1, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 2, domain.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_int64(user, 3, sqlite3_int64(random() % 4) * 1048576 * 100); // 0: unlimited
        sqlite3_bind_int64(user, 4, sqlite3_int64(random() % 3) * 5000);
        sqlite3_bind_text(user, 5, full.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 6, description.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(user) == SQLITE_DONE;
        sqlite3_reset(user);
        sqlite3_bind_text(folder, 1, address.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(folder, 2, sqlite3_int64(random() % 4000000000u));
        sqlite3_bind_int64(folder, 3, sqlite3_int64(random() % 20000));
        ok = ok && sqlite3_step(folder) == SQLITE_DONE;
        sqlite3_reset(folder);
        for (int l = 0; ok && l < 1 + i % 2; ++l) {
            sqlite3_bind_text(login, 1, address.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(login, 2, protocols[(i + l * 3) % 10], -1, SQLITE_STATIC);
            sqlite3_bind_int64(login, 3, sqlite3_int64(1600000000 + random() % 200000000));
            sqlite3_bind_int64(login, 4, sqlite3_int64(random() % 5000));
            ok = sqlite3_step(login) == SQLITE_DONE;
            sqlite3_reset(login);
        }
        if (!ok)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_finalize(user);
    sqlite3_finalize(folder);
    sqlite3_finalize(login);
    ok = ok && BenchDatabase::exec(db, "COMMIT", error);
    sqlite3_close(db);
    return ok;
}

using BenchDomainList::choose;
using BenchDomainList::listed;

int statementCount(AdminSimFixture &sim)
{
    int n = 0;
    for (quint32 s : sim.statementSessions())
        n += int(sim.statements(s).size());
    return n;
}

struct Run
{
    double usersMs = 0, statsMs = 0, filledMs = 0, stallMs = 0;
    double searchMs = 0, searchRows = 0, sortNameMs = 0, sortQuotaMs = 0;
    double backMs = 0, backStatements = 0, heapBytes = 0, windowHeapBytes = 0, loadReplyBytes = 0;
    double removeMs = 0, removeStallMs = 0, removeStatements = 0, removeQuestions = 0;
};

bool oneRun(AdminSimFixture &sim, int users, Run &run)
{
    kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), QStringLiteral("example.com"));
    // The console's heap: the in-process stand-in's kept reply memory is
    // the server's, not the window's.
    const auto consoleHeap = [] { return BenchRun::heapBytes() - double(SimRowBlocks::keptOnAllThreads()); };
    const double heapBefore = consoleHeap();
    auto wnd = std::make_unique<UserWnd>();
    wnd->resize(1000, 700);
    wnd->show();
    wnd->initView(true, 23);
    if (!BenchRun::waitFor([&] { return listed(wnd.get()); }))
        return false;
    // The quota column shown, as an administrator does once.
    wnd->cols().colDb(7)->setVisible(true);
    wnd->updateView();
    BenchRun::pump([&] { return listed(wnd.get()); });
    // What the window holds open on the sample domain before the big one:
    // its widgets, its paint buffer, the sample rows.
    run.windowHeapBytes = consoleHeap() - heapBefore;

    const quint64 bytesBefore = BenchRawSelect::replyBytes(sim);
    BenchStallWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    choose(wnd.get(), bigDomain);
    UserWnd::UGTables *rec = nullptr;
    BenchRun::pump([&] { return (rec = wnd->record(bigDomain)) && rec->users->isLoaded(); });
    run.usersMs = BenchRun::msSince(clock);
    BenchRun::pump([&] { return rec->stats && rec->stats->isLoaded(); });
    run.statsMs = BenchRun::msSince(clock);
    BenchRun::pump([&] { return listed(wnd.get()); });
    run.filledMs = BenchRun::msSince(clock);
    run.stallMs = watch.stop();
    run.loadReplyBytes = double(BenchRawSelect::replyBytes(sim) - bytesBefore);
    if (wnd->m_list->topLevelItemCount() != users) {
        std::fprintf(stderr, "listed %d of %d users\n", wnd->m_list->topLevelItemCount(), users);
        return false;
    }
    run.heapBytes = consoleHeap() - heapBefore;

    // A search refill, then back to all.
    wnd->searchEdit()->setText(QStringLiteral("abc"));
    clock.restart();
    wnd->slotSearchExecute();
    BenchRun::pump([&] { return listed(wnd.get()); });
    run.searchMs = BenchRun::msSince(clock);
    run.searchRows = wnd->m_list->topLevelItemCount();
    wnd->searchEdit()->setText(QString());
    wnd->slotSearchExecute();
    BenchRun::pump([&] { return listed(wnd.get()); });

    QHeaderView *header = wnd->m_list->header();
    const auto sortBy = [&](int registryIndex) {
        const int section = wnd->cols().colDb(registryIndex)->m_section;
        const Qt::SortOrder order = header->sortIndicatorSection() == section
                                        && header->sortIndicatorOrder() == Qt::AscendingOrder
                                    ? Qt::DescendingOrder
                                    : Qt::AscendingOrder;
        QElapsedTimer t;
        t.start();
        header->setSortIndicator(section, order);
        BenchRun::pump([&] { return listed(wnd.get()); });
        return BenchRun::msSince(t);
    };
    run.sortNameMs = sortBy(1);
    run.sortQuotaMs = sortBy(7);

    choose(wnd.get(), QStringLiteral("example.com"));
    BenchRun::pump([&] { return listed(wnd.get()); });
    const int statements = statementCount(sim);
    clock.restart();
    choose(wnd.get(), bigDomain);
    BenchRun::pump([&] { return listed(wnd.get()); });
    run.backMs = BenchRun::msSince(clock);
    run.backStatements = statementCount(sim) - statements;

    // The first 10,000 users removed with one question answered "Delete"
    // and "OK for All"; nothing is applied.
    const int removing = std::min(10000, users);
    QAbstractItemModel *model = wnd->m_list->model();
    wnd->m_list->selectionModel()->select(
        QItemSelection(model->index(0, 0), model->index(removing - 1, 0)),
        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    int questions = 0;
    // A question is open a moment before it is answered, and the window
    // goes on meanwhile, as under a dialog's own event loop: the time is
    // not the removal's.
    double askedMs = 0;
    const UtDialogs::Hook previous = UtDialogs::setHook([&questions, &askedMs](const UtDialogRequest &r) {
        UtDialogAnswer a;
        if (auto *d = qobject_cast<UserFolderDlg *>(r.dialog)) {
            ++questions;
            QElapsedTimer open;
            open.start();
            BenchRun::pump([&] { return BenchRun::msSince(open) > 30; });
            askedMs += BenchRun::msSince(open);
            d->m_rbDelete->click();
            d->m_btnOKAll->click();
        }
        a.button = QMessageBox::Yes;
        return a;
    });
    watch.start();
    clock.restart();
    wnd->m_btnRemove->click();
    run.removeMs = BenchRun::msSince(clock) - askedMs;
    // A few ticks more, so that the gap the removal made is measured.
    QElapsedTimer after;
    after.start();
    BenchRun::pump([&] { return BenchRun::msSince(after) > 30; });
    run.removeStallMs = watch.stop();
    UtDialogs::setHook(previous);
    run.removeQuestions = questions;
    run.removeStatements = wnd->db()->ctrl()->statements().size();
    if (wnd->m_list->topLevelItemCount() != users - removing) {
        std::fprintf(stderr, "removed %d of %d users\n", users - wnd->m_list->topLevelItemCount(), removing);
        return false;
    }
    wnd->resetChanges();
    wnd.reset();
    sim.clearStatements();
    return true;
}

double loadAverage()
{
    double one = 0;
    if (FILE *f = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(f, "%lf", &one) != 1)
            one = 0;
        std::fclose(f);
    }
    return one;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);
    // Debug messages go to the devices switched on, as in the console from
    // its start; none is, so nothing is held for a later replay.
    UtDebugObject::s_instance->setForward(true);

    int users = 100000;
    int runs = 5;
    BenchRun::sizeAndRuns(argc, argv, &users, &runs);

    AdminSimFixture sim;
    QString error;
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)
        || !sim.engine().insertRow(QStringLiteral("Domain"), {{"Domain", bigDomain}, {"Type", "1"}}, &error)
        || !seed(sim.databasePath(), users, &error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    tinydb_set_max_reply(2000u * 1024u * 1024u);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    const QString literal = QStringLiteral("'") + bigDomain + u'\'';
    double userBytes = 0, statsBytes = 0;
    std::vector<double> rawUsers, rawStats;
    for (int r = 0; r < runs; ++r) {
        rawUsers.push_back(BenchRawSelect::run(sim,
                                     ("select Name, Domain, Account_enabled, Auth_type, Password, PIN, Rights, "
                                      "Groups, MailAddress, ForwardMode, ForwardAddress, HomeServer, "
                                      "MailboxLocation, Qstorage, Qmessage, MaxOutgoingMessageSize, DefSpamFilter, "
                                      "Fullname, Description, Email, Authorization, $RowSource from User where "
                                      "Domain = "
                                      + literal)
                                         .toUtf8(),
                                     &userBytes));
        rawStats.push_back(BenchRawSelect::run(sim, ("select ShowUserStats(\"" + bigDomain + "\")").toUtf8(), &statsBytes));
    }
    sim.clearStatements();

    std::vector<Run> results;
    const double loadBefore = loadAverage();
    for (int r = 0; r < runs; ++r) {
        Run run;
        if (!oneRun(sim, users, run)) {
            std::fprintf(stderr, "run %d failed\n", r + 1);
            return 1;
        }
        results.push_back(run);
    }
    const double loadAfter = loadAverage();
    const auto median = [&](double Run::*field) { return BenchRun::median(results, field); };
    const double replies = userBytes + statsBytes;
    std::printf("users_window_load: %d users, median of %d runs (load average %.1f before, %.1f after)\n", users,
                runs, loadBefore, loadAfter);
    std::printf("  User select through the protocol client: %8.1f ms, %.0f reply bytes\n",
                BenchRun::median(rawUsers), userBytes);
    std::printf("  statistics through the protocol client:  %8.1f ms, %.0f reply bytes\n",
                BenchRun::median(rawStats), statsBytes);
    const double rawUsersMs = BenchRun::median(rawUsers);
    const double rawBothMs = rawUsersMs + BenchRun::median(rawStats);
    std::printf("  from domain chosen: User rows arrived     %8.1f ms, %.2fx the raw User select\n",
                median(&Run::usersMs), rawUsersMs > 0 ? median(&Run::usersMs) / rawUsersMs : 0);
    std::printf("                      statistics arrived    %8.1f ms, %.2fx both raw selects\n",
                median(&Run::statsMs), rawBothMs > 0 ? median(&Run::statsMs) / rawBothMs : 0);
    std::printf("                      list filled           %8.1f ms (%.1f ms after the statistics)\n",
                median(&Run::filledMs), median(&Run::filledMs) - median(&Run::statsMs));
    std::printf("  longest GUI-thread stall (domain chosen to filled): %.1f ms (aim 250)\n", median(&Run::stallMs));
    std::printf("  search refill \"abc\": %.1f ms (%.0f rows)\n", median(&Run::searchMs), median(&Run::searchRows));
    std::printf("  header sort by Full name: %.1f ms; by Storage quota: %.1f ms\n", median(&Run::sortNameMs),
                median(&Run::sortQuotaMs));
    std::printf("  switch back from the cache: %.1f ms (aim 1000), %.0f statements\n", median(&Run::backMs),
                median(&Run::backStatements));
    std::printf("  heap after the load: %.0f bytes, %.0f per user, %.2fx the reply bytes (%.0f; aim <= 3x)\n",
                median(&Run::heapBytes), median(&Run::heapBytes) / users,
                replies > 0 ? median(&Run::heapBytes) / replies : 0, replies);
    const double loadHeap = median(&Run::heapBytes) - median(&Run::windowHeapBytes);
    std::printf("    of it the window open on the sample domain before: %.0f bytes; the load's own: %.0f per user, "
                "%.2fx the reply bytes\n",
                median(&Run::windowHeapBytes), loadHeap / users, replies > 0 ? loadHeap / replies : 0);
    std::printf("  removing %d users (OK for All, Delete) until registered: %.1f ms, longest stall %.1f ms (aim 250), "
                "%.0f question(s), %.0f statements\n",
                std::min(10000, users), median(&Run::removeMs), median(&Run::removeStallMs),
                median(&Run::removeQuestions), median(&Run::removeStatements));
    return 0;
}
