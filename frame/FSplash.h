#pragma once

#include <QPixmap>

#include <functional>
#include <memory>

class QSplashScreen;
class QWidget;

// The splash screen of the start-up: shown only with a picture and when the
// user wants it, and kept up for at least minimumMs in total.
class FSplash
{
public:
    static constexpr int minimumMs = 1000;

    // Milliseconds of a monotonic clock.
    using Clock = std::function<qint64()>;
    using Sleep = std::function<void(int milliseconds)>;

    FSplash();
    ~FSplash();

    FSplash(const FSplash &) = delete;
    FSplash &operator=(const FSplash &) = delete;

    // Shows the picture when it is not null and `enabled`; true when shown.
    bool show(const QPixmap &picture, bool enabled);
    // Waits for what is left of the minimum, lets the splash screen finish on
    // the window and removes it. Nothing without a splash screen.
    void finish(QWidget *window);

    bool isShown() const { return m_splash != nullptr; }
    QSplashScreen *splash() const { return m_splash.get(); }

    // How long the splash screen must still stay after `elapsed` ms.
    static int remainingMs(qint64 elapsed);

    // The clock and the sleep (the thread sleep of the base library unless set).
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setSleep(Sleep sleep) { m_sleep = std::move(sleep); }

private:
    std::unique_ptr<QSplashScreen> m_splash;
    qint64 m_shownAt = 0;
    Clock m_clock;
    Sleep m_sleep;
};
