/*
 * Keeps the log's name in a public field for tests.
 */
#include "TestLogWindow.h"

TestLogWindow::TestLogWindow(QWidget *parent, const QString &name)
    : FWndLog(parent, "TestLogWindow"), log(name)
{
}
