/*
 * Sets up the bare main window: status bar, object name, caption and starting size.
 */
#include "TMainWnd.h"

#include <QStatusBar>

TMainWnd::TMainWnd(QWidget *parent, const char *name, Qt::WindowFlags flags)
    : QMainWindow(parent, flags)
{
    // The first call creates the status bar; without it the window would have none.
    statusBar();
    setObjectName(name ? QLatin1String(name) : QLatin1String("TMainWnd"));
    TMainWnd::languageChange();
    applyInitialSize();
}

void TMainWnd::languageChange()
{
    setWindowTitle(tr("Vardo Administration Console"));
}

void TMainWnd::applyInitialSize()
{
    resize(QSize(514, 284).expandedTo(minimumSizeHint()));
}
