#pragma once

// Accessors of the objects that exist once per process, registered in the
// registry (kont()) by their owners with saveObject:
//   the application object  kont()->saveObject<FApplication>(utKontFApp, app)
//   the main window         kont()->saveObject<FMainWindowEx>(utKontFMainWnd, w)
//   the central window      kont()->saveObject<FWindow>(utKontFWindow, w)
//   the server connection   kont()->saveObject<DBConn>(utKontDBConn, conn)
// Each accessor is null before registration and again once the object has
// been destroyed. GUI thread only, like the registry.

class QWidget;
class DBConn;
class FApplication;
class FWindow;
class FMainWindowEx;

DBConn *utDB();
// The main window as a widget, to serve as a dialog parent; reach the main
// window's own operations with qobject_cast<FMainWindowEx *>(utMainWnd()).
QWidget *utMainWnd();
FWindow *utWnd();
FApplication *utApp();

// Checked conversion of a pointer of a polymorphic class down or across the
// class tree: null when the object is not a To. The flag is not used.
template <class To, class From>
To utDynamicCast(From pointer, bool flag = true)
{
    (void)flag;
    return pointer ? dynamic_cast<To>(pointer) : nullptr;
}
