/*
 * Records the longest gap between timer ticks, interval included, so an undisturbed run still
 * gives about 10 ms.
 */
#include "BenchStallProbe.h"

#include <algorithm>

BenchStallProbe::BenchStallProbe()
{
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    });
}

void BenchStallProbe::start()
{
    m_longest = 0;
    m_clock.start();
    m_last = 0;
    m_timer.start(10);
}

double BenchStallProbe::stop()
{
    m_timer.stop();
    // Counts the gap still open since the last tick.
    m_longest = std::max(m_longest, m_clock.nsecsElapsed() - m_last);
    return m_longest / 1e6;
}
