/*
 * Filters another object's key events and keeps the latest modifiers, from which isShift() and
 * isCtrl() answer.
 */
#include "UtKeyState.h"

#include <QKeyEvent>

UtKeyState::UtKeyState(QObject *parent, QObject *watched)
    : QObject(parent)
{
    // With a null object nothing is watched, and both queries stay false.
    if (watched)
        watched->installEventFilter(this);
}

bool UtKeyState::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        m_pressed = event->type() == QEvent::KeyPress;
        m_state = static_cast<int>(static_cast<QKeyEvent *>(event)->modifiers().toInt());
    }
    // Returning false lets the event travel on to the watched object.
    return false;
}

bool UtKeyState::isShift() const
{
    return m_pressed && (m_state & Qt::ShiftModifier);
}

bool UtKeyState::isCtrl() const
{
    return m_pressed && (m_state & Qt::ControlModifier);
}

void UtKeyState::clear()
{
    m_pressed = false;
    m_state = 0;
}
