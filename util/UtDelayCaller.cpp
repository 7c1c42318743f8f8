/*
 * Wraps a single-shot timer whose timeout makes the call. Both constructors run setUp() first,
 * because it creates the timer they connect to; after that callSlot() restarts the countdown.
 */
#include "UtDelayCaller.h"

#include <QTimer>

UtDelayCaller::UtDelayCaller(unsigned int msec, QObject *receiver, const char *member,
                             QObject *parent, const char *name)
    : QObject(parent)
    , m_delay(msec)
{
    setUp(name);
    // Without a receiver or a member nothing is connected, and the timer runs out without effect.
    if (receiver && member)
        connect(m_timer, SIGNAL(timeout()), receiver, member);
}

UtDelayCaller::UtDelayCaller(unsigned int msec, const QObject *context,
                             std::function<void()> call, QObject *parent, const char *name)
    : QObject(parent)
    , m_delay(msec)
{
    setUp(name);
    if (context && call)
        connect(m_timer, &QTimer::timeout, context, std::move(call));
}

void UtDelayCaller::setUp(const char *name)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(std::chrono::milliseconds(m_delay));
}

void UtDelayCaller::callSlot()
{
    if (m_timer->isActive())
        m_timer->stop();
    // With a delay of 200 ms, requests at 0, 100 and 150 ms end in one call at about 350 ms.
    m_timer->start();
}

void UtDelayCaller::stopCalling()
{
    if (m_timer->isActive())
        m_timer->stop();
}

bool UtDelayCaller::isPending() const
{
    return m_timer->isActive();
}
