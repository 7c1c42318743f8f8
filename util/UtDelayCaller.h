#pragma once

#include <QObject>

#include <functional>

class QTimer;

// Calls a receiver once, a fixed delay after the last request: every
// callSlot() starts the delay again, so a burst of requests closer together
// than the delay ends in exactly one call.
class UtDelayCaller : public QObject
{
    Q_OBJECT

public:
    // member is a slot signature in the SLOT() form.
    UtDelayCaller(unsigned int msec, QObject *receiver, const char *member,
                  QObject *parent = nullptr, const char *name = nullptr);
    // call runs in context's thread and is dropped when context goes away.
    UtDelayCaller(unsigned int msec, const QObject *context, std::function<void()> call,
                  QObject *parent = nullptr, const char *name = nullptr);

    // (Re)starts the delay; the call follows once it has passed undisturbed.
    void callSlot();
    // Drops a pending call; does nothing when idle.
    void stopCalling();

    bool isPending() const;
    unsigned int delay() const { return m_delay; }

private:
    void setUp(const char *name);

    QTimer *m_timer = nullptr;
    const unsigned int m_delay;
};
