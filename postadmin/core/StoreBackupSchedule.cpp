/*
 * Turns the numeric type and weekday of a backup schedule into display texts and converts weekdays
 * to and from a zero-based index. The day text goes through the same index conversion, so both
 * count from Monday.
 */
#include "StoreBackupSchedule.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &StoreBackupSchedule::textType(Type type)
{
    // Types start at 1, so the empty entry 0 lets the type serve directly as the index. The texts
    // are translated once, at the first call.
    static const std::array<QString, 3> texts = {
        QString(),
        QCoreApplication::translate("QObject", "Full", "Backup type"),
        QCoreApplication::translate("QObject", "Differential", "Backup type"),
    };
    return VpbTextTable::at(texts, static_cast<unsigned int>(type));
}

const QString &StoreBackupSchedule::textDay(Date day)
{
    static const std::array<QString, 7> texts = {
        QCoreApplication::translate("QObject", "Monday"),
        QCoreApplication::translate("QObject", "Tuesday"),
        QCoreApplication::translate("QObject", "Wednesday"),
        QCoreApplication::translate("QObject", "Thursday"),
        QCoreApplication::translate("QObject", "Friday"),
        QCoreApplication::translate("QObject", "Saturday"),
        QCoreApplication::translate("QObject", "Sunday"),
    };
    // Day 0 gives index -1, which the unsigned look-up rejects like any other.
    return VpbTextTable::at(texts, static_cast<unsigned int>(dayToIndex(day)));
}

int StoreBackupSchedule::dayToIndex(Date day)
{
    // Wraps instead of overflowing for the lowest value a server may send.
    return static_cast<int>(static_cast<unsigned int>(day) - 1U);
}

StoreBackupSchedule::Date StoreBackupSchedule::indexToDay(unsigned int index)
{
    // Does no range check: index 6 gives Sunday (7), and -1 passed as unsigned wraps to day 0.
    return static_cast<Date>(static_cast<int>(index + 1U));
}
