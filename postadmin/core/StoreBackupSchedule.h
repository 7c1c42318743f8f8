#pragma once

#include <QString>

// Texts of the server table "StoreBackupSchedule".
class StoreBackupSchedule
{
public:
    StoreBackupSchedule() = delete;

    // The fixed underlying type makes any server value a valid enum value.
    enum Type : int { Full = 1, Differential = 2 };
    enum Date : int { Monday = 1, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday };

    static const QString &textType(Type type);
    static const QString &textDay(Date day);
    // The weekday combo lists Monday first (index 0).
    static int dayToIndex(Date day);
    static Date indexToDay(unsigned int index);
};
