// Times the Mailing Lists window over a large server: 100,000 lists in 50
// domains (20,000 of them in the first), one of them with 10,000 members
// and 10,000 archive readers, seeded into an in-process stand-in server.
// Reports, as medians of five runs: the window's load against the raw
// "MailingList" select through the protocol client, the big domain's list
// filled from the rows, a switch to a small domain and back, a header sort
// by Description, the big list's dialog from Edit to all pages filled, one
// member edit's registration of changes, and the longest GUI-thread stall.

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchDomainList.h"
#include "BenchHome.h"
#include "BenchRawSelect.h"
#include "BenchRun.h"
#include "BenchStallWatch.h"
#include "DBConn.h"
#include "DBRow.h"
#include "DBTable.h"
#include "MListList.h"
#include "MailingListDlg.h"
#include "MailingListWnd.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VpbMListTable.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int domainCount = 50;
// Defaults only: main replaces this and the two sizes below from the command line, so seed() and
// oneRun() must not run before that.
int listCount = 100000;
int bigDomainLists = listCount / 5;
int bigListEntries = 10000;
// The name seed() gives to list 0, which always falls into the first domain. Changing the name
// format there means changing this too.
const QString bigList = QStringLiteral("list000000");

// Pads to two digits, so 7 becomes bench07.example.
QString domainName(int i)
{
    return QStringLiteral("bench%1.example").arg(i, 2, 10, QLatin1Char('0'));
}

// Writes the rows straight into the server's SQLite file, in one transaction with four prepared
// statements. ok is threaded through each loop, so the first failure ends them all, the
// transaction is not committed, and *error carries the reason.
bool seed(const QString &path, QString *error)
{
    sqlite3 *db = BenchDatabase::open(path, error);
    if (!db)
        return false;
    bool ok = BenchDatabase::exec(db, "PRAGMA synchronous=OFF", error) && BenchDatabase::exec(db, "BEGIN", error);
    // Null from the start, because a failed prepare skips the later ones and sqlite3_finalize
    // accepts null.
    sqlite3_stmt *list = nullptr, *member = nullptr, *reader = nullptr, *domain = nullptr;
    // The one integer ?5, the list's index, spreads several mode columns: index 7 gives ModeLogin
    // 1, ModeMemberPost 3, ModeModeratorPost 1, ReplyToType 2 and Archive 1.
    ok = ok
        && sqlite3_prepare_v2(db,
                              "INSERT INTO \"MailingList\" (\"Name\", \"Domain\", \"Description\", \"SubjectPrefix\", "
                              "\"ModeLogin\", \"ModeMemberPost\", \"ModeNonmemPost\", \"ModeModeratorPost\", "
                              "\"ReplyToType\", \"Language\", \"Archive\") VALUES (?1, ?2, ?3, ?4, ?5 % 3, ?5 % 4, 2, "
                              "?5 % 3, ?5 % 5, 'en', ?5 % 2)",
                              -1, &list, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "INSERT INTO \"MailingListMember\" (\"List\", \"Domain\", \"Kind\", \"Email\", "
                              "\"FullName\") VALUES (?1, ?2, ?3, ?4, ?5)",
                              -1, &member, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "INSERT INTO \"FolderAcl\" (\"Folder\", \"User\", \"Acl\", \"Flag\") VALUES (?1, ?2, 'lr', "
                              "'0')",
                              -1, &reader, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db, "INSERT INTO \"Domain\" (\"Domain\", \"Type\") VALUES (?1, 1)", -1, &domain,
                              nullptr) == SQLITE_OK;
    // Keeps a message that BenchDatabase::exec has already stored, and otherwise asks SQLite
    // before further calls can replace its last error.
    if (!ok && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    for (int d = 0; ok && d < domainCount; ++d) {
        const QByteArray name = domainName(d).toUtf8();
        sqlite3_bind_text(domain, 1, name.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(domain) == SQLITE_DONE;
        // A stepped statement must be reset before it can be bound and run again.
        sqlite3_reset(domain);
    }
    for (int i = 0; ok && i < listCount; ++i) {
        // The first fifth goes to domain 0 and the rest in turn to domains 1 to 49. By default
        // list 20,000 goes to domain 1, 20,048 to domain 49 and 20,049 to domain 1 again, about
        // 1,633 lists each.
        const int d = i < bigDomainLists ? 0 : 1 + (i - bigDomainLists) % (domainCount - 1);
        const QByteArray name = QStringLiteral("list%1").arg(i, 6, 10, QLatin1Char('0')).toUtf8();
        const QByteArray dom = domainName(d).toUtf8();
        // Scrambles the numbers so that the order by Description differs from the order by name:
        // list 1 gets 7919 and list 13 gets 102,947 % 100,000 = 2947. As 7919 shares no factor
        // with 100,000, no number repeats at the default size.
        const QByteArray description = QStringLiteral("List number %1 of %2").arg((i * 7919) % listCount).arg(d).toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the text, as these byte arrays last for one pass
        // only.
        sqlite3_bind_text(list, 1, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(list, 2, dom.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(list, 3, description.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(list, 4, name.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(list, 5, i);
        ok = sqlite3_step(list) == SQLITE_DONE;
        sqlite3_reset(list);
    }
    const QByteArray big = bigList.toUtf8();
    const QByteArray bigDomain = domainName(0).toUtf8();
    // The archive folder's path is what ties the readers in FolderAcl to the big list, so it must
    // contain the same domain and list name as the list's row.
    const QByteArray folder = QStringLiteral("#lists/%1/%2/archive").arg(domainName(0), bigList).toUtf8();
    for (int i = 0; ok && i < bigListEntries; ++i) {
        const QByteArray email = QStringLiteral("member%1@bench.example").arg(i).toUtf8();
        const QByteArray full = QStringLiteral("Member Number %1").arg(i).toUtf8();
        // SQLITE_STATIC passes the pointer without a copy, which holds because big, bigDomain and
        // folder outlive the loop.
        sqlite3_bind_text(member, 1, big.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(member, 2, bigDomain.constData(), -1, SQLITE_STATIC);
        // Every hundredth entry is a moderator: 10,000 entries make 100 moderators and 9,900
        // members.
        sqlite3_bind_text(member, 3, i % 100 == 0 ? "moderators" : "members", -1, SQLITE_STATIC);
        sqlite3_bind_text(member, 4, email.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(member, 5, full.constData(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(member) == SQLITE_DONE;
        sqlite3_reset(member);
        const QByteArray user = QStringLiteral("reader%1@bench.example").arg(i).toUtf8();
        sqlite3_bind_text(reader, 1, folder.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(reader, 2, user.constData(), -1, SQLITE_TRANSIENT);
        // ok comes first, so a failed member insert is neither overwritten nor followed by a
        // reader insert.
        ok = ok && sqlite3_step(reader) == SQLITE_DONE;
        sqlite3_reset(reader);
    }
    if (!ok && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    for (sqlite3_stmt *s : {list, member, reader, domain})
        sqlite3_finalize(s);
    // After a failure there is no COMMIT, and closing the database rolls the open transaction
    // back. The statements are finalized first because sqlite3_close refuses while any are left.
    ok = ok && BenchDatabase::exec(db, "COMMIT", error);
    sqlite3_close(db);
    return ok;
}

// The lists also wait for their per-list tables.
bool listed(MailingListWnd *wnd)
{
    return BenchDomainList::listed(wnd) && wnd->tablesReady();
}

using BenchDomainList::choose;


struct Run
{
    // All in milliseconds. main passes these fields as member pointers to take each one's median
    // over the runs.
    double loadMs = 0, rowsMs = 0, filledMs = 0, stallMs = 0;
    double switchMs = 0, backMs = 0, sortMs = 0, dialogMs = 0, editDiffMs = 0, dialogStallMs = 0;
};

// Measures one fresh window from load to member edit. The steps build on each other: the dialog
// step needs the big domain listed again, and the edit uses the big list's member table. Returns
// false when the lists or the dialog did not fill, so that no partial load enters the medians.
bool oneRun(int lists, Run &run)
{
    // Stored before the window is built, so that it opens on the big domain; the wait for
    // currentDomain() below relies on it.
    kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), domainName(0));
    auto wnd = std::make_unique<MailingListWnd>();
    wnd->resize(1000, 700);
    wnd->show();
    // Started before initView, so the load's stall figure includes the work done inside that call.
    BenchStallWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    wnd->initView(true, 26);
    BenchRun::waitFor([&] { return wnd->domainLoaded(QString()); });
    // Read from the same running clock as filledMs, so the difference of the two is the time spent
    // filling the list after the rows arrived.
    run.rowsMs = BenchRun::msSince(clock);
    BenchRun::waitFor([&] { return listed(wnd.get()) && wnd->currentDomain() == domainName(0); });
    run.filledMs = BenchRun::msSince(clock);
    run.loadMs = run.filledMs;
    run.stallMs = watch.stop();
    // The visible list must hold the first domain's lists only, while the table behind it holds
    // those of all domains: 20,000 and 100,000 by default.
    if (wnd->m_list->topLevelItemCount() != bigDomainLists || wnd->table()->rows().size() != size_t(lists)) {
        std::fprintf(stderr, "listed %d of %d lists\n", wnd->m_list->topLevelItemCount(), bigDomainLists);
        return false;
    }

    clock.restart();
    choose(wnd.get(), domainName(7));
    BenchRun::waitFor([&] { return listed(wnd.get()); });
    run.switchMs = BenchRun::msSince(clock);
    clock.restart();
    choose(wnd.get(), domainName(0));
    BenchRun::waitFor([&] { return listed(wnd.get()); });
    run.backMs = BenchRun::msSince(clock);

    QHeaderView *header = wnd->m_list->header();
    // The header section is taken from the column object, since a column's index and its section
    // need not be the same.
    const int section = wnd->cols().colDb(1)->m_section;
    // The other order than the remembered one, so that it sorts.
    const Qt::SortOrder order = header->sortIndicatorSection() == section
                                        && header->sortIndicatorOrder() == Qt::DescendingOrder
                                    ? Qt::AscendingOrder
                                    : Qt::DescendingOrder;
    clock.restart();
    // Setting the indicator is what starts the sort. Qt signals only a real change of section or
    // order, so repeating the current one would time nothing.
    header->setSortIndicator(section, order);
    BenchRun::waitFor([&] { return listed(wnd.get()); });
    run.sortMs = BenchRun::msSince(clock);

    // The big list's dialog, from Edit until every page is filled.
    for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
        if (wnd->m_list->topLevelItem(i)->text(0) == bigList) {
            // Leaves the big list as the sole selected item, so that Edit has just this one to
            // open.
            wnd->m_list->clearSelection();
            wnd->m_list->topLevelItem(i)->setSelected(true);
        }
    // Set inside the hook; it stays false if the expected dialog never appears or its member list
    // is empty.
    bool filled = false;
    {
        // The hook has to be in place before the click, because the dialog is reached from within
        // click() and nobody is there to answer it. It waits for the dialog to fill, takes the
        // figures and returns a default answer.
        UtDialogHookScope scope([&](const UtDialogRequest &r) {
            UtDialogAnswer a;
            if (auto *d = dynamic_cast<MailingListDlg *>(r.dialog)) {
                // The enabled OK button serves as the sign that the pages are filled.
                BenchRun::waitFor([d] { return d->m_btnOK->isEnabled(); });
                run.dialogMs = BenchRun::msSince(clock);
                filled = d->m_lvMembers->topLevelItemCount() > 0;
                // Peeked here while the watch is still running, so that the closing of the dialog
                // does not enter the figure.
                run.dialogStallMs = watch.peek();
            }
            return a;
        });
        watch.start();
        // Restarted right before the click; the hook reads this same clock through its capture.
        clock.restart();
        wnd->m_btnEdit->click();
        watch.stop();
    }
    if (!filled) {
        std::fprintf(stderr, "the dialog was not filled\n");
        return false;
    }
    // One member's full name edited in the window's table, then registered.
    VpbMListTable *members =
        wnd->getMListTable(bigList, domainName(0), MListList::m_txtMembers, false);
    // Takes the middle row, so a search from either end would have to pass half of the table. at()
    // throws on an empty table.
    members->rows().at(members->rows().size() / 2)->set(QStringLiteral("FullName"), QStringLiteral("Edited Member"));
    clock.restart();
    wnd->setChanges();
    run.editDiffMs = BenchRun::msSince(clock);
    // Comes after the time is read, so it is not part of editDiffMs.
    wnd->resetChanges();
    wnd.reset();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);

    int runs = 5;
    BenchRun::sizeAndRuns(argc, argv, &listCount, &runs, domainCount * 2);
    // Worked out again, as the initializers used the default count. 10,000 lists give 2,000 in the
    // first domain and 1,000 entries; above 100,000 lists the entries stay at 10,000.
    bigDomainLists = listCount / 5;
    bigListEntries = std::min(10000, listCount / 10);

    AdminSimFixture sim;
    QString error;
    // The order matters: seed() needs the database path of the started server, and || skips it
    // when the start failed.
    if (!sim.start(&error) || !seed(sim.databasePath(), &error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    // Raises the client's reply limit to 2,097,152,000 bytes, just below 2^31, before the selects
    // over all lists run.
    tinydb_set_max_reply(2000u * 1024u * 1024u);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    double bytes = 0;
    // The raw select is the baseline for the window's load and runs before any window exists.
    std::vector<double> raw;
    for (int r = 0; r < runs; ++r)
        raw.push_back(BenchRawSelect::run(sim,
                                "select Name, Domain, Description, Comment, Footer, SubjectPrefix, IsPublic, ModeLogin, "
                                "ModeMemberPost, ModeNonmemPost, ModeModeratorPost, ModeratorPostRequestNotify, "
                                "ModeratorSubscribeRequestNotify, SubscribeNotify, SenderHide, ErrorsToModerator, "
                                "ReplyToType, ReplyToEmail, EmptySubject, Language, Archive from MailingList",
                                &bytes));
    sim.clearStatements();

    std::vector<Run> results;
    for (int r = 0; r < runs; ++r) {
        Run run;
        if (!oneRun(listCount, run)) {
            std::fprintf(stderr, "run %d failed\n", r + 1);
            return 1;
        }
        results.push_back(run);
        // Empties the fixture's statement record after each run, so it does not grow from one run
        // to the next.
        sim.clearStatements();
    }
    // Each field gets its own median, so figures printed side by side may come from different
    // runs.
    const auto median = [&](double Run::*field) { return BenchRun::median(results, field); };
    const double rawMs = BenchRun::median(raw);
    std::printf("mailinglists_window: %d lists in %d domains (%d in the first), one of %d members and readers, "
                "median of %d runs\n",
                listCount, domainCount, bigDomainLists, bigListEntries, runs);
    std::printf("  MailingList select through the protocol client: %8.1f ms, %.0f reply bytes\n", rawMs, bytes);
    // The ratio falls back to 0 when the raw time is 0, which avoids a division by zero.
    std::printf("  window load to the big domain listed:           %8.1f ms, %.2fx the raw select (aim <= 2x)\n",
                median(&Run::loadMs), rawMs > 0 ? median(&Run::loadMs) / rawMs : 0);
    // The second figure is the difference of two medians, not the median of the differences per
    // run.
    std::printf("    rows arrived %.1f ms, list filled %.1f ms after them (aim 1000)\n", median(&Run::rowsMs),
                median(&Run::filledMs) - median(&Run::rowsMs));
    std::printf("  switch to a small domain: %.1f ms; back: %.1f ms (aim 500)\n", median(&Run::switchMs),
                median(&Run::backMs));
    std::printf("  header sort by Description: %.1f ms (aim 500)\n", median(&Run::sortMs));
    std::printf("  big list's dialog, Edit to filled: %.1f ms (aim 1000)\n", median(&Run::dialogMs));
    std::printf("  one member edit's setChanges: %.2f ms (aim 50)\n", median(&Run::editDiffMs));
    std::printf("  longest GUI-thread stall: load %.1f ms, dialog %.1f ms (aim 250)\n", median(&Run::stallMs),
                median(&Run::dialogStallMs));
    return 0;
}
