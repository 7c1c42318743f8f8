/*
 * Looks up the process's global objects in the registry by fixed names.
 */
#include "UtGlobals.h"

#include "UtKontainer.h"

#include <QWidget>

DBConn *utDB()
{
    return kont()->loadObject<DBConn>(QLatin1String(utKontDBConn));
}

QWidget *utMainWnd()
{
    // The window is saved as FMainWindowEx, so a typed lookup as QWidget would give null.
    return qobject_cast<QWidget *>(kont()->loadQObject(QLatin1String(utKontFMainWnd)));
}

FWindow *utWnd()
{
    return kont()->loadObject<FWindow>(QLatin1String(utKontFWindow));
}

FApplication *utApp()
{
    return kont()->loadObject<FApplication>(QLatin1String(utKontFApp));
}
