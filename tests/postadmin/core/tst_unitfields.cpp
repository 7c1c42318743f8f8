// Size and duration pairs: shown, read back, and their unit slots.

#include "TestMain.h"

#include "UtNumValidator.h"
#include "VpbUtUnits.h"

#include <QComboBox>
#include <QLineEdit>

#include <limits>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_unitfields {

namespace {

// Serves both as the maximum handed to the 64-bit unit checks and as the value a saturated 64-bit
// read must return.
constexpr long long kMax64 = std::numeric_limits<long long>::max();

QStringList itemsOf(const QComboBox &box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

// Null when the field has no validator and also when its validator is for another number type, so
// T decides whether a 32-bit or a 64-bit validator counts as installed.
template<typename T>
const UtNumValidator<T> *numValidator(const QLineEdit &edit)
{
    return dynamic_cast<const UtNumValidator<T> *>(edit.validator());
}

} // namespace

// Throughout, a unit is the index of the combo box item: 0, 1, 2 stand for kB, MB, GB, or for
// minutes, hours, days. Qt Test finds the private slots through the meta-object and runs a test
// once for each row of the slot with the same name plus "_data".
class TestUnitFields : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the maximum is settled before
    // unitsChanged64() passes 1024 and still expects limits close to 2^53.
    void initTestCase()
    {
        // The 64-bit validators take the maximum of their first call.
        QLineEdit edit;
        QComboBox unit;
        unit.addItems({"MB", "GB"});
        // The fourth argument states that the list has no kB entry, which fits the MB and GB items
        // above.
        vpbUtUnitsChanged64(&edit, &unit, false, true, false, kMax64);
    }

    // The largest unit that divides the bytes evenly is expected, and kB with the rest cut off
    // when none does. 1025 * 1024 = 1049600 is no whole number of MB, so it shows as 1025 kB; 1536
    // / 1024 leaves 512 over and shows as 1. Zero stays at kB although each unit divides it.
    void show32_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("unit");
        QTest::newRow("1 MB") << 1048576 << 1 << 1;
        QTest::newRow("1025 kB") << 1025 * 1024 << 1025 << 0;
        QTest::newRow("1536 B truncates") << 1536 << 1 << 0;
        QTest::newRow("0") << 0 << 0 << 0;
        QTest::newRow("1023 B") << 1023 << 0 << 0;
    }

    void show32()
    {
        QFETCH(int, bytes);
        QFETCH(int, number);
        QFETCH(int, unit);
        QComboBox box;
        // Filling has to clear the box first: a leftover item would break the list comparison and
        // shift each unit index by one.
        box.addItem("stale");
        QCOMPARE(vpbUtFillAndSetKbMb(&box, bytes), number);
        QCOMPARE(itemsOf(box), (QStringList{"kB", "MB"}));
        QCOMPARE(box.currentIndex(), unit);
    }

    void show64_data()
    {
        QTest::addColumn<qlonglong>("bytes");
        QTest::addColumn<qlonglong>("number");
        QTest::addColumn<int>("unit");
        QTest::newRow("3 GB") << 3221225472LL << 3LL << 2;
        // One byte above 1 GB rules out GB and MB, so the value falls back to kB: 1073741825 /
        // 1024 is cut to 1048576.
        QTest::newRow("2^30 + 1 truncates") << (1LL << 30) + 1 << 1048576LL << 0;
        QTest::newRow("5 MB") << 5242880LL << 5LL << 1;
        // The sign survives here: -2048 / 1024 gives -2 kB, with no clamping to zero.
        QTest::newRow("negative") << -2048LL << -2LL << 0;
        QTest::newRow("beyond 32 bits") << 8LL * 1073741824 << 8LL << 2;
    }

    void show64()
    {
        QFETCH(qlonglong, bytes);
        QFETCH(qlonglong, number);
        QFETCH(int, unit);
        QComboBox box;
        // The type of the second argument picks the form: an int offers kB and MB, a long long
        // adds GB.
        QCOMPARE(vpbUtFillAndSetKbMb(&box, static_cast<long long>(bytes)), number);
        QCOMPARE(itemsOf(box), (QStringList{"kB", "MB", "GB"}));
        QCOMPARE(box.currentIndex(), unit);
    }

    void read32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<bool>("ok");
        QTest::newRow("kB") << "5" << 0 << 5120 << true;
        QTest::newRow("MB") << "3" << 1 << 3145728 << true;
        // Text that is no number reads as 0 and still reports true, so the flag tells about
        // overflow and not about whether the text could be parsed.
        QTest::newRow("not a number") << "x" << 1 << 0 << true;
        // 2047 * 1048576 = 2146435072 still fits an int; 2048 MB would be 2^31, one more than the
        // maximum.
        QTest::newRow("largest MB") << "2047" << 1 << 2146435072 << true;
        QTest::newRow("overflow saturates") << "4096" << 1 << std::numeric_limits<int>::max() << false;
        QTest::newRow("negative saturates") << "-4096" << 1 << std::numeric_limits<int>::min() << false;
    }

    void read32()
    {
        QFETCH(QString, text);
        QFETCH(int, unit);
        QFETCH(int, bytes);
        QFETCH(bool, ok);
        QComboBox box;
        vpbUtFillAndSetKbMb(&box, 0);
        box.setCurrentIndex(unit);
        QLineEdit edit(text);
        // Starting from the opposite of the expected value makes the test fail if the call leaves
        // the flag untouched.
        bool reported = !ok;
        QCOMPARE(vpbUtGetBytes(&box, &edit, &reported), bytes);
        QCOMPARE(reported, ok);
        // The flag pointer may be left out; the bytes, saturated ones included, must be the same.
        QCOMPARE(vpbUtGetBytes(&box, &edit), bytes);
    }

    void read64_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("items");
        QTest::addColumn<int>("unit");
        QTest::addColumn<qlonglong>("bytes");
        QTest::newRow("3 GB") << "3" << 3 << 2 << 3221225472LL;
        // A fourth item has no unit of its own and counts single bytes, so "3" stays 3.
        QTest::newRow("item index 3") << "3" << 4 << 3 << 3LL;
        QTest::newRow("kB") << "7" << 3 << 0 << 7168LL;
        // 9000000000000 GB is about 9.7 * 10^21 bytes, beyond the 64-bit maximum of about 9.2 *
        // 10^18.
        QTest::newRow("saturates") << "9000000000000" << 3 << 2 << kMax64;
    }

    void read64()
    {
        QFETCH(QString, text);
        QFETCH(int, items);
        QFETCH(int, unit);
        QFETCH(qlonglong, bytes);
        QComboBox box;
        // The labels are bare digits, so a correct result can come from the item's index but not
        // from its text.
        for (int i = 0; i < items; ++i)
            box.addItem(QString::number(i));
        box.setCurrentIndex(unit);
        QLineEdit edit(text);
        QCOMPARE(vpbUtGetBytes64(&box, &edit), bytes);
    }

    // As with sizes, the largest unit that divides evenly is shown. 172800 s is 2 days, or 48
    // hours when the list has no days; 5400 s is one and a half hours and so becomes 90 minutes;
    // 59 s is less than a minute and shows as 0.
    void durations_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("withDays");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("unit");
        QTest::newRow("2 days") << 172800 << true << "2" << 2;
        QTest::newRow("48 hours") << 172800 << false << "48" << 1;
        QTest::newRow("90 minutes") << 5400 << true << "90" << 0;
        QTest::newRow("59 seconds") << 59 << true << "0" << 0;
    }

    void durations()
    {
        QFETCH(int, seconds);
        QFETCH(bool, withDays);
        QFETCH(QString, number);
        QFETCH(int, unit);
        QComboBox box;
        vpbUtInitComboDaysHoursMinutes(&box, withDays);
        QCOMPARE(box.count(), withDays ? 3 : 2);
        QLineEdit edit;
        vpbUtSetDaysHoursMinutes(&box, &edit, seconds, withDays);
        QCOMPARE(edit.text(), number);
        QCOMPARE(box.currentIndex(), unit);
        bool ok = false;
        // Seconds below a full minute are lost on the way through the field: 59 comes back as 59 -
        // 59 = 0, while the other rows are whole minutes and come back unchanged.
        QCOMPARE(vpbUtGetDaysHoursMinutes(&box, &edit, &ok), seconds - seconds % 60);
        QVERIFY(ok);
    }

    void durationSaturates()
    {
        QComboBox box;
        vpbUtInitComboDaysHoursMinutes(&box, true);
        box.setCurrentIndex(2);
        // 30000 * 86400 = 2592000000 is more than an int holds (2147483647), so the result must
        // stop at the maximum and turn the flag, which starts as true, to false.
        QLineEdit edit("30000");
        bool ok = true;
        QCOMPARE(vpbUtGetDaysHoursMinutes(&box, &edit, &ok), std::numeric_limits<int>::max());
        QVERIFY(!ok);
    }

    // With noClamp the text stays as typed and no validator is installed; otherwise 5000 MB is cut
    // to 2047, the last whole MB count that fits an int.
    void unitsChanged32_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("noClamp");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("installed");
        QTest::newRow("cut to 2047") << "5000" << false << "2047" << true;
        QTest::newRow("noClamp keeps") << "5000" << true << "5000" << false;
        QTest::newRow("fits") << "12" << false << "12" << true;
    }

    void unitsChanged32()
    {
        QFETCH(QString, text);
        QFETCH(bool, noClamp);
        QFETCH(QString, after);
        QFETCH(bool, installed);
        QComboBox box;
        vpbUtFillAndSetKbMb(&box, 0);
        QLineEdit edit(text);
        // The unit has to be chosen before the call, because the limit is worked out for the item
        // that is current then.
        box.setCurrentIndex(1);
        vpbUtUnitsChanged(&edit, &box, noClamp);
        QCOMPARE(edit.text(), after);
        const auto *v = numValidator<int>(edit);
        QCOMPARE(v != nullptr, installed);
        if (v)
            QCOMPARE(v->top(), 2047);
    }

    // The limits are the int maximum divided by the seconds of a unit, rounded down: 2147483647 /
    // 60 = 35791394, / 3600 = 596523 and / 86400 = 24855. Each text lies above its limit and must
    // be cut to it.
    void timeUnitsChanged_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("top");
        QTest::newRow("minutes") << 0 << "99999999" << "35791394" << 35791394;
        QTest::newRow("hours") << 1 << "600000" << "596523" << 596523;
        QTest::newRow("days") << 2 << "30000" << "24855" << 24855;
    }

    void timeUnitsChanged()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QFETCH(int, top);
        QComboBox box;
        vpbUtInitComboDaysHoursMinutes(&box, true);
        box.setCurrentIndex(unit);
        QLineEdit edit(text);
        vpbUtTimeUnitsChanged(&edit, &box, false);
        QCOMPARE(edit.text(), after);
        QVERIFY(numValidator<int>(edit));
        QCOMPARE(numValidator<int>(edit)->top(), top);
    }

    // The limits are 2^63 - 1 divided by the unit, rounded down: 2^53 - 1 for kB, 2^43 - 1 for MB
    // and 2^33 - 1 for GB. Without a kB entry the item index is shifted by one, so item 0 takes
    // the limit of MB.
    void unitsChanged64_data()
    {
        QTest::addColumn<bool>("noKbEntry");
        QTest::addColumn<int>("item");
        QTest::addColumn<qlonglong>("top");
        QTest::newRow("kB") << false << 0 << (1LL << 53) - 1;
        QTest::newRow("MB") << false << 1 << (1LL << 43) - 1;
        QTest::newRow("no kB: item 0 is MB") << true << 0 << (1LL << 43) - 1;
        QTest::newRow("no kB: item 1 is GB") << true << 1 << (1LL << 33) - 1;
    }

    void unitsChanged64()
    {
        QFETCH(bool, noKbEntry);
        QFETCH(int, item);
        QFETCH(qlonglong, top);
        QComboBox box;
        box.addItems({"a", "b", "c"});
        box.setCurrentIndex(item);
        // About 10^17, more than the largest limit in the table (2^53 - 1, about 9 * 10^15), so
        // each row has to cut it.
        QLineEdit edit("99999999999999999");
        // A later maximum is ignored: the first call's stays.
        vpbUtUnitsChanged64(&edit, &box, false, noKbEntry, false, 1024);
        QCOMPARE(edit.text(), QString::number(top));
        QVERIFY(numValidator<long long>(edit));
        QCOMPARE(numValidator<long long>(edit)->top(), static_cast<long long>(top));
    }

    void unitsChanged64OutsideTheUnits()
    {
        QComboBox box;
        box.addItems({"MB", "GB", "?"});
        box.setCurrentIndex(2); // shifted: unit 3
        // Declared before the field so that it outlives it: setValidator() does not take
        // ownership, and the field keeps a bare pointer.
        UtNumValidator<long long> old(0, 5);
        QLineEdit edit("77");
        edit.setValidator(&old);
        // Item 2 shifted by one is unit 3, which has no limit. With false as the fifth argument
        // the old validator and the text stay as they were; the second call passes true and the
        // validator is taken off.
        vpbUtUnitsChanged64(&edit, &box, false, true, false, kMax64);
        QCOMPARE(edit.validator(), &old);
        QCOMPARE(edit.text(), QStringLiteral("77"));
        vpbUtUnitsChanged64(&edit, &box, false, true, true, kMax64);
        QVERIFY(!edit.validator());
    }
};

VARDO_TEST_MAIN(TestUnitFields)
} // namespace tst_unitfields
#include "tst_unitfields.moc"
