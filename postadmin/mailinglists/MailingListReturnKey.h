#pragma once

#include <QEvent>
#include <QKeyEvent>
#include <QObject>
#include <QTreeWidget>

#include <functional>

// Return or Enter pressed in a list runs an action, as a double click on
// an entry does; the key then goes no further (it does not press the
// dialog's default button).
class MailingListReturnKey : public QObject
{
public:
    MailingListReturnKey(QTreeWidget *list, std::function<void()> action)
        : QObject(list), m_action(std::move(action))
    {
        list->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_action();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

// Connects the list's Return and Enter keys to the receiver's slot.
template <class R, class Slot>
void connectReturnPressed(QTreeWidget *list, R *receiver, Slot slot)
{
    new MailingListReturnKey(list, [receiver, slot] { (receiver->*slot)(); });
}
