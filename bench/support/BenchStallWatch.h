#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>

// The longest GUI-thread stall while it runs: the largest gap between the
// ticks of a 10 ms timer, less its interval, in milliseconds.
class BenchStallWatch : public QObject
{
public:
    BenchStallWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_maxGap = std::max(m_maxGap, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_maxGap = 0;
        m_timer.start(10);
    }
    double stop()
    {
        m_timer.stop();
        return peek();
    }
    // The longest stall so far, the timer running on.
    double peek() const
    {
        const qint64 now = m_clock.nsecsElapsed();
        // A gap shorter than the interval is no stall: never below zero.
        return std::max(0.0, double(std::max(m_maxGap, now - m_last)) / 1e6 - 10);
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_maxGap = 0;
};
