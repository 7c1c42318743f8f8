#pragma once

class QCursor;

// The start-up wait cursor: like UtCursorWait, but every guard pushes the one
// shared cursor object of the process.
class UtCursorAppStart
{
public:
    UtCursorAppStart();
    ~UtCursorAppStart();

    UtCursorAppStart(const UtCursorAppStart &) = delete;
    UtCursorAppStart &operator=(const UtCursorAppStart &) = delete;

    static void show();
    static void restore();

    // Made on first use, so no GUI object exists before the application.
    static const QCursor &cursor();
};
