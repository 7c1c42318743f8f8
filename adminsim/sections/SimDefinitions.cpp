/*
 * Builds two catalogue tables with their sample rows and adds them to the engine. In both, a named
 * group is the set of rows sharing that name, so the name alone cannot be the key. Two helpers
 * turn literals into rows, with numbers written as text.
 */
#include "SimDefinitions.h"

#include "SimEngine.h"
#include "SimTable.h"
#include "tinydb.h"

namespace {

SimTable::Row entry(const char *name, const char *value, const char *enabled, const char *desc)
{
    return {{QStringLiteral("Name"), QLatin1String(name)},
            {QStringLiteral("Value"), QLatin1String(value)},
            {QStringLiteral("Enabled"), QLatin1String(enabled)},
            {QStringLiteral("Desc"), QLatin1String(desc)}};
}

// Every range built here is enabled; the caller chooses the rest.
SimTable::Row period(const char *name, const char *type, const char *days, const char *start,
                     const char *end, const char *desc)
{
    return {{QStringLiteral("Name"), QLatin1String(name)},
            {QStringLiteral("Enabled"), QStringLiteral("1")},
            {QStringLiteral("Desc"), QLatin1String(desc)},
            {QStringLiteral("Type"), QLatin1String(type)},
            {QStringLiteral("Days"), QLatin1String(days)},
            {QStringLiteral("Start"), QLatin1String(start)},
            {QStringLiteral("End"), QLatin1String(end)}};
}

SimTable ipAccessList()
{
    SimTable t;
    t.name = QStringLiteral("IpAccessList");
    // Name and Value form the key together, which lets "lan" have two rows but not the same value
    // twice.
    t.columns = {simColumn("Name", TinyDBString, true), simColumn("Value", TinyDBString, true),
                 simColumn("Enabled", TinyDBInt), simColumn("Desc", TinyDBString)};
    t.sampleRows = {
        entry("lan", "192.168.1.0/255.255.255.0", "1", "Office network"),
        entry("lan", "10.0.0.1-10.0.0.9", "1", "Servers"),
        entry("admins", "192.168.1.10", "1", "Administrator's workstation"),
        entry("admins", "=lan", "1", ""),
        entry("partners", "'mx.example.com'", "1", "Partner relay"),
        entry("partners", "203.0.113.7", "0", "Former partner"),
    };
    return t;
}

SimTable timeIntervals()
{
    SimTable t;
    t.name = QStringLiteral("TimeIntervals");
    // The key takes in the type, days, start and end, so one name can hold several ranges.
    t.columns = {simColumn("Name", TinyDBString, true), simColumn("Enabled", TinyDBInt),
                 simColumn("Desc", TinyDBString),       simColumn("Type", TinyDBInt, true),
                 simColumn("Days", TinyDBString, true), simColumn("Start", TinyDBInt, true),
                 simColumn("End", TinyDBInt, true)};
    // Ends are the last second included: 28800 to 61200 is 8:00 to 17:00, and 86399 is 23:59:59. A
    // night from 22:00 to 6:00 crosses midnight and therefore takes two rows, 79200 to 86399 and 0
    // to 21600. The weekend starts at 5 * 86400 = 432000.
    t.sampleRows = {
        // Daily, seconds since midnight.
        period("office hours", "0", "12345", "28800", "61200", "Working days"),
        // Weekly, seconds since Monday 0:00: Saturday 0:00 to Sunday 23:59:59.
        period("weekend", "1", "", "432000", "604799", ""),
        period("Night", "0", "", "0", "21600", "After midnight"),
        period("Night", "0", "", "79200", "86399", "Late evening"),
        // Absolute, seconds since 1970 (UTC): two whole days.
        period("holidays", "2", "", "1798156800", "1798243199", "Christmas Day"),
        period("holidays", "2", "", "1798761600", "1798847999", "New Year's Day"),
    };
    return t;
}

} // namespace

void installDefinitions(SimEngine &engine)
{
    engine.addTable(ipAccessList());
    engine.addTable(timeIntervals());
}
