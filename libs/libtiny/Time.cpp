/*
 * Reads the wall clock, sleeps, looks up month and day names and converts calendar times. The
 * millisecond counts come from gettimeofday, so they jump when the system clock is set. Lookups
 * fall back to the first table entry for input out of range or unknown, so callers cannot tell
 * that case from a real first entry.
 */
#include "Time.h"

#include <strings.h>
#include <sys/time.h>
#include <unistd.h>

namespace vardo::tiny {

const char *const monthTab[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                  "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char *const dayTab[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};

std::uint32_t millisec()
{
    return static_cast<std::uint32_t>(millisec64());
}

std::uint64_t millisec64()
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    return static_cast<std::uint64_t>(tv.tv_sec) * 1000u
           + static_cast<std::uint64_t>(tv.tv_usec) / 1000u;
}

long msleepRequestMicros(int interval)
{
    if (interval <= 1)
        return 0;
    return static_cast<long>(interval - 1) * 1000L;
}

void msleep(int interval)
{
    const long us = msleepRequestMicros(interval);
    // The nanosecond field must stay below one second, hence the split: an interval of 1501
    // requests 1500000 microseconds, which becomes 1 s and 500000000 ns.
    timespec req{us / 1000000L, (us % 1000000L) * 1000L};
    nanosleep(&req, nullptr);
}

const char *getMonthName(int month)
{
    return month >= 0 && month < 12 ? monthTab[month] : monthTab[0];
}

int getMonthNum(const char *month)
{
    if (!month)
        return 0;
    for (int i = 0; i < 12; ++i) {
        if (strcasecmp(month, monthTab[i]) == 0)
            return i;
    }
    return 0;
}

const char *getDayName(int day)
{
    return day >= 0 && day < 7 ? dayTab[day] : dayTab[0];
}

struct tm *getLocalTime(struct tm *tm)
{
    const time_t now = time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local))
        *tm = local;
    return tm;
}

char *k_asctime_r(const struct tm *tm, char *buf)
{
    return asctime_r(tm, buf);
}

char *k_ctime_r(const time_t *timep, char *buf)
{
    return ctime_r(timep, buf);
}

struct tm *k_gmtime_r(const time_t *timep, struct tm *result)
{
    return gmtime_r(timep, result);
}

struct tm *k_localtime_r(const time_t *timep, struct tm *result)
{
    return localtime_r(timep, result);
}

int timezoneOffset(time_t _time)
{
    struct tm utc;
    struct tm local;
    if (!gmtime_r(&_time, &utc) || !localtime_r(&_time, &local))
        return 0;
    int offset = (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
    // The clock difference ignores the date, so a day is added or taken off. With 23:30 UTC on 31
    // December and 01:00 local on 1 January it is -1350, and adding 1440 gives 90. The year is
    // compared first because tm_yday starts again at 0 in the new year.
    if (local.tm_year < utc.tm_year)
        offset -= 1440;
    else if (local.tm_year > utc.tm_year)
        offset += 1440;
    else if (local.tm_yday < utc.tm_yday)
        offset -= 1440;
    else if (local.tm_yday > utc.tm_yday)
        offset += 1440;
    return offset;
}

} // namespace vardo::tiny
