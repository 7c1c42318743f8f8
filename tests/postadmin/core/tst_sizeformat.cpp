/*
 * Pins down how digit strings and byte counts are turned into readable text. Two data-driven tests
 * call static functions of StatisticTextBrowser and compare the exact result, so the rows need no
 * set-up, share no state and can be extended freely. The byte rows rely on the same grouping in
 * threes that the number rows check alone.
 */
#include "TestMain.h"

#include "StatisticTextBrowser.h"

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_sizeformat {

class TestSizeFormat : public QObject
{
    Q_OBJECT

private slots:
    void formatNumber_data()
    {
        QTest::addColumn<QString>("digits");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("1") << "1" << "1";
        QTest::newRow("123") << "123" << "123";
        // Groups are counted from the right, so the first one may be short: 1234 splits into 1 and
        // 234.
        QTest::newRow("1234") << "1234" << "1 234";
        QTest::newRow("123456") << "123456" << "123 456";
        QTest::newRow("1234567") << "1234567" << "1 234 567";
        QTest::newRow("19 digits") << "9223372036854775807" << "9 223 372 036 854 775 807";
    }

    void formatNumber()
    {
        QFETCH(QString, digits);
        QFETCH(QString, expected);
        QCOMPARE(StatisticTextBrowser::formatNumber(digits), expected);
    }

    void formatBytes_data()
    {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << "0" << "0 B";
        QTest::newRow("1") << "1" << "1 B";
        QTest::newRow("999") << "999" << "999 B";
        QTest::newRow("1000") << "1000" << "1 000 B";
        // A unit is left only when the count exceeds 1024 of it, so exactly 1024 stays in bytes
        // and 1025 is the first kB.
        QTest::newRow("1024 still bytes") << "1024" << "1 024 B";
        QTest::newRow("1025") << "1025" << "1 kB";
        // 1075 / 1024 is 1.0498 and rounds to 1, shown without a decimal; 1076 / 1024 is 1.0508
        // and rounds to 1.1.
        QTest::newRow("1075 rounds down") << "1075" << "1 kB";
        QTest::newRow("1076 rounds up") << "1076" << "1.1 kB";
        QTest::newRow("1536") << "1536" << "1.5 kB";
        QTest::newRow("1600") << "1600" << "1.6 kB";
        QTest::newRow("1048576 still kB") << "1048576" << "1 024 kB";
        QTest::newRow("1048577") << "1048577" << "1 MB";
        QTest::newRow("1572864") << "1572864" << "1.5 MB";
        QTest::newRow("2^30 still MB") << "1073741824" << "1 024 MB";
        QTest::newRow("2^30 + 1") << "1073741825" << "1 GB";
        QTest::newRow("5368709120") << "5368709120" << "5 GB";
        // GB is the largest unit, so bigger counts just grow: 2^41 / 2^30 is 2048.
        QTest::newRow("2^41") << "2199023255552" << "2 048 GB";
        // Beyond the range of a 64-bit product of the count and 100.
        QTest::newRow("2^57") << "144115188075855872" << "134 217 728 GB";
        QTest::newRow("2^63 - 1") << "9223372036854775807" << "8 589 934 592 GB";
        QTest::newRow("not a number") << "twelve" << "0 B";
        QTest::newRow("empty") << "" << "0 B";
        // One more than a signed 64-bit number can hold, so it is treated like text that is no
        // number.
        QTest::newRow("past 2^63") << "9223372036854775808" << "0 B";
        // Negative counts are shown whole in bytes.
        QTest::newRow("-1") << "-1" << "-1 B";
        QTest::newRow("-2048") << "-2048" << "-2 048 B";
        // This value has no positive counterpart in 64 bits, so the sign cannot be handled by
        // negating the number first.
        QTest::newRow("-2^63") << "-9223372036854775808" << "-9 223 372 036 854 775 808 B";
    }

    void formatBytes()
    {
        QFETCH(QString, bytes);
        QFETCH(QString, expected);
        QCOMPARE(StatisticTextBrowser::formatBytes(bytes), expected);
    }
};

VARDO_TEST_MAIN(TestSizeFormat)
} // namespace tst_sizeformat
#include "tst_sizeformat.moc"
