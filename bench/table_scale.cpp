// Tables at scale: a users-like table of 30 columns (ten texts of 4 to 40
// characters, INT and INT64 counters, an address, a password, a list of 0
// to 5 group ids, a 16-byte binary id; deterministic content) served by the
// stand-in server in-process, at 10,000, 100,000 and 1,000,000 rows. Each
// figure is the median of five runs:
//   a. the raw select through the protocol client alone: send, receive,
//      decode and read every cell; time and reply bytes
//   b. the table's load through the data layer: request queued to the rows
//      available on the GUI thread
//   c. resident memory growth of the load (rows, working copy and
//      baselines as the data layer keeps them) and of editing 1% of the rows
//   d. the list form's fill: rows available to the list shown (first
//      paint) and to the last row in, and the longest stall of the GUI
//      thread meanwhile (a 10 ms timer)
//   e. a header sort by a text column, and a search refill (a three-letter
//      text matching about 2% of the rows)
//   f. removal of 10,000 (and of 1,000) selected rows through the list form,
//      to the statements filed
// List figures (d to f) are taken up to 100,000 rows.
//
//   table_scale [rows ...] [--runs N]
// Resident memory is read after malloc_trim, so that memory freed by the
// server's thread and by the reply does not count.

#include "AdminSimFixture.h"
#include "BenchConnection.h"
#include "BenchHome.h"
#include "BenchDatabase.h"
#include "BenchRun.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "TVFormList.h"
#include "VFormList.h"
#include "VListViewItem.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHeaderView>
#include <QItemSelection>
#include <QThread>
#include <QTimer>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int listLimit = 100000;

const DBCOL scaleCols[] = {
    {1, "Name", 1},          {1, "Domain", 0},       {1, "FullName", 0},    {1, "Email", 0},
    {1, "Description", 0},   {1, "Department", 0},   {1, "City", 0},        {1, "Phone", 0},
    {1, "Title", 0},         {1, "Comment", 0},      {2, "Quota", 0},       {2, "MessageCount", 0},
    {2, "Flags", 0},         {2, "LastLogin", 0},    {2, "Created", 0},     {2, "FailedLogins", 0},
    {2, "FolderCount", 0},   {2, "Rights", 0},       {3, "UsedBytes", 0},   {3, "MailboxLimit", 0},
    {3, "TrafficIn", 0},     {3, "TrafficOut", 0},   {3, "LastSize", 0},    {3, "ArchiveBytes", 0},
    {3, "SpamBytes", 0},     {3, "TrashBytes", 0},   {4, "LastAddress", 0}, {5, "Password", 0},
    {8, "Groups", 0},        {6, "Guid", 0},         {0, nullptr, 0}};
constexpr int columnCount = 30;

const char *const surnames[] = {
    "Abbott",  "Baker",   "Carver",  "Dalton",  "Ellis",   "Foster",  "Garner",  "Hughes",  "Irwin",
    "Jensen",  "Keller",  "Lawson",  "Mercer",  "Norris",  "Oliver",  "Porter",  "Quinn",   "Ramsey",
    "Sawyer",  "Turner",  "Upton",   "Vaughn",  "Walsh",   "Xavier",  "Young",   "Zedler",  "Archer",
    "Bishop",  "Conrad",  "Dawson",  "Elliot",  "Fisher",  "Graham",  "Harper",  "Ingram",  "Jordan",
    "Kramer",  "Lowell",  "Marsh",   "Nolan",   "Osborn",  "Palmer",  "Quincy",  "Reeves",  "Shelby",
    "Tanner",  "Ulrich",  "Vance",   "Warner",  "Yates"};
constexpr int surnameCount = int(sizeof surnames / sizeof *surnames); // one of 50 holds "zed"

std::string word(std::mt19937 &random, int minLength, int maxLength)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxy"; // no z: "zed" only in one surname
    std::string out;
    const int length = minLength + int(random() % unsigned(maxLength - minLength + 1));
    for (int i = 0; i < length; ++i)
        out.push_back(letters[random() % (sizeof letters - 1)]);
    return out;
}

// Fills the stand-in's table through its database file: one transaction.
bool fillTable(const QString &path, int rows, QString *error)
{
    sqlite3 *db = BenchDatabase::open(path, error);
    if (!db)
        return false;
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "DELETE FROM \"ScaleUser\"", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    QByteArray sql = "INSERT INTO \"ScaleUser\" (";
    QByteArray marks;
    for (int c = 0; c < columnCount; ++c) {
        sql += (c ? ", \"" : "\"") + QByteArray(scaleCols[c].name) + "\"";
        marks += (c ? ", ?" : "?") + QByteArray::number(c + 1);
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    std::mt19937 random(20261217);
    for (int r = 0; r < rows; ++r) {
        char name[32];
        std::snprintf(name, sizeof name, "user%07d", r);
        const std::string domain = "domain" + std::to_string(r % 40) + ".example";
        const std::string first = word(random, 3, 10);
        const std::string full = first + " " + surnames[random() % surnameCount];
        const std::string texts[columnCount] = {name,
                                                domain,
                                                full,
                                                first + "." + std::string(name) + "@" + domain,
                                                word(random, 4, 40),
                                                word(random, 4, 12),
                                                word(random, 4, 16),
                                                "+" + std::to_string(100000000 + random() % 900000000),
                                                word(random, 4, 20),
                                                word(random, 4, 40)};
        for (int c = 0; c < 10; ++c)
            sqlite3_bind_text(st, c + 1, texts[c].data(), int(texts[c].size()), SQLITE_TRANSIENT);
        for (int c = 10; c < 18; ++c)
            sqlite3_bind_int64(st, c + 1, sqlite3_int64(random() % 1000000));
        for (int c = 18; c < 26; ++c)
            sqlite3_bind_int64(st, c + 1, sqlite3_int64(random()) * 4096);
        sqlite3_bind_int64(st, 27, sqlite3_int64((10u << 24) | (random() & 0xffffffu)));
        sqlite3_bind_text(st, 28, "", 0, SQLITE_STATIC);
        std::string groups = "[";
        const int count = int(random() % 6);
        for (int g = 0; g < count; ++g)
            groups += (g ? ",\"group" : "\"group") + std::to_string(random() % 100) + "\"";
        groups += "]";
        sqlite3_bind_text(st, 29, groups.data(), int(groups.size()), SQLITE_TRANSIENT);
        unsigned char guid[16];
        for (unsigned char &b : guid)
            b = static_cast<unsigned char>(random());
        sqlite3_bind_blob(st, 30, guid, sizeof guid, SQLITE_TRANSIENT);
        if (sqlite3_step(st) != SQLITE_DONE) {
            *error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_finalize(st);
            sqlite3_close(db);
            return false;
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

SimTable scaleTable()
{
    SimTable t;
    t.name = QStringLiteral("ScaleUser");
    for (int c = 0; c < columnCount; ++c)
        t.columns.append(AdminSimFixture::column(scaleCols[c].name, int(scaleCols[c].type), scaleCols[c].key != 0));
    return t;
}

long residentKb()
{
    malloc_trim(0);
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// The list form of the bench: the loaded table, eight shown columns sorted
// by name, and a search over the full name.
class ScaleList : public VFormList<TVFormList>
{
public:
    DBTable *m_table = nullptr;
    QString m_filter;

    void loadData(bool) override { dataLoaded(); }
    void setCols(bool *sorting) override
    {
        m_cols.set(QStringLiteral("bench/tablescale"), 1);
        m_cols.add(QStringLiteral("Name"), QStringLiteral("Name"), VCol::Shown | VCol::SortColumn);
        m_cols.add(QStringLiteral("Full name"), QStringLiteral("FullName"), VCol::Shown);
        m_cols.add(QStringLiteral("E-mail"), QStringLiteral("Email"), VCol::Shown);
        m_cols.add(QStringLiteral("Domain"), QStringLiteral("Domain"), VCol::Shown);
        m_cols.add(QStringLiteral("Quota"), QStringLiteral("Quota"), VCol::Shown | VCol::AlignRight);
        m_cols.add(QStringLiteral("Used"), QStringLiteral("UsedBytes"), VCol::Shown | VCol::AlignRight);
        m_cols.add(QStringLiteral("Last address"), QStringLiteral("LastAddress"), VCol::Shown);
        m_cols.add(QStringLiteral("Groups"), QStringLiteral("Groups"), VCol::Shown);
        *sorting = true;
    }
    VBaseListItem *createItem(DBRow *row) override { return new VListViewItem(m_list, row, &m_cols); }
    DBTable *table() const override { return m_table; }
    bool toForm() override
    {
        if (m_filter.isEmpty())
            return VFormList<TVFormList>::toForm();
        const int column = m_table->kols()->indexOf(QStringLiteral("FullName"));
        for (const auto &row : m_table->rows())
            if (row->text(column).contains(m_filter, Qt::CaseInsensitive))
                createItem(row.get())->show();
        return true;
    }
};

// Watches the GUI thread with a 10 ms timer and the list's first paint.
class Watch : public QObject
{
public:
    explicit Watch(QWidget *viewport) : m_viewport(viewport)
    {
        m_viewport->installEventFilter(this);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_maxGap = std::max(m_maxGap, now - m_last);
            m_last = now;
        });
        m_timer.setTimerType(Qt::PreciseTimer);
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_maxGap = 0;
        m_firstPaint = -1;
        m_timer.start(10);
    }
    void stop() { m_timer.stop(); }
    double elapsedMs() const { return BenchRun::msSince(m_clock); }
    double firstPaintMs() const { return m_firstPaint < 0 ? -1 : double(m_firstPaint) / 1e6; }
    // The longest time the timer was held up beyond its interval.
    double maxStallMs() const
    {
        const qint64 now = m_clock.nsecsElapsed();
        return double(std::max(m_maxGap, now - m_last)) / 1e6 - 10;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_viewport && event->type() == QEvent::Paint && m_firstPaint < 0 && m_clock.isValid()
            && m_timer.isActive())
            m_firstPaint = m_clock.nsecsElapsed();
        return false;
    }

private:
    QWidget *m_viewport;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_maxGap = 0;
    qint64 m_firstPaint = -1;
};


struct Run
{
    double rawMs = 0, replyBytes = 0, loadMs = 0, loadKb = 0, editKb = 0, countedBytes = 0;
    double heapLoad = 0, heapEdit = 0;
    double shownMs = 0, filledMs = 0, fillStallMs = 0, listKb = 0;
    double sortMs = 0, sortStallMs = 0, searchMs = 0, searchRows = 0;
    double remove10kMs = 0, remove1kMs = 0, removed10k = 0;
};

// a: the select through the protocol client alone.
bool rawSelect(AdminSimFixture &sim, const QByteArray &statement, Run &run)
{
    int rc = 0;
    tinydb_h session = sim.connectAdmin(&rc);
    if (!session)
        return false;
    tinydb_query_result r{};
    QElapsedTimer t;
    t.start();
    if (tinydb_send_query(session, statement.constData(), &r) != 0) {
        tinydb_close(session);
        return false;
    }
    const std::size_t body = BenchRun::readEveryCell(r);
    run.rawMs = BenchRun::msSince(t);
    run.replyBytes = double(16 + body);
    tinydb_free_result(&r);
    tinydb_close(session);
    return true;
}

void selectEvery(VListView *list, int step, int limit)
{
    QItemSelection selection;
    QAbstractItemModel *model = list->model();
    const int last = model->columnCount() - 1;
    int picked = 0;
    for (int i = step / 2; i < list->topLevelItemCount() && picked < limit; i += step, ++picked)
        selection.select(model->index(i, 0), model->index(i, last));
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void waitForFill(ScaleList &form)
{
    BenchRun::pump([&] { return !form.m_list->isFilling() && !form.m_list->isSorting() && !form.m_list->isUpdating(); });
}

bool oneRun(AdminSimFixture &sim, DBConn &conn, int rows, Run &run)
{
    DBTable probe(&conn, QStringLiteral("ScaleUser"), scaleCols, true);
    if (!rawSelect(sim, probe.sql().toUtf8(), run))
        return false;
    BenchRun::runFor(50);

    // b, c: the load and its memory; a first load brings the allocator's
    // pools of both sides to their steady size.
    {
        DBTable warm(&conn, QStringLiteral("ScaleUser"), scaleCols, true);
        if (!warm.synSelect())
            return false;
    }
    BenchRun::runFor(50);
    const double heapBefore = BenchRun::heapBytes();
    const long before = residentKb();
    auto table = std::make_unique<DBTable>(&conn, QStringLiteral("ScaleUser"), scaleCols, true);
    {
        QEventLoop loop;
        QObject::connect(table.get(), &DBTable::signalSelectIsReady, &loop, &QEventLoop::quit);
        QObject::connect(table.get(), &DBTable::signalSelectIsError, &loop, &QEventLoop::quit);
        QElapsedTimer t;
        t.start();
        table->asynSelect();
        loop.exec();
        run.loadMs = BenchRun::msSince(t);
    }
    if (table->errorCode() != 0 || int(table->rows().size()) != rows) {
        std::fprintf(stderr, "load: %s (%d rows)\n", qPrintable(table->errorText()), int(table->rows().size()));
        return false;
    }
    BenchRun::runFor(50);
    const long loaded = residentKb();
    const double heapLoaded = BenchRun::heapBytes();
    run.loadKb = double(loaded - before);
    run.heapLoad = heapLoaded - heapBefore;
    // The data layer's own count: each buffer once (shared ones split
    // between their holders), the row objects of the three lists.
    double counted = 0;
    for (const DBRowList *list : {&table->rows(), &table->origRows(), &table->tempRows()})
        for (const auto &row : *list)
            counted += double(row->storageBytes()) / std::max(1, row->storageUseCount()) + sizeof(DBRow)
                       + sizeof(void *);
    run.countedBytes = counted;
    const int description = table->kols()->indexOf(QStringLiteral("Description"));
    for (int i = 0; i < rows; i += 100)
        table->rows()[size_t(i)]->set(description, QStringLiteral("edited description %1").arg(i));
    table->diff();
    run.editKb = double(residentKb() - loaded);
    run.heapEdit = BenchRun::heapBytes() - heapLoaded;
    table->reset();

    if (rows <= listLimit) {
        // d: the fill, as a loaded window fills its list.
        ScaleList form;
        form.m_table = table.get();
        form.resize(1000, 700);
        form.show();
        BenchRun::runFor(100);
        const long beforeList = residentKb();
        Watch watch(form.m_list->viewport());
        watch.start();
        form.dataLoaded();
        waitForFill(form);
        run.filledMs = watch.elapsedMs();
        BenchRun::runFor(30);
        run.shownMs = watch.firstPaintMs();
        run.fillStallMs = watch.maxStallMs();
        watch.stop();
        run.listKb = double(residentKb() - beforeList);

        // e: a header click on a text column, then a search.
        QHeaderView *header = form.m_list->header();
        // The full name, or the e-mail when the stored layout of an
        // earlier run sorts by the full name already.
        int fullName = form.cols().colDb(1)->m_section;
        if (header->sortIndicatorSection() == fullName)
            fullName = form.cols().colDb(2)->m_section;
        watch.start();
        header->setSortIndicator(fullName, Qt::AscendingOrder);
        // A long list sorts from the event loop: to its end.
        waitForFill(form);
        run.sortMs = watch.elapsedMs();
        BenchRun::runFor(30);
        run.sortStallMs = watch.maxStallMs();
        watch.stop();

        QElapsedTimer t;
        form.m_filter = QStringLiteral("zed");
        t.start();
        form.updateView();
        waitForFill(form);
        run.searchMs = BenchRun::msSince(t);
        run.searchRows = form.m_list->topLevelItemCount();
        form.m_filter.clear();

        // f: 10,000 selected rows removed, not adjacent, to the statements filed.
        form.updateView();
        waitForFill(form);
        const int n10k = std::min(10000, form.m_list->topLevelItemCount());
        selectEvery(form.m_list, std::max(1, form.m_list->topLevelItemCount() / n10k), n10k);
        t.restart();
        form.commandProcessing(VListView::PopupRemove);
        run.remove10kMs = BenchRun::msSince(t);
        run.removed10k = double(conn.ctrl()->statements().size());
        conn.ctrl()->clear();
        table->reset();
        form.updateView();
        waitForFill(form);
        selectEvery(form.m_list, std::max(1, form.m_list->topLevelItemCount() / 1000), 1000);
        t.restart();
        form.commandProcessing(VListView::PopupRemove);
        run.remove1kMs = BenchRun::msSince(t);
        conn.ctrl()->clear();
        table->reset();
        form.m_list->clearList();
    }
    table.reset();
    BenchRun::runFor(50);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const BenchHome home;
    QApplication app(argc, argv);

    std::vector<int> sizes;
    int runs = 5;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            sizes.push_back(std::atoi(argv[i]));
    }
    if (sizes.empty())
        sizes = {10000, 100000, 1000000};

    AdminSimFixture sim;
    QString error;
    if (!sim.addTable(scaleTable(), &error) || !sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    tinydb_set_max_reply(2000u * 1024u * 1024u);
    BenchConnection link(sim);
    if (!link.isConnected()) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }
    DBConn &conn = link.conn();

    std::printf("table_scale: %d columns, median of %d runs\n", columnCount, runs);
    for (const int rows : sizes) {
        if (!fillTable(sim.databasePath(), rows, &error)) {
            std::fprintf(stderr, "fill: %s\n", qPrintable(error));
            return 1;
        }
        std::vector<Run> all;
        for (int k = 0; k < runs; ++k) {
            Run run;
            if (!oneRun(sim, conn, rows, run)) {
                std::fprintf(stderr, "run failed at %d rows\n", rows);
                return 1;
            }
            all.push_back(run);
        }
        auto med = [&all](double Run::*field) { return BenchRun::median(all, field); };
        const double reply = med(&Run::replyBytes);
        std::printf("\n%d rows (reply %.1f MB, %.0f bytes a row)\n", rows, reply / 1e6, reply / rows);
        std::printf("  a raw select (send, receive, decode, read)  %9.1f ms\n", med(&Run::rawMs));
        std::printf("  b table load to rows on the GUI thread       %9.1f ms   b/a %.2f\n", med(&Run::loadMs),
                    med(&Run::loadMs) / med(&Run::rawMs));
        std::printf("  c memory after the load                      %9.1f MB   %.0f bytes a row, %.2f x reply\n",
                    med(&Run::loadKb) / 1024, med(&Run::loadKb) * 1024 / rows, med(&Run::loadKb) * 1024 / reply);
        std::printf("    heap in use after the load                 %9.1f MB   %.0f bytes a row, %.2f x reply\n",
                    med(&Run::heapLoad) / 1e6, med(&Run::heapLoad) / rows, med(&Run::heapLoad) / reply);
        std::printf("    heap in use after editing 1%% of the rows  %+9.2f MB   %.0f bytes an edited row\n",
                    med(&Run::heapEdit) / 1e6, med(&Run::heapEdit) / (rows / 100.0));
        std::printf("    the data layer's own count                 %9.1f MB   %.0f bytes a row\n",
                    med(&Run::countedBytes) / 1e6, med(&Run::countedBytes) / rows);
        std::printf("    after editing 1%% of the rows             %+9.2f MB   %.0f bytes an edited row\n",
                    med(&Run::editKb) / 1024, med(&Run::editKb) * 1024 / (rows / 100.0));
        if (rows > listLimit)
            continue;
        std::printf("  d list shown (first paint)                   %9.1f ms\n", med(&Run::shownMs));
        std::printf("    all rows in, sorted                        %9.1f ms   longest stall %.1f ms, list %.1f MB (%.0f bytes a row)\n",
                    med(&Run::filledMs), med(&Run::fillStallMs), med(&Run::listKb) / 1024,
                    med(&Run::listKb) * 1024 / rows);
        std::printf("  e header sort by a text column               %9.1f ms   longest stall %.1f ms\n",
                    med(&Run::sortMs), med(&Run::sortStallMs));
        std::printf("    search refill (%.0f rows match)         %9.1f ms\n", med(&Run::searchRows),
                    med(&Run::searchMs));
        std::printf("  f removal of %.0f selected rows            %9.1f ms\n", med(&Run::removed10k),
                    med(&Run::remove10kMs));
        std::printf("    removal of 1,000 selected rows             %9.1f ms\n", med(&Run::remove1kMs));
        std::fflush(stdout);
    }
    conn.stop();
    return 0;
}
