/*
 * Checks the functions that turn raw numbers and strings into the texts of the user interface and
 * into the forms sent to the server: durations, yes/no and access flags, quotas, passwords and
 * folder names. Each table lists an input with its expected text, and the slot of the same name
 * without "_data" calls the function and compares. Expected durations are mostly built with
 * utGetTimeText() from a number and a unit code (1 seconds, 2 minutes, 3 hours, 4 days, 5 weeks),
 * so those rows test how a time is split rather than how it is worded; unitWords() pins the
 * wording itself. Folder names are converted there and back.
 */
#include "TestMain.h"

#include "UtUtils.h"
#include "VpbUtFormat.h"

#include <climits>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_vpbutformat {

// The tests call free functions with the fetched values and keep nothing between calls, so they
// can run alone or in any order.
class TestVpbUtFormat : public QObject
{
    Q_OBJECT

private slots:
    // A time is split into days, hours and minutes, and parts that are zero are left out. Seconds
    // matter below one minute only: showSeconds then chooses between the count and "Less than 1
    // minute".
    void formatTime_data()
    {
        QTest::addColumn<qulonglong>("seconds");
        QTest::addColumn<bool>("showSeconds");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 without seconds") << 0ULL << false << "Less than 1 minute";
        QTest::newRow("0 with seconds") << 0ULL << true << utGetTimeText(0, 1);
        QTest::newRow("1 with seconds") << 1ULL << true << utGetTimeText(1, 1);
        QTest::newRow("59 without seconds") << 59ULL << false << "Less than 1 minute";
        QTest::newRow("59 with seconds") << 59ULL << true << utGetTimeText(59, 1);
        QTest::newRow("60") << 60ULL << true << utGetTimeText(1, 2);
        // 3661 = 3600 + 60 + 1: the hour and the minute are shown, and the odd second is dropped
        // although showSeconds is set.
        QTest::newRow("3661 drops the second") << 3661ULL << true
                                               << utGetTimeText(1, 3) + ", " + utGetTimeText(1, 2);
        QTest::newRow("86400 day alone") << 86400ULL << false << utGetTimeText(1, 4);
        QTest::newRow("day hour minute second") << 90061ULL << true
                                                << utGetTimeText(1, 4) + ", " + utGetTimeText(1, 3) + ", "
                                                       + utGetTimeText(1, 2);
        // 259500 s is 3 days and 5 minutes; the zero hours between them must leave neither a "0
        // hours" nor a second comma.
        QTest::newRow("days and minutes") << (3 * 86400ULL + 5 * 60) << false
                                          << utGetTimeText(3, 4) + ", " + utGetTimeText(5, 2);
        QTest::newRow("hours only") << 7200ULL << false << utGetTimeText(2, 3);
    }

    void formatTime()
    {
        QFETCH(qulonglong, seconds);
        QFETCH(bool, showSeconds);
        QFETCH(QString, expected);
        // The largest value in the table is 259500, so the cast loses nothing even where unsigned
        // long has 32 bits.
        QCOMPARE(vpbUtFormatTime(static_cast<unsigned long>(seconds), showSeconds), expected);
    }

    // The unit words and their plural forms come from the utilities layer.
    void unitWords()
    {
        // Literal texts on purpose: a wrong word from utGetTimeText() would appear on both sides
        // of the table rows and pass there, but it fails here. The singular and the plural are
        // both covered.
        QCOMPARE(vpbUtFormatTime(3661, false), QStringLiteral("1 hour, 1 minute"));
        QCOMPARE(vpbUtFormatTimeEx(20160), QStringLiteral("2 weeks"));
    }

    // Unlike vpbUtFormatTime(), this one takes minutes and gives a single unit, the largest that
    // divides evenly. 11520 = 8 * 1440 is no multiple of the 10080 minutes of a week, so it stays
    // at 8 days; 90 is no whole number of hours and stays in minutes. Zero is given in minutes.
    void formatTimeEx_data()
    {
        QTest::addColumn<qulonglong>("minutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("20160 weeks") << 20160ULL << utGetTimeText(2, 5);
        QTest::newRow("10080 one week") << 10080ULL << utGetTimeText(1, 5);
        QTest::newRow("2880 days") << 2880ULL << utGetTimeText(2, 4);
        QTest::newRow("11520 days, not weeks") << 11520ULL << utGetTimeText(8, 4);
        QTest::newRow("120 hours") << 120ULL << utGetTimeText(2, 3);
        QTest::newRow("90 minutes") << 90ULL << utGetTimeText(90, 2);
        QTest::newRow("1 minute") << 1ULL << utGetTimeText(1, 2);
        QTest::newRow("0 minutes") << 0ULL << utGetTimeText(0, 2);
    }

    void formatTimeEx()
    {
        QFETCH(qulonglong, minutes);
        QFETCH(QString, expected);
        QCOMPARE(vpbUtFormatTimeEx(static_cast<unsigned long>(minutes)), expected);
    }

    // The text is read as a number and anything but zero means yes, negative numbers included.
    // Text that cannot be read counts as zero, hence "No".
    void yesNo_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << "0" << "No";
        QTest::newRow("1") << "1" << "Yes";
        QTest::newRow("7") << "7" << "Yes";
        QTest::newRow("-1") << "-1" << "Yes";
        QTest::newRow("x") << "x" << "No";
        QTest::newRow("empty") << "" << "No";
    }

    void yesNo()
    {
        QFETCH(QString, number);
        QFETCH(QString, expected);
        QCOMPARE(vpbUtYesNo(number), expected);
    }

    // The number is a set of bits: 1 allows reading, 2 writing, and higher bits have no effect. 7
    // = 4 + 2 + 1 has both and 5 = 4 + 1 reads only.
    void rights_data()
    {
        QTest::addColumn<QString>("rights");
        QTest::addColumn<QString>("expected");
        QTest::newRow("3") << "3" << "Read/write access";
        QTest::newRow("7 has both bits") << "7" << "Read/write access";
        QTest::newRow("1") << "1" << "Read only access";
        QTest::newRow("5 read bit") << "5" << "Read only access";
        // Writing without reading has no text of its own and gives an empty string, just like no
        // rights at all.
        QTest::newRow("2 write alone") << "2" << "";
        QTest::newRow("0") << "0" << "";
        QTest::newRow("not a number") << "rw" << "";
    }

    void rights()
    {
        QFETCH(QString, rights);
        QFETCH(QString, expected);
        QCOMPARE(vpbUtRights(rights), expected);
    }

    // The substitute replaces zero and whatever does not read as a number; another number comes
    // back as the text it was.
    void nullTest_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0") << "0" << "Unlimited";
        QTest::newRow("5") << "5" << "5";
        QTest::newRow("not a number") << "five" << "Unlimited";
        QTest::newRow("empty") << "" << "Unlimited";
    }

    void nullTest()
    {
        QFETCH(QString, number);
        QFETCH(QString, expected);
        QCOMPARE(vpbUtNullTest(number, QStringLiteral("Unlimited")), expected);
    }

    // The largest unit that divides evenly wins: 1074790400 is 1025 MB but no whole number of GB.
    // Without an even fit the value is cut to whole kB. Amounts below 1 kB, negative ones and text
    // that is no number give "0 kB" and leave the unit variable alone.
    void quotaStorage_data()
    {
        QTest::addColumn<QString>("bytes");
        QTest::addColumn<QString>("withUnit");
        QTest::addColumn<QString>("withoutUnit");
        QTest::addColumn<int>("unit"); // -1: not written
        QTest::newRow("0") << "0" << "0 kB" << "0" << -1;
        QTest::newRow("1023") << "1023" << "0 kB" << "0" << -1;
        QTest::newRow("negative") << "-4096" << "0 kB" << "0" << -1;
        QTest::newRow("not a number") << "lots" << "0 kB" << "0" << -1;
        QTest::newRow("1024") << "1024" << "1 kB" << "1" << 0;
        QTest::newRow("1536 truncated") << "1536" << "1 kB" << "1" << 0;
        QTest::newRow("1048576") << "1048576" << "1 MB" << "1" << 1;
        QTest::newRow("1048576 + 1024") << "1049600" << "1025 kB" << "1025" << 0;
        QTest::newRow("3145728") << "3145728" << "3 MB" << "3" << 1;
        QTest::newRow("2^30") << "1073741824" << "1 GB" << "1" << 2;
        QTest::newRow("2^30 + 2^20") << "1074790400" << "1025 MB" << "1025" << 1;
        QTest::newRow("2^62") << "4611686018427387904" << "4294967296 GB" << "4294967296" << 2;
        // An odd number fits no unit evenly, so it is cut to kB: (2^63 - 1) / 1024 gives 2^53 - 1.
        QTest::newRow("2^63 - 1") << "9223372036854775807" << "9007199254740991 kB" << "9007199254740991" << 0;
    }

    void quotaStorage()
    {
        QFETCH(QString, bytes);
        QFETCH(QString, withUnit);
        QFETCH(QString, withoutUnit);
        QFETCH(int, unit);

        QCOMPARE(vpbUtQuotaStorage(bytes), withUnit);
        // -1 is no unit index, so a row expecting -1 proves that the function wrote nothing. It is
        // set again before each call that checks it, or the unit from the previous call would hide
        // a missing write.
        int written = -1;
        QCOMPARE(vpbUtQuotaStorage(bytes, true, &written), withUnit);
        QCOMPARE(written, unit);
        written = -1;
        QCOMPARE(vpbUtQuotaStorage(bytes, false, &written), withoutUnit);
        QCOMPARE(written, unit);
        // The unit pointer may be null; the text must not change because of it.
        QCOMPARE(vpbUtQuotaStorage(bytes, false, nullptr), withoutUnit);

        // The number form gives the same texts for the number the text holds.
        bool isNumber = false;
        const qint64 value = bytes.toLongLong(&isNumber);
        // Skips "lots", which has no number form. The numeric rows reach up to 2^63 - 1, the
        // largest value toLongLong() accepts.
        if (isNumber) {
            written = -1;
            QCOMPARE(vpbUtQuotaStorage(value, true, &written), withUnit);
            QCOMPARE(written, unit);
            QCOMPARE(vpbUtQuotaStorage(value, false, nullptr), withoutUnit);
        }
    }

    // A null password gets the prefix XXX and a non-null one NUL, even when it has no characters.
    // isEmpty() is true for both, so code that has to tell them apart needs isNull(). The flag
    // picks SHA or DE3 as the second part.
    void passwordForms_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("sha");
        QTest::addColumn<QString>("expected");
        QTest::newRow("null, SHA") << QString() << true << "XXX.SHA:";
        QTest::newRow("null, DE3") << QString() << false << "XXX.DE3:";
        QTest::newRow("empty, SHA") << QString("") << true << "NUL.SHA:";
        QTest::newRow("empty, DE3") << QString("") << false << "NUL.DE3:";
        QTest::newRow("new, SHA") << "s3cret" << true << "NUL.SHA:s3cret";
        QTest::newRow("new, DE3") << "s3cret" << false << "NUL.DE3:s3cret";
        // A colon in the password is not escaped, so the first colon alone ends the prefix and a
        // reader must not split at later ones.
        QTest::newRow("colon inside") << "a:b" << true << "NUL.SHA:a:b";
        QTest::newRow("non-ASCII") << QString::fromUtf8("Päss€") << false << QString::fromUtf8("NUL.DE3:Päss€");
    }

    void passwordForms()
    {
        QFETCH(QString, password);
        QFETCH(bool, sha);
        QFETCH(QString, expected);
        const QString form = vpbUtSetPasswordEx(password, sha);
        QCOMPARE(form, expected);
        // What goes to the server keeps the password's UTF-8 form.
        QCOMPARE(form.toUtf8(), expected.toUtf8());
    }

    // The encoded form is the modified UTF-7 of IMAP mailbox names: runs of non-ASCII characters
    // become base64 of their UTF-16 units between "&" and "-", and a plain "&" becomes "&-". For
    // U+00FC the 16 bits 0000000011111100 are cut into groups of six, filled up with zeros, and
    // give "APw".
    void folderRoundTrip_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encoded");
        QTest::newRow("ASCII") << "INBOX/Sent Items" << "INBOX/Sent Items";
        QTest::newRow("ampersand") << "Tom & Jerry" << "Tom &- Jerry";
        QTest::newRow("umlaut") << QString::fromUtf8("Entwürfe") << "Entw&APw-rfe";
        // Neighbouring non-ASCII characters share one run: U+00FC and U+00DF together become
        // "APwA3w", not two runs.
        QTest::newRow("ampersand and umlaut") << QString::fromUtf8("&Grüße") << "&-Gr&APwA3w-e";
        QTest::newRow("several runs") << QString::fromUtf8("Ärger/日本語/Łódź") << "&AMQ-rger/&ZeVnLIqe-/&AUEA8w-d&AXo-";
    }

    void folderRoundTrip()
    {
        QFETCH(QString, name);
        QFETCH(QString, encoded);

        // Both converters change the string in place, so they work on a copy and the original name
        // is kept for the last comparison.
        QString folder = name;
        QVERIFY(vpbUt_Utf8_Utf7m(folder));
        QCOMPARE(folder, encoded);
        QVERIFY(vpbUt_Utf7m_Utf8(folder));
        QCOMPARE(folder, name);
    }
};

VARDO_TEST_MAIN(TestVpbUtFormat)
} // namespace tst_vpbutformat
#include "tst_vpbutformat.moc"
