#pragma once

// Shows the wait cursor as the application's override cursor for as long as
// the guard lives. Guards nest: each pushes one entry on the override-cursor
// stack and pops one when destroyed. show() and restore() do the same without
// a guard and must be paired by the caller.
class UtCursorWait
{
public:
    UtCursorWait();
    virtual ~UtCursorWait();

    UtCursorWait(const UtCursorWait &) = delete;
    UtCursorWait &operator=(const UtCursorWait &) = delete;

    static void show();
    static void restore();
};
