/*
 * Fixed answers for callers of window-system services: no function reads its inputs or keeps
 * state, and the two with a text result clear it before returning false, so no old text remains.
 */
#include "UtWinUtils.h"

int utWinGetActiveWindow()
{
    return 0;
}

void utWinSetActiveWindow(int)
{
}

void *utWinCreateIconMask(const QBitmap &)
{
    return nullptr;
}

void *utWinGetHIcon(const QPixmap &)
{
    return nullptr;
}

void utWinSetIcon(int, const QPixmap &, const QPixmap &)
{
}

bool utWinIsValidAddress(const void *, unsigned int, bool)
{
    return true;
}

bool utWinCopyHTML(const char *, bool)
{
    return false;
}

bool utWinReadRegExpandSz(const int &, const QString &, const QString &, QString &out)
{
    out.clear();
    return false;
}

bool utWinExpandEnvironmentStrings(const QString &, QString &out)
{
    out.clear();
    return false;
}
