/*
 * Checks the time helpers of Time.h: sleep lengths, millisecond clocks, month and day names, zone
 * offsets and the reentrant conversions. Most tests are tables of input and expected result. Those
 * that depend on local time first create a ZoneScope, which changes TZ for the whole process and
 * puts it back at the end of the test, even when a check fails and returns early.
 */
#include "TestMain.h"

#include "Time.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_time {

using namespace vardo::tiny;

namespace {

// struct tm counts years from 1900 and months from 0, so May 2024 becomes 124 and 4. timegm()
// reads the fields as UTC, so the result does not depend on the zone in force.
time_t utcInstant(int year, int month, int day, int hour, int minute)
{
    struct tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return timegm(&t);
}

// Sets TZ for the lifetime of the object (POSIX rules, no zone files).
class ZoneScope
{
public:
    explicit ZoneScope(const QByteArray &tz)
    {
        const char *old = std::getenv("TZ");
        m_had = old != nullptr;
        // Copies the text, because the pointer from getenv() may not outlast the qputenv() below.
        if (old)
            m_old = old;
        qputenv("TZ", tz);
        // Makes the C library read TZ again; localtime_r() is not required to do so by itself.
        tzset();
    }
    ~ZoneScope()
    {
        // A variable that was not set must be removed again, not left behind with an empty value.
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had = false;
    QByteArray m_old;
};

} // namespace

class TestTime : public QObject
{
    Q_OBJECT

private slots:
    void sleepRequest_data()
    {
        QTest::addColumn<int>("interval");
        QTest::addColumn<long>("micros");
        QTest::newRow("0 yields") << 0 << 0L;
        QTest::newRow("1 yields") << 1 << 0L;
        // The request is one millisecond short of the interval: (2 - 1) * 1000 = 1000. Intervals 0
        // and 1 both come to 0.
        QTest::newRow("2") << 2 << 1000L;
        QTest::newRow("10") << 10 << 9000L;
        QTest::newRow("200") << 200 << 199000L;
        // Requests above one million microseconds are passed on whole.
        QTest::newRow("over a second") << 2500 << 2499000L;
    }

    void sleepRequest()
    {
        QFETCH(int, interval);
        QFETCH(long, micros);
        QCOMPARE(msleepRequestMicros(interval), micros);
    }

    void clocksAgreeWithSystemTime()
    {
        // time() drops the fraction, so this is a lower bound, and one second more gives the
        // upper. At 100.7 s the bounds are 100000 and 101000 around 100700.
        const auto before = static_cast<quint64>(time(nullptr)) * 1000u;
        const quint64 ms64 = millisec64();
        // Read after ms64, so it is the same or slightly ahead. The unsigned difference below
        // stays small even if the 32-bit count wraps between the two reads.
        const quint32 ms32 = millisec();
        const auto after = static_cast<quint64>(time(nullptr) + 1) * 1000u;
        QVERIFY(ms64 >= before && ms64 <= after);
        // The 32-bit clock is the same count modulo 2^32.
        QVERIFY(quint32(ms32 - quint32(ms64)) < 5000u);
    }

    void monthNames_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Jan";
        QTest::newRow("4") << 4 << "May";
        QTest::newRow("11") << 11 << "Dec";
        // Numbers outside 0 to 11, on either side, read as January.
        QTest::newRow("12") << 12 << "Jan";
        QTest::newRow("-1") << -1 << "Jan";
    }

    void monthNames()
    {
        QFETCH(int, month);
        QFETCH(QString, name);
        QCOMPARE(QString::fromLatin1(getMonthName(month)), name);
    }

    void monthNumbers_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("number");
        QTest::newRow("may") << QByteArray("may") << 4;
        QTest::newRow("MAY") << QByteArray("MAY") << 4;
        QTest::newRow("Jan") << QByteArray("Jan") << 0;
        QTest::newRow("Dec") << QByteArray("dEc") << 11;
        // Unknown text gives 0, so a caller cannot tell it from January.
        QTest::newRow("xyz reads as January") << QByteArray("xyz") << 0;
        // Exactly the three-letter name counts, in either case: "March" gives 0 and not 2.
        QTest::newRow("whole text only") << QByteArray("March") << 0;
        QTest::newRow("prefix only") << QByteArray("Ma") << 0;
        QTest::newRow("empty") << QByteArray("") << 0;
    }

    void monthNumbers()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, number);
        QCOMPARE(getMonthNum(text.constData()), number);
    }

    void dayNames_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("name");
        QTest::newRow("0") << 0 << "Sun";
        QTest::newRow("6") << 6 << "Sat";
        // Days run from Sunday at 0 to Saturday at 6, and numbers outside that read as Sunday.
        QTest::newRow("7") << 7 << "Sun";
        QTest::newRow("-1") << -1 << "Sun";
    }

    void dayNames()
    {
        QFETCH(int, day);
        QFETCH(QString, name);
        QCOMPARE(QString::fromLatin1(getDayName(day)), name);
    }

    void timezoneOffset_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::addColumn<qlonglong>("instant");
        QTest::addColumn<int>("minutes");
        QTest::newRow("utc") << QByteArray("UTC0") << qlonglong(utcInstant(2024, 5, 10, 12, 0)) << 0;
        // POSIX zone texts count hours west of Greenwich, so "-2" lies two hours east. 23:30 UTC
        // is 01:30 on the next local day, and the offset must still be 120, not off by a day.
        QTest::newRow("next day east") << QByteArray("XXX-2")
                                       << qlonglong(utcInstant(2024, 5, 10, 23, 30)) << 120;
        // Local time is already 1 January 2024, so the day of the year falls back to 0 while the
        // year goes up.
        QTest::newRow("year end east") << QByteArray("XXX-2")
                                       << qlonglong(utcInstant(2023, 12, 31, 23, 30)) << 120;
        QTest::newRow("west same day") << QByteArray("EST5")
                                       << qlonglong(utcInstant(2024, 5, 10, 12, 0)) << -300;
        // The reverse case: 02:00 UTC on 1 January is 21:00 on 31 December 2023 in local time.
        QTest::newRow("year end west") << QByteArray("EST5")
                                       << qlonglong(utcInstant(2024, 1, 1, 2, 0)) << -300;
        // Five hours back from 02:00 on 1 March is 21:00 on 29 February, as 2024 is a leap year.
        QTest::newRow("leap day west") << QByteArray("EST5")
                                       << qlonglong(utcInstant(2024, 3, 1, 2, 0)) << -300;
        QTest::newRow("half hour") << QByteArray("IST-5:30")
                                   << qlonglong(utcInstant(2024, 6, 30, 20, 0)) << 330;
        // The rule runs summer time from the last Sunday of March to the last Sunday of October,
        // so July gives 120 minutes and January, in the next row, 60.
        QTest::newRow("summer time") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3")
                                     << qlonglong(utcInstant(2024, 7, 1, 12, 0)) << 120;
        QTest::newRow("winter time") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3")
                                     << qlonglong(utcInstant(2024, 1, 15, 12, 0)) << 60;
    }

    void timezoneOffset()
    {
        QFETCH(QByteArray, tz);
        QFETCH(qlonglong, instant);
        QFETCH(int, minutes);
        ZoneScope zone(tz);
        // Qualified because the slot has the same name as the function under test.
        QCOMPARE(vardo::tiny::timezoneOffset(static_cast<time_t>(instant)), minutes);
    }

    void localTimeFillsRecord()
    {
        ZoneScope zone("UTC0");
        struct tm t{};
        // An impossible year for the current time, so a record left unfilled fails the check
        // below, where 124 stands for 2024.
        t.tm_year = -1;
        QCOMPARE(getLocalTime(&t), &t);
        QVERIFY(t.tm_year >= 124);
    }

    void reentrantConversionsForward()
    {
        ZoneScope zone("UTC0");
        const time_t epoch = 0;
        struct tm t{};
        QCOMPARE(k_gmtime_r(&epoch, &t), &t);
        QCOMPARE(t.tm_year, 70);
        // With TZ at UTC0 local time equals UTC, so the epoch is hour 0 here too.
        QCOMPARE(k_localtime_r(&epoch, &t), &t);
        QCOMPARE(t.tm_hour, 0);
        // The text takes 25 characters with its line end, plus the closing null, so 26 bytes are
        // needed.
        char buf[32];
        QCOMPARE(k_asctime_r(&t, buf), buf);
        QCOMPARE(QByteArray(buf), QByteArray("Thu Jan  1 00:00:00 1970\n"));
        QCOMPARE(k_ctime_r(&epoch, buf), buf);
        QCOMPARE(QByteArray(buf), QByteArray("Thu Jan  1 00:00:00 1970\n"));
    }
};

VARDO_TEST_MAIN(TestTime)
} // namespace tst_time
#include "tst_time.moc"
