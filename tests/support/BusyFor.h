#pragma once

#include <QElapsedTimer>

// Keeps the thread busy for the given time, as a costly step would: rows of
// many columns or of costly cells, which make a test's fill span several
// slices on any machine.
inline void busyFor(qint64 nanoseconds)
{
    if (nanoseconds <= 0)
        return;
    QElapsedTimer clock;
    clock.start();
    while (clock.nsecsElapsed() < nanoseconds) {
    }
}
