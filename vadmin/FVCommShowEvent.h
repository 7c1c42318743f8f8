#pragma once

#include <QEvent>

// Posted to the launcher's window when a started administration program asks
// for a new connection ("connectnew"): the window shows itself and comes to
// the front.
class FVCommShowEvent : public QEvent
{
public:
    static constexpr QEvent::Type eventType = static_cast<QEvent::Type>(1003);

    explicit FVCommShowEvent(int id)
        : QEvent(eventType)
        , m_id(id)
    {
    }

    int id() const { return m_id; }

private:
    int m_id;
};
