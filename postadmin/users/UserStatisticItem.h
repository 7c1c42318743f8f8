#pragma once

#include <QString>

// A row of the user statistics list. For now only its formatter of login
// times, which the user rows of the account lists share.
class UserStatisticItem
{
public:
    UserStatisticItem() = delete;

    // A Unix time in local time as day.month.year hour:minutes:seconds
    // ("%d.%d.%d %d:%02d:%02d": day, month and hour without leading zeros);
    // the empty text for 0.
    static QString timeToDDMMYYYY(qint64 t);
};
