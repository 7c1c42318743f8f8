/*
 * Times one statement on a fresh session, from sending to the last cell read, and takes the reply
 * size as the difference of two counter sums. On failure *bytes is left untouched.
 */
#include "BenchRawSelect.h"

#include "AdminSimFixture.h"
#include "BenchRun.h"

#include <QElapsedTimer>

#include <vector>

// Kept so that the reading of the cells is not left out.
std::uint64_t BenchRawSelect::s_cellBytes = 0;

quint64 BenchRawSelect::replyBytes(AdminSimFixture &sim)
{
    quint64 n = 0;
    for (quint32 s : sim.statementSessions())
        n += sim.replyBytes(s);
    return n;
}

double BenchRawSelect::run(AdminSimFixture &sim, const QByteArray &statement, double *bytes, Cells cells)
{
    tinydb_h session = sim.connectAdmin();
    if (!session)
        return -1;
    // Taken once the session is open, so replies counted up to here drop out of the difference.
    const quint64 before = replyBytes(sim);
    tinydb_query_result r{};
    QElapsedTimer t;
    t.start();
    if (tinydb_send_query(session, statement.constData(), &r) != 0) {
        tinydb_close(session);
        return -1;
    }
    if (cells == Cells::Copied) {
        s_cellBytes += BenchRun::readEveryCell(r);
    } else {
        // One row's worth of cells, reused for each row; only the lengths are read here, not the
        // contents.
        std::vector<tinydb_cell> found(r.cols);
        std::uint64_t sum = 0;
        for (std::uint32_t row = 0; row < r.rows; ++row) {
            tinydb_row_cells(&r, row, found.data(), r.cols);
            for (const tinydb_cell &cell : found)
                sum += cell.length;
        }
        s_cellBytes += sum;
    }
    // Stops the clock before the result is freed and the session closed.
    const double ms = BenchRun::msSince(t);
    tinydb_free_result(&r);
    tinydb_close(session);
    *bytes = double(replyBytes(sim) - before);
    return ms;
}
