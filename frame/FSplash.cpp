/*
 * Shows a splash picture, notes the clock at that moment, and in finish() sleeps out the rest of
 * the minimum time before closing it.
 */
#include "FSplash.h"

#include "Time.h"

#include <QElapsedTimer>
#include <QSplashScreen>
#include <QWidget>

#include <algorithm>

namespace {

qint64 monotonicMs()
{
    // Started by the first call, so only the difference between two readings means anything.
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

FSplash::FSplash()
    : m_clock(&monotonicMs)
    , m_sleep([](int ms) { vardo::tiny::msleep(ms); })
{
}

FSplash::~FSplash() = default;

int FSplash::remainingMs(qint64 elapsed)
{
    // A negative time counts as zero, so the wait never exceeds minimumMs: 300 ms elapsed leave
    // 700, 1500 leave 0.
    if (elapsed < 0)
        elapsed = 0;
    return static_cast<int>(std::max<qint64>(0, minimumMs - elapsed));
}

bool FSplash::show(const QPixmap &picture, bool enabled)
{
    if (m_splash || picture.isNull() || !enabled)
        return false;
    m_splash = std::make_unique<QSplashScreen>(picture);
    m_splash->show();
    m_shownAt = m_clock();
    return true;
}

void FSplash::finish(QWidget *window)
{
    if (!m_splash)
        return;
    const int rest = remainingMs(m_clock() - m_shownAt);
    if (rest > 0)
        m_sleep(rest);
    // finish() waits until the window is on screen; a window not shown yet
    // would only hold the start-up up.
    if (window && window->isVisible())
        m_splash->finish(window);
    else
        m_splash->close();
    m_splash.reset();
}
