#pragma once

// What the benchmarks share when they measure: waiting for the console's
// work while its events run, and the median of repeated figures.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

class QElapsedTimer;
struct tinydb_query_result;

class BenchRun
{
public:
    // One turn of the event loop, asleep until an event comes, as the
    // console's own loop waits. (QCoreApplication::processEvents with a
    // time limit never sleeps: a bench waiting with it holds a core that
    // the console's other threads and the stand-in then lack.)
    static void turn();
    // Runs the event loop until `done` holds; false after `timeoutMs`.
    // The loop is woken every millisecond meanwhile, for conditions other
    // threads meet.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 120000);
    // Runs the event loop until `done` holds, however long that takes.
    static void pump(const std::function<bool()> &done);
    // Runs the event loop for `ms` milliseconds.
    static void runFor(int ms);
    // The command line "[size] [--runs N]": the size (at least `minimum`)
    // and the runs (at least 1) where given; the defaults stay otherwise.
    static void sizeAndRuns(int argc, char **argv, int *size, int *runs, int minimum = 1);
    // The milliseconds since `timer` started, to the nanosecond.
    static double msSince(const QElapsedTimer &timer);
    // The median of the figures (the upper one of an even count); 0 for none.
    static double median(std::vector<double> figures);
    // The median of one figure of every run's record.
    template <class Run>
    static double median(const std::vector<Run> &runs, double Run::*figure)
    {
        std::vector<double> figures;
        figures.reserve(runs.size());
        for (const Run &run : runs)
            figures.push_back(run.*figure);
        return median(std::move(figures));
    }
    // Bytes in use on the heap, all threads' arenas together (after the
    // free memory went back to the system).
    static double heapBytes();
    // Reads every cell of a decoded table, as a window's rows would take
    // them; the bytes of the body the cells end in.
    static std::size_t readEveryCell(const tinydb_query_result &result);
};
