#pragma once

// What the benchmarks share when they measure: waiting for the console's
// work while its events run, and the median of repeated figures.

#include <functional>
#include <vector>

class BenchRun
{
public:
    // Runs the event loop until `done` holds; false after `timeoutMs`.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = 120000);
    // The median of the figures (the upper one of an even count); 0 for none.
    static double median(std::vector<double> figures);
};
