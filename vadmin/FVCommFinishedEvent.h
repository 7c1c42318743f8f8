#pragma once

#include <QEvent>

// Posted to the launcher's window when a started administration program has
// ended; carries the id the window gave the program.
class FVCommFinishedEvent : public QEvent
{
public:
    static constexpr QEvent::Type eventType = static_cast<QEvent::Type>(1001);

    explicit FVCommFinishedEvent(int id)
        : QEvent(eventType)
        , m_id(id)
    {
    }

    int id() const { return m_id; }

private:
    int m_id;
};
