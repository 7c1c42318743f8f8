#pragma once

#include <QObject>

// Remembers whether Shift or Ctrl was held at the last key event the watched
// object saw. Only key presses and releases count; a release of any key
// clears the state until the next press. GUI thread only.
class UtKeyState : public QObject
{
public:
    UtKeyState(QObject *parent, QObject *watched);

    bool eventFilter(QObject *watched, QEvent *event) override;

    bool isShift() const;
    bool isCtrl() const;
    // Forgets the last key event.
    void clear();

    bool m_pressed = false;
    int m_state = 0;
};
