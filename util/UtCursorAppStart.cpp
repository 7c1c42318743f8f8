/*
 * Ties a push of the wait cursor to construction and a pop to destruction; the static cursor is
 * built once, by the first show().
 */
#include "UtCursorAppStart.h"

#include <QCursor>
#include <QGuiApplication>

UtCursorAppStart::UtCursorAppStart()
{
    show();
}

UtCursorAppStart::~UtCursorAppStart()
{
    restore();
}

const QCursor &UtCursorAppStart::cursor()
{
    static const QCursor waitCursor(Qt::WaitCursor);
    return waitCursor;
}

void UtCursorAppStart::show()
{
    QGuiApplication::setOverrideCursor(cursor());
}

void UtCursorAppStart::restore()
{
    QGuiApplication::restoreOverrideCursor();
}
