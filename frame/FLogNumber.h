#pragma once

// How the log viewer's dialogs read a number field or column.

#include <QString>

class FLogNumber
{
public:
    // A field's decimal number; 0 for a field that holds none.
    static int decimal(const QString &text)
    {
        bool ok = false;
        const int value = text.trimmed().toInt(&ok);
        return ok ? value : 0;
    }
};
