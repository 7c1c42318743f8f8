#pragma once

// Hooks for window-system services of another platform. On Linux they do
// nothing beyond what each comment says.

#include <QString>

class QBitmap;
class QPixmap;

// Returns 0: there is no native window handle to report.
int utWinGetActiveWindow();
void utWinSetActiveWindow(int window);
// Return a null handle.
void *utWinCreateIconMask(const QBitmap &mask);
void *utWinGetHIcon(const QPixmap &pixmap);
void utWinSetIcon(int window, const QPixmap &small, const QPixmap &large);
// Returns true.
bool utWinIsValidAddress(const void *address, unsigned int length, bool writable);
// Would offer UTF-8 HTML to the clipboard's HTML format; returns false and
// leaves the clipboard alone.
bool utWinCopyHTML(const char *utf8Html, bool keepText);
// Set `out` to the empty text and return false.
bool utWinReadRegExpandSz(const int &root, const QString &key, const QString &valueName,
                          QString &out);
bool utWinExpandEnvironmentStrings(const QString &in, QString &out);
