// The groups window over one domain of many users and groups, served by the
// stand-in server in-process (seeded through its database file in one
// transaction): 100,000 users in 0 to 3 groups each, 5,000 groups, one of
// them with 10,000 members. The window is built offscreen on the sample
// population, then the big domain is chosen. Medians of five runs:
//   - the Group and User selects through the protocol client alone;
//   - from the domain chosen: both tables arrived, the list filled (and the
//     part after the rows arrived), the longest GUI-thread stall meanwhile
//     (the largest gap between the ticks of a 10 ms timer);
//   - a search refill; a header sort by "Description";
//   - the big group's dialog from Edit to its members shown;
//   - the big group's removal to its statements filed.
//
//   groups_window [users] [--runs N]      (default 100000 users)

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchDatabase.h"
#include "BenchDomainList.h"
#include "BenchHome.h"
#include "BenchRawSelect.h"
#include "BenchRun.h"
#include "BenchStallWatch.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "GroupDlg.h"
#include "GroupWnd.h"
#include "UtKontainer.h"
#include "VListView.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLineEdit>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Shared by the seeded rows, the Domain row that main inserts, the where clause of the raw selects
// and the choice made in the window. All of them have to carry the same name, or the window lists
// nothing that was seeded.
const QString bigDomain = QStringLiteral("big.example");
// Has to equal groupName(0), the group that seed() fills with every tenth user. A different
// spelling makes the findRow lookup in oneRun fail and ends the bench.
const QString bigGroup = QStringLiteral("g00000");

// Pads the number to five digits, so 42 gives "g00042" and text order equals number order up to
// 99999. With 5,000 groups the search text "g01" starts the names g01000 to g01999. The buffer has
// room for the letter, any int and the closing zero.
std::string groupName(int i)
{
    char name[16];
    std::snprintf(name, sizeof name, "g%05d", i);
    return name;
}

// The big domain's groups and users in one transaction; the first group
// has every tenth user as a member, the others 0 to 3 groups at random.
bool seed(const QString &path, int users, int groups, QString *error)
{
    sqlite3 *db = BenchDatabase::open(path, error);
    if (!db)
        return false;
    bool ok = BenchDatabase::exec(db, "PRAGMA synchronous=OFF", error) && BenchDatabase::exec(db, "BEGIN", error);
    // Null from the start, so that the sqlite3_finalize calls below do nothing for a statement
    // that was not prepared.
    sqlite3_stmt *user = nullptr, *group = nullptr;
    ok = ok
        && sqlite3_prepare_v2(db,
                              "INSERT INTO \"User\" (\"Name\", \"Domain\", \"Account_enabled\", \"Auth_type\", "
                              "\"Rights\", \"Groups\", \"Fullname\", \"Description\", \"$RowSource\") "
                              "VALUES (?1, ?2, 1, 0, 0, ?3, ?4, ?5, 0)",
                              -1, &user, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(db,
                              "INSERT INTO \"Group\" (\"Name\", \"Domain\", \"Description\", \"Rights\", "
                              "\"MailAddress\", \"$RowSource\", \"$RowActive\") VALUES (?1, ?2, ?3, 0, ?4, 0, 0)",
                              -1, &group, nullptr) == SQLITE_OK;
    // Fills in the SQLite message when the error text is still empty, so one left by an earlier
    // step stays.
    if (!ok && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    // Bound with SQLITE_STATIC, which means SQLite keeps the pointer and takes no copy. This array
    // therefore has to live until both loops are done. The other texts end with their loop turn
    // and are bound as SQLITE_TRANSIENT, which copies them.
    const QByteArray domain = bigDomain.toUtf8();
    // The fixed seed repeats the same draws each time the program runs, so timings of equal sizes
    // compare the same population. An added or moved draw changes all the data after it.
    std::mt19937 random(20261218);
    for (int i = 0; ok && i < groups; ++i) {
        const std::string name = groupName(i);
        const std::string description = BenchDatabase::word(random, 4, 24);
        // A JSON array with one text, such as ["g00042"]. Group names hold just letters and
        // digits, so nothing needs escaping.
        const std::string addresses = "[\"" + name + "\"]";
        sqlite3_bind_text(group, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(group, 2, domain.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(group, 3, description.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(group, 4, addresses.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(group) == SQLITE_DONE;
        // An executed statement has to be reset before its parameters can be bound again for the
        // next row.
        sqlite3_reset(group);
    }
    for (int i = 0; ok && i < users; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "u%06d", i);
        std::vector<std::string> names;
        // Users 0, 10, 20 and so on join the big group. For 100,000 users that makes 10,000
        // members.
        if (i % 10 == 0)
            names.push_back(groupName(0));
        // For a tenth user one group is already taken, so the draw of 0 to 3 becomes -1 to 2 and
        // the total stays at 3 or fewer. With -1 the loop below does not run.
        const int more = int(random() % 4) - (i % 10 == 0 ? 1 : 0);
        // The index runs from 1 to groups - 1, so group 0 gets no extra members and its size stays
        // predictable. The max keeps the modulo from dividing by zero when there is one group.
        for (int g = 0; g < more; ++g)
            names.push_back(groupName(1 + int(random() % unsigned(std::max(1, groups - 1)))));
        // Builds the JSON array by hand: no groups give [], two give ["g00000","g00017"]. The
        // comma goes before each name but the first.
        std::string list = "[";
        for (size_t g = 0; g < names.size(); ++g)
            list += (g ? ",\"" : "\"") + names[g] + "\"";
        list += "]";
        const std::string full = BenchDatabase::word(random, 3, 9) + " " + BenchDatabase::word(random, 4, 10);
        const std::string description = BenchDatabase::word(random, 0, 24);
        sqlite3_bind_text(user, 1, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 2, domain.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(user, 3, list.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 4, full.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(user, 5, description.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(user) == SQLITE_DONE;
        sqlite3_reset(user);
        if (!ok)
            *error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    // Both statements are finalized before the close, since sqlite3_close refuses a connection
    // that still has statements.
    sqlite3_finalize(user);
    sqlite3_finalize(group);
    // After a failure the COMMIT is skipped, and closing the connection rolls the open transaction
    // back, so no partly seeded population remains.
    ok = ok && BenchDatabase::exec(db, "COMMIT", error);
    sqlite3_close(db);
    return ok;
}

using BenchDomainList::choose;
using BenchDomainList::listed;

// The select through the protocol client alone.
double rawSelect(AdminSimFixture &sim, const QByteArray &statement)
{
    // Filled in by the run but not used here; the caller wants the time.
    double bytes = 0;
    return BenchRawSelect::run(sim, statement, &bytes);
}

// The results of one run. The row and statement counts are doubles too, because main takes each
// median through a pointer to a double member.
struct Run
{
    // tablesMs and filledMs count from the same start, so filledMs includes tablesMs. The other
    // times each restart the clock.
    double tablesMs = 0, filledMs = 0, stallMs = 0, searchMs = 0, searchRows = 0, sortMs = 0;
    double dialogMs = 0, members = 0, removeMs = 0, statements = 0;
};

// Runs the steps in a fixed order on one new window: load, search, sort, dialog, removal. Later
// steps use the record found by the load. Returns false when the list does not fill, has the wrong
// number of groups or lacks the big group; a wrong sort order is just printed.
bool oneRun(int groups, Run &run)
{
    // Puts the stored domain back before each window, since the run before chose the big one and
    // the timing has to start from another domain.
    kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), QStringLiteral("example.com"));
    auto wnd = std::make_unique<GroupWnd>();
    wnd->resize(900, 650);
    wnd->show();
    wnd->initView(true, 24);
    if (!BenchRun::waitFor([&] { return listed(wnd.get()); }))
        return false;

    // Started ahead of the clock and stopped after the fill, so the stall covers the whole span
    // from the choice to the filled list.
    BenchStallWatch watch;
    watch.start();
    QElapsedTimer clock;
    clock.start();
    choose(wnd.get(), bigDomain);
    const GroupWnd::UGTables *rec = nullptr;
    // The condition also stores the record in rec, which the dialog step uses later. It tests the
    // pointer before the tables because the record may not exist yet on the first turns.
    BenchRun::pump([&] { return (rec = wnd->record(bigDomain)) && rec->groups->isLoaded() && rec->users->isLoaded(); });
    run.tablesMs = BenchRun::msSince(clock);
    BenchRun::pump([&] { return listed(wnd.get()); });
    run.filledMs = BenchRun::msSince(clock);
    run.stallMs = watch.stop();
    // A list with too few or too many rows would give a time that means nothing, so the run ends
    // here.
    if (wnd->m_list->topLevelItemCount() != groups) {
        std::fprintf(stderr, "listed %d of %d groups\n", wnd->m_list->topLevelItemCount(), groups);
        return false;
    }

    // The text is set before the clock restarts, so the time covers the search itself.
    wnd->searchEdit()->setText(QStringLiteral("g01"));
    clock.restart();
    wnd->slotSearchExecute();
    BenchRun::pump([&] { return listed(wnd.get()); });
    run.searchMs = BenchRun::msSince(clock);
    run.searchRows = wnd->m_list->topLevelItemCount();
    // Brings the full list back and waits for it, outside any timing. The big group's name does
    // not contain "g01", and the removal step has to find it in the list.
    wnd->searchEdit()->setText(QString());
    wnd->slotSearchExecute();
    BenchRun::pump([&] { return listed(wnd.get()); });

    QHeaderView *header = wnd->m_list->header();
    // The other order when the remembered layout already sorts by it.
    const Qt::SortOrder order = header->sortIndicatorSection() == 1 && header->sortIndicatorOrder() == Qt::AscendingOrder
        ? Qt::DescendingOrder
        : Qt::AscendingOrder;
    clock.restart();
    // Qt does nothing when the section and order are already the current ones, so the order picked
    // above has to differ from the present one or no sort would be timed.
    header->setSortIndicator(1, order);
    BenchRun::pump([&] { return listed(wnd.get()); });
    run.sortMs = BenchRun::msSince(clock);
    const QString first = wnd->m_list->topLevelItem(0)->text(1);
    const QString second = wnd->m_list->topLevelItem(1)->text(1);
    // Flips the comparison for a descending sort: a first text greater than the second compares
    // above 0, and times -1 it passes. Equal texts give 0 and pass both ways. Two rows exist
    // because main asks for at least two groups.
    const int sign = order == Qt::AscendingOrder ? 1 : -1;
    if (!wnd->m_list->isSortingEnabled() || sign * QString::localeAwareCompare(first, second) > 0)
        std::fprintf(stderr, "not sorted by Description (%s, %s)\n", qPrintable(first), qPrintable(second));

    // Looked up before the clock restarts, so the search through the rows is not counted as dialog
    // time.
    DBRow *big = rec->groups->findRow(QStringLiteral("Name"), bigGroup);
    if (!big)
        return false;
    {
        clock.restart();
        // Construction and setup count towards the dialog time. The block destroys the dialog,
        // which was handed this row and both tables, before the group is removed.
        GroupDlg dlg(wnd.get(), big, rec->groups, rec->users);
        dlg.initDialog(true);
        dlg.show();
        // The dialog was opened with show(), which returns at once, so this loop lets its member
        // list fill.
        BenchRun::pump([&] { return !dlg.m_lvUsers->isFilling() && !dlg.m_lvUsers->isUpdating(); });
        run.dialogMs = BenchRun::msSince(clock);
        run.members = dlg.m_lvUsers->topLevelItemCount();
        dlg.reject();
    }

    QTreeWidgetItem *item = nullptr;
    // Searches by name because the sort has moved the rows. The loop stops at the first match.
    for (int i = 0; i < wnd->m_list->topLevelItemCount() && !item; ++i)
        if (wnd->m_list->topLevelItem(i)->text(0) == bigGroup)
            item = wnd->m_list->topLevelItem(i);
    if (!item)
        return false;
    // remove() takes no argument, so the big group is made the current and the one selected row
    // beforehand.
    wnd->m_list->clearSelection();
    wnd->m_list->setCurrentItem(item);
    item->setSelected(true);
    clock.restart();
    wnd->remove();
    run.removeMs = BenchRun::msSince(clock);
    // Counted before resetChanges(). The next run looks for the same group again, so the removal
    // must not outlast this one.
    run.statements = wnd->db()->ctrl()->statements().size();
    wnd->resetChanges();
    wnd.reset();
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QApplication is built, which picks its platform plugin in the constructor. It
    // replaces any value the caller had set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);

    int users = 100000;
    int runs = 5;
    BenchRun::sizeAndRuns(argc, argv, &users, &runs, 10);
    // One group for 20 users: 100,000 users give 5,000 groups. The minimum of 2 leaves a group
    // besides the big one for the random draws and two rows for the sort check.
    const int groups = std::max(2, users / 20);

    AdminSimFixture sim;
    QString error;
    // The order matters: the server has to run before its engine and database file are used. The
    // chain stops at the first failure, whose text is then printed.
    if (!sim.start(&error) || !sim.engine().fillSampleData(&error)
        || !sim.engine().insertRow(QStringLiteral("Domain"), {{"Domain", bigDomain}, {"Type", "1"}}, &error)
        || !seed(sim.databasePath(), users, groups, &error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    // The limit is 2000 MiB, or 2,097,152,000 bytes, set before the connection is made and the
    // large selects are sent.
    tinydb_set_max_reply(2000u * 1024u * 1024u);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    // The leading space separates the clause from the table name it is appended to. The domain
    // holds no quote, so it goes in as it is.
    const QString where = QStringLiteral(" where Domain = '") + bigDomain + u'\'';
    std::vector<double> rawGroups, rawUsers;
    for (int r = 0; r < runs; ++r) {
        rawGroups.push_back(rawSelect(sim, ("select Name, Domain, Description, Rights, MailAddress, Authorization, "
                                            "$RowName, $RowSource, $RowActive from Group"
                                            + where)
                                               .toUtf8()));
        rawUsers.push_back(rawSelect(sim, ("select Name, Domain, Account_enabled, Groups, Fullname, Description, "
                                           "$RowSource from User"
                                           + where)
                                              .toUtf8()));
    }
    // Clears the server's record of statements after the raw selects, before the window runs
    // begin.
    sim.clearStatements();

    std::vector<Run> results;
    for (int r = 0; r < runs; ++r) {
        Run run;
        // One failed run ends the bench, so no median is made from fewer runs than asked for.
        if (!oneRun(groups, run)) {
            std::fprintf(stderr, "run %d failed\n", r + 1);
            return 1;
        }
        results.push_back(run);
    }
    // Takes the median of one field over all runs, each field on its own. The printed figures can
    // thus come from different runs, and a printed difference is one between two medians.
    const auto median = [&](double Run::*field) { return BenchRun::median(results, field); };
    // The window waits for both tables, so its time is compared with the sum of the two selects.
    const double raw = BenchRun::median(rawGroups) + BenchRun::median(rawUsers);
    std::printf("groups_window: %d users, %d groups, median of %d runs\n", users, groups, runs);
    std::printf("  Group select through the protocol client: %8.1f ms\n", BenchRun::median(rawGroups));
    std::printf("  User select through the protocol client:  %8.1f ms\n", BenchRun::median(rawUsers));
    std::printf("  from domain chosen: both tables arrived   %8.1f ms (%.2f x the raw selects)\n",
                median(&Run::tablesMs), raw > 0 ? median(&Run::tablesMs) / raw : 0);
    std::printf("                      list filled           %8.1f ms (%.1f ms after the rows)\n",
                median(&Run::filledMs), median(&Run::filledMs) - median(&Run::tablesMs));
    std::printf("  longest GUI-thread stall (domain chosen to filled): %.1f ms\n", median(&Run::stallMs));
    std::printf("  search refill \"g01\": %.1f ms (%.0f rows)\n", median(&Run::searchMs), median(&Run::searchRows));
    std::printf("  header sort by Description: %.1f ms\n", median(&Run::sortMs));
    std::printf("  big group's dialog, Edit to members shown: %.1f ms (%.0f members)\n", median(&Run::dialogMs),
                median(&Run::members));
    std::printf("  big group's removal to statements filed: %.1f ms (%.0f statements)\n", median(&Run::removeMs),
                median(&Run::statements));
    return 0;
}
