#pragma once

#include <QElapsedTimer>
#include <QTimer>

// The longest stall of the GUI thread while it runs: the largest gap
// between the ticks of a 10 ms timer (the events must run meanwhile).
class BenchStallProbe
{
public:
    BenchStallProbe();
    void start();
    // Stops and returns the longest gap in ms.
    double stop();

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
