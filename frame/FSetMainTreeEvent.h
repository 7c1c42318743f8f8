#pragma once

#include <QEvent>

// Asks the navigation tree to select the item with the given id; posted, so
// the tree selects it after the sender's own event has been handled.
class FSetMainTreeEvent : public QEvent
{
public:
    static constexpr int Type = 1000;

    explicit FSetMainTreeEvent(int id)
        : QEvent(static_cast<QEvent::Type>(Type)), m_id(id)
    {
    }

    int m_id;
};
