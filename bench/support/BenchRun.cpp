/*
 * Waits that keep Qt's event loop running, with helpers for timing, heap use and arguments.
 * waitFor, runFor and pump each hold a Waker and call turn() until their condition is met or their
 * time is up; the Waker's ticks bring a sleeping turn() back to look again.
 */
#include "BenchRun.h"

#include <malloc.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "tinydb.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Wakes a waiting event loop every millisecond while it lives, for a
// condition another thread meets without sending an event.
class Waker
{
public:
    Waker()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.start(1);
    }

private:
    QTimer m_timer;
};

} // namespace

void BenchRun::turn()
{
    // Sleeps until something arrives, so a caller without a timer or other event source can block
    // here for good.
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

bool BenchRun::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const Waker waker;
    QElapsedTimer t;
    t.start();
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // timeout of 0.
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        turn();
    }
    return true;
}

void BenchRun::runFor(int ms)
{
    const Waker waker;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        turn();
}

double BenchRun::median(std::vector<double> figures)
{
    if (figures.empty())
        return 0;
    std::sort(figures.begin(), figures.end());
    // Sorted 1, 2, 3, 4 gives index 2, the figure 3.
    return figures[figures.size() / 2];
}

std::size_t BenchRun::readEveryCell(const tinydb_query_result &result)
{
    std::vector<tinydb_cell> cells(result.cols);
    std::vector<unsigned char> buffer(1 << 16);
    std::uint64_t sum = 0;
    // Stays at the start of the body when there are no rows, which makes the result 0.
    const unsigned char *end = result._result_data;
    for (std::uint32_t row = 0; row < result.rows; ++row) {
        tinydb_row_cells(&result, row, cells.data(), result.cols);
        for (const tinydb_cell &cell : cells) {
            // Copies at most 65,536 bytes of a cell, the size of the buffer.
            const std::uint32_t n = std::min<std::uint32_t>(cell.length, std::uint32_t(buffer.size()));
            std::memcpy(buffer.data(), cell.value, n);
            sum += n ? buffer[n - 1] : 0;
        }
        if (result.cols)
            end = cells.back().value + cells.back().length;
    }
    if (sum == 42)
        std::printf(" "); // keeps the reads
    return std::size_t(end - result._result_data);
}

double BenchRun::heapBytes()
{
    malloc_trim(0);
    const struct mallinfo2 m = mallinfo2();
    // Large blocks that malloc maps separately are missing from uordblks, so hblkhd is added.
    return double(m.uordblks + m.hblkhd);
}

void BenchRun::pump(const std::function<bool()> &done)
{
    const Waker waker;
    while (!done())
        turn();
}

double BenchRun::msSince(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

void BenchRun::sizeAndRuns(int argc, char **argv, int *size, int *runs, int minimum)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--runs") == 0 && i + 1 < argc)
            *runs = std::max(1, std::atoi(argv[++i]));
        else
            *size = std::max(minimum, std::atoi(argv[i]));
    }
}
