// The stand-in server's select against its floor: a users-like table of 30
// columns (ten texts of 4 to 40 characters, eight INT and eight INT64
// counters, an address, a password, a list of 0 to 5 group ids and a
// 16-byte binary id) served in-process. In one run and on the same rows it
// measures, alternately:
//   protocol  the raw select through the protocol client: send, receive,
//             decode and read every cell
//   floor     SQLite stepping through the very SELECT the stand-in
//             prepares for that statement and reading every cell through
//             the C API, on a connection of its own opened as the
//             stand-in opens its own (no connection mutex)
// and prints the medians and their ratio (the first over the second; the
// aim is at most 2).
//
//   sim_select [rows] [--runs N]     (rows: 100000 unless given)

#include "AdminSimFixture.h"
#include "BenchHome.h"
#include "BenchDatabase.h"
#include "BenchRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

constexpr char tableName[] = "SimSelect";

struct Column
{
    QByteArray name;
    int type;
    QByteArray value; // SQL expression over the row number r
};

// Deterministic content from the row number alone.
QList<Column> tableColumns()
{
    QList<Column> out;
    const QByteArray letters = "'abcdefghijklmnopqrstuvwxyabcdefghijklmnopqrstuvwxy'";
    out.append({"Name", TinyDBString, "printf('user%07d', r)"});
    for (int c = 1; c < 10; ++c)
        out.append({"Text" + QByteArray::number(c), TinyDBString,
                    "substr(" + letters + ", 1 + (r * 7 + " + QByteArray::number(c) + ") % 10, 4 + (r * 13 + "
                        + QByteArray::number(c * 5) + ") % 37)"});
    for (int c = 0; c < 8; ++c)
        out.append({"Count" + QByteArray::number(c), TinyDBInt,
                    "(r * " + QByteArray::number(2654435761u + c) + ") % 1000000"});
    for (int c = 0; c < 8; ++c)
        out.append({"Bytes" + QByteArray::number(c), TinyDBInt64,
                    "(r * " + QByteArray::number(40503 + c) + ") * 4096"});
    out.append({"LastAddress", TinyDBIpAddr, "(10 << 24) | (r & 16777215)"});
    out.append({"Password", TinyDBPwd, "''"});
    out.append({"Groups", TinyDBIdList,
                "CASE r % 6 WHEN 0 THEN '[]' ELSE '[\"group' || (r % 100) || '\"' || CASE r % 6 WHEN 1 THEN ']' "
                "WHEN 2 THEN ',\"staff\"]' WHEN 3 THEN ',\"staff\",\"admins\"]' "
                "WHEN 4 THEN ',\"staff\",\"admins\",\"sales\"]' ELSE ',\"staff\",\"admins\",\"sales\",\"ops\"]' END END"});
    out.append({"Guid", TinyDBBinary, "CAST(printf('%016d', r) AS BLOB)"});
    return out;
}

bool fill(const QString &path, int rows, const QList<Column> &columns)
{
    QString error;
    sqlite3 *db = BenchDatabase::open(path, &error);
    if (!db) {
        std::fprintf(stderr, "fill: %s\n", qPrintable(error));
        return false;
    }
    QByteArray names, values;
    for (const Column &c : columns) {
        names += (names.isEmpty() ? "\"" : ", \"") + c.name + "\"";
        values += (values.isEmpty() ? "" : ", ") + c.value;
    }
    const QByteArray sql = "DELETE FROM \"" + QByteArray(tableName) + "\"; INSERT INTO \"" + tableName + "\" ("
        + names + ") WITH RECURSIVE n(r) AS (SELECT 0 UNION ALL SELECT r + 1 FROM n WHERE r + 1 < "
        + QByteArray::number(rows) + ") SELECT " + values + " FROM n";
    char *message = nullptr;
    const bool done = sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK;
    if (!done)
        std::fprintf(stderr, "fill: %s\n", message);
    sqlite3_free(message);
    sqlite3_close(db);
    return done;
}

// The select through the protocol client; the reply's bytes in *bytes.
bool protocolSelect(tinydb_h session, const QByteArray &statement, int rows, double *ms, double *bytes)
{
    tinydb_query_result r{};
    QElapsedTimer t;
    t.start();
    const int rc = tinydb_send_query(session, statement.constData(), &r);
    if (rc != 0 || r.rows != std::uint32_t(rows)) {
        std::fprintf(stderr, "select: %d (%u rows)\n", rc, r.rows);
        tinydb_free_result(&r);
        return false;
    }
    const std::size_t body = BenchRun::readEveryCell(r);
    *ms = BenchRun::msSince(t);
    *bytes = double(16 + body);
    tinydb_free_result(&r);
    return true;
}

// SQLite stepping through the statement and reading every cell by its
// storage class.
bool floorSelect(sqlite3 *db, const QByteArray &sql, int rows, double *ms)
{
    QElapsedTimer t;
    t.start();
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor: %s\n", sqlite3_errmsg(db));
        return false;
    }
    const int columns = sqlite3_column_count(st);
    std::uint64_t sum = 0;
    int seen = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        ++seen;
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                sum += std::uint64_t(sqlite3_column_int64(st, i));
                break;
            case SQLITE_TEXT: {
                const unsigned char *text = sqlite3_column_text(st, i);
                const int n = sqlite3_column_bytes(st, i);
                sum += n ? text[n - 1] : 0;
                break;
            }
            case SQLITE_BLOB: {
                const auto *blob = static_cast<const unsigned char *>(sqlite3_column_blob(st, i));
                const int n = sqlite3_column_bytes(st, i);
                sum += n ? blob[n - 1] : 0;
                break;
            }
            default:
                break;
            }
        }
    }
    sqlite3_finalize(st);
    *ms = BenchRun::msSince(t);
    if (sum == 42)
        std::printf(" ");
    if (rc != SQLITE_DONE || seen != rows) {
        std::fprintf(stderr, "floor: %s (%d rows)\n", sqlite3_errmsg(db), seen);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    const BenchHome home;
    QCoreApplication app(argc, argv);

    int rows = 100000;
    int runs = 5;
    BenchRun::sizeAndRuns(argc, argv, &rows, &runs);

    const QList<Column> columns = tableColumns();
    SimTable table;
    table.name = QString::fromLatin1(tableName);
    for (const Column &c : columns)
        table.columns.append(AdminSimFixture::column(c.name.constData(), c.type, c.name == "Name"));
    AdminSimFixture sim;
    QString error;
    if (!sim.addTable(table, &error) || !sim.start(&error)) {
        std::fprintf(stderr, "stand-in server: %s\n", qPrintable(error));
        return 1;
    }
    if (!fill(sim.databasePath(), rows, columns))
        return 1;
    tinydb_set_max_reply(2000u * 1024u * 1024u);
    tinydb_h session = sim.connectAdmin();
    if (!session) {
        std::fprintf(stderr, "no connection\n");
        return 1;
    }

    // The SQL text the stand-in prepares for the statement.
    std::mutex sqlMutex;
    QByteArray selectSql;
    sim.engine().store().setPrepareHook([&](const QByteArray &sql) {
        const std::lock_guard lock(sqlMutex);
        if (sql.startsWith("SELECT ") && sql.contains(tableName))
            selectSql = sql;
    });
    const QByteArray statement = "select * from " + QByteArray(tableName);
    double ms = 0, bytes = 0;
    if (!protocolSelect(session, statement, rows, &ms, &bytes)) // brings both sides' pools to size
        return 1;
    sim.engine().store().setPrepareHook({});
    QByteArray sql;
    {
        const std::lock_guard lock(sqlMutex);
        sql = selectSql;
    }
    sqlite3 *db = nullptr;
    if (sql.isEmpty()
        || sqlite3_open_v2(sim.databasePath().toUtf8().constData(), &db,
                           SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "floor: cannot open the stand-in's database or see its SELECT\n");
        return 1;
    }
    double floorMs = 0;
    if (!floorSelect(db, sql, rows, &floorMs))
        return 1;

    std::vector<double> protocol, floor;
    for (int k = 0; k < runs; ++k) {
        if (!protocolSelect(session, statement, rows, &ms, &bytes))
            return 1;
        protocol.push_back(ms);
        if (!floorSelect(db, sql, rows, &floorMs))
            return 1;
        floor.push_back(floorMs);
    }
    sqlite3_close(db);
    tinydb_close(session);

    const double p = BenchRun::median(protocol);
    const double f = BenchRun::median(floor);
    std::printf("sim_select: %d rows x %d columns, reply %.1f MB, median of %d runs\n", rows, int(columns.size()),
                bytes / 1e6, runs);
    std::printf("  protocol select (send, receive, decode, read)  %9.1f ms\n", p);
    std::printf("  floor: SQLite stepping, every cell read         %9.1f ms\n", f);
    std::printf("  protocol / floor                                %9.2f   (aim: at most 2)\n", f > 0 ? p / f : 0.0);
    return 0;
}
