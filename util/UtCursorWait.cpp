/*
 * Pushes a newly made wait cursor on construction and pops the top override cursor on destruction.
 */
#include "UtCursorWait.h"

#include <QCursor>
#include <QGuiApplication>

UtCursorWait::UtCursorWait()
{
    show();
}

UtCursorWait::~UtCursorWait()
{
    restore();
}

void UtCursorWait::show()
{
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

void UtCursorWait::restore()
{
    QGuiApplication::restoreOverrideCursor();
}
