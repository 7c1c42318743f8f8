#pragma once

#include <QString>

// Texts of the server procedure "FaxGetCurrentCalls()".
class FaxGetCurrentCalls
{
public:
    FaxGetCurrentCalls() = delete;

    // Direction of a fax call; any other value is the empty text.
    static const QString &textDirection(unsigned int direction);
};
