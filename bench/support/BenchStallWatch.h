#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The longest gap between the ticks of a 10 ms timer while it runs, less
// the timer's interval: how long the GUI thread stood still at most.
class BenchStallWatch : public QObject
{
public:
    BenchStallWatch();

    void start();
    // The longest gap so far, in milliseconds; the timer stops.
    double stop();
    // The longest gap so far, the timer running on.
    double peek() const;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_maxGap = 0;
};
