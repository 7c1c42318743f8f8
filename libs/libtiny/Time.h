#pragma once

#include <cstdint>
#include <ctime>

namespace vardo::tiny {

extern const char *const monthTab[12];
extern const char *const dayTab[7];

// Time of day in milliseconds since the epoch, modulo 2^32.
std::uint32_t millisec();
// The same count in 64 bits.
std::uint64_t millisec64();

// The request msleep hands to the system, in microseconds: 0 for 0 and 1,
// otherwise one millisecond less than the interval.
long msleepRequestMicros(int interval);
// Suspends the calling thread for about interval milliseconds (see above).
void msleep(int interval);

// monthTab[month], "Jan" outside 0..11.
const char *getMonthName(int month);
// Index of the month abbreviation equal to the whole text, any case; 0 when
// none matches (any other text reads as January).
int getMonthNum(const char *month);
// dayTab[day], "Sun" outside 0..6.
const char *getDayName(int day);

// Fills tm with the current local time; left as it was when that fails.
struct tm *getLocalTime(struct tm *tm);

char *k_asctime_r(const struct tm *tm, char *buf);
char *k_ctime_r(const time_t *timep, char *buf);
struct tm *k_gmtime_r(const time_t *timep, struct tm *result);
struct tm *k_localtime_r(const time_t *timep, struct tm *result);

// Minutes east of UTC in effect at that instant; 0 when a conversion fails.
int timezoneOffset(time_t _time);

} // namespace vardo::tiny
