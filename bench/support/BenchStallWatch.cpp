/*
 * Tracks the longest gap between the ticks of a 10 ms timer and reports the part beyond the
 * interval.
 */
#include "BenchStallWatch.h"

#include <algorithm>

BenchStallWatch::BenchStallWatch()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        m_maxGap = std::max(m_maxGap, now - m_last);
        m_last = now;
    });
}

void BenchStallWatch::start()
{
    m_clock.start();
    m_last = 0;
    m_maxGap = 0;
    m_timer.start(10);
}

double BenchStallWatch::stop()
{
    m_timer.stop();
    const qint64 now = m_clock.nsecsElapsed();
    // The gap since the last tick counts too; a longest gap of 35 ms gives 25.
    return double(std::max(m_maxGap, now - m_last)) / 1e6 - 10;
}

double BenchStallWatch::peek() const
{
    return double(m_maxGap) / 1e6 - 10;
}
