/*
 * Converts between a plain count of bytes or seconds and the number plus unit shown in an edit and
 * a combo. The combo's current index is the unit code that the functions share, so the order of
 * the items must match the switch statements. A changed unit leaves the number as typed and does
 * not convert it; unitSlot() only cuts it to the new maximum and swaps the validator.
 */
#include "VpbUtUnits.h"

#include "UtNumValidator.h"
#include "VComboHelpers.h"
#include "VpbUtCombo.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>

#include <limits>

namespace {

constexpr long long kKB = 1024;
constexpr long long kMB = 1048576;
constexpr long long kGB = 1073741824;

long long readLongLong(const QLineEdit *edit)
{
    bool ok = false;
    const long long n = edit->text().toLongLong(&ok);
    return ok ? n : 0;
}

// Text that does not parse as an int, an empty one included, reads as 0.
int readInt(const QLineEdit *edit)
{
    bool ok = false;
    const int n = edit->text().toInt(&ok);
    return ok ? n : 0;
}

// The products arrive in 64 bits, so the range test sees the true value: 2097152 kB make
// 2147483648, one above the int maximum, and come back as 2147483647 with *ok false.
int saturate(long long value, bool *ok)
{
    constexpr long long top = std::numeric_limits<int>::max();
    constexpr long long bottom = std::numeric_limits<int>::min();
    const bool inRange = value >= bottom && value <= top;
    if (ok)
        *ok = inRange;
    return inRange ? int(value) : (value > 0 ? int(top) : int(bottom));
}

template<typename T>
void unitSlot(QLineEdit *edit, UtNumValidator<T> *validator, bool noClamp)
{
    const T number = std::is_same_v<T, int> ? T(readInt(edit)) : T(readLongLong(edit));
    // Cutting comes before the validator is tried, because the validator is installed only for a
    // text it accepts: 5000 kB switched to MB first becomes 2047.
    if (!noClamp && number > validator->top())
        edit->setText(QString::number(validator->top()));
    vpbUtSetValidator(edit, validator, edit->text(), false);
}

} // namespace

int vpbUtFillAndSetKbMb(QComboBox *unit, int bytes)
{
    unit->clear();
    unit->addItem(QStringLiteral("kB"));
    unit->addItem(QStringLiteral("MB"));
    gWidenCombo(unit);
    // Only an exact multiple moves up a unit: 5242880 bytes show as 5 MB, 5243904 as 5121 kB. The
    // kB fallback divides whole numbers, so 1536 bytes show as 1.
    if (bytes >= kMB && bytes % kMB == 0) {
        unit->setCurrentIndex(1);
        return int(bytes / kMB);
    }
    unit->setCurrentIndex(0);
    return int(bytes / kKB);
}

long long vpbUtFillAndSetKbMb(QComboBox *unit, long long bytes)
{
    unit->clear();
    unit->addItem(QStringLiteral("kB"));
    unit->addItem(QStringLiteral("MB"));
    unit->addItem(QStringLiteral("GB"));
    gWidenCombo(unit);
    if (bytes >= kGB && bytes % kGB == 0) {
        unit->setCurrentIndex(2);
        return bytes / kGB;
    }
    if (bytes >= kMB && bytes % kMB == 0) {
        unit->setCurrentIndex(1);
        return bytes / kMB;
    }
    unit->setCurrentIndex(0);
    return bytes / kKB;
}

int vpbUtGetBytes(QComboBox *unit, QLineEdit *edit, bool *ok)
{
    const long long factor = unit->currentIndex() == 1 ? kMB : kKB;
    // The long long factor widens the multiplication, so it cannot overflow before saturate()
    // looks at it.
    return saturate(readInt(edit) * factor, ok);
}

long long vpbUtGetBytes64(QComboBox *unit, QLineEdit *edit)
{
    long long factor = 1;
    switch (unit->currentIndex()) {
    case 0: factor = kKB; break;
    case 1: factor = kMB; break;
    case 2: factor = kGB; break;
    default: break;
    }
    const long long n = readLongLong(edit);
    long long product = 0;
    // The factor is positive, so the sign of the number alone tells which limit an overflowing
    // product passed.
    if (__builtin_mul_overflow(n, factor, &product))
        return n > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
    return product;
}

void vpbUtUnitsChanged(QLineEdit *edit, QComboBox *unit, bool noClamp)
{
    // The tops are the largest numbers whose byte count fits an int: 2097151 * 1024 = 2147482624
    // and 2047 * 1048576 = 2146435072. The edits share these static validators and do not own
    // them.
    static UtNumValidator<int> valMessageSizeKB(0, 2097151);
    static UtNumValidator<int> valMessageSizeMB(0, 2047);
    switch (unit->currentIndex()) {
    case 0: unitSlot(edit, &valMessageSizeKB, noClamp); break;
    case 1: unitSlot(edit, &valMessageSizeMB, noClamp); break;
    default: break;
    }
}

void vpbUtUnitsChanged64(QLineEdit *edit, QComboBox *unit, bool noClamp, bool noKbEntry,
                         bool installAlways, long long maximum)
{
    static UtNumValidator<long long> valMessageSizeKB(0, maximum / kKB);
    static UtNumValidator<long long> valMessageSizeMB(0, maximum / kMB);
    static UtNumValidator<long long> valMessageSizeGB(0, maximum / kGB);
    // Without a kB item the combo starts at MB, so item 0 is shifted to case 1 and item 1 to case
    // 2.
    const int index = unit->currentIndex() + (noKbEntry ? 1 : 0);
    UtNumValidator<long long> *validator = nullptr;
    switch (index) {
    case 0: validator = &valMessageSizeKB; break;
    case 1: validator = &valMessageSizeMB; break;
    case 2: validator = &valMessageSizeGB; break;
    default: break;
    }
    if (installAlways) {
        edit->setValidator(validator);
        return;
    }
    if (validator)
        unitSlot(edit, validator, noClamp);
}

void vpbUtInitComboDaysHoursMinutes(QComboBox *unit, bool withDays)
{
    // The positions are the codes that the functions below read back through currentIndex().
    unit->insertItem(0, QCoreApplication::translate("VpbUt", "minutes"));
    unit->insertItem(1, QCoreApplication::translate("VpbUt", "hours"));
    if (withDays)
        unit->insertItem(2, QCoreApplication::translate("VpbUt", "days"));
    gWidenCombo(unit);
}

void vpbUtSetDaysHoursMinutes(QComboBox *unit, QLineEdit *edit, int seconds, bool withDays)
{
    int number = 0;
    // 172800 seconds become 2 days, or 48 hours without `withDays`; 5400 are no whole hours and
    // become 90 minutes. Seconds beyond a whole minute are dropped.
    if (withDays && seconds >= 86400 && seconds % 86400 == 0) {
        unit->setCurrentIndex(2);
        number = seconds / 86400;
    } else if (seconds >= 3600 && seconds % 3600 == 0) {
        unit->setCurrentIndex(1);
        number = seconds / 3600;
    } else {
        unit->setCurrentIndex(0);
        number = seconds / 60;
    }
    edit->setText(QString::number(number));
}

int vpbUtGetDaysHoursMinutes(QComboBox *unit, QLineEdit *edit, bool *ok)
{
    long long factor = 1;
    switch (unit->currentIndex()) {
    case 0: factor = 60; break;
    case 1: factor = 3600; break;
    case 2: factor = 86400; break;
    default: break;
    }
    return saturate(readInt(edit) * factor, ok);
}

void vpbUtTimeUnitsChanged(QLineEdit *edit, QComboBox *unit, bool noClamp)
{
    // Each top is the int maximum divided by the unit's seconds, rounded down: 24855 * 86400 =
    // 2147472000 still fits, one day more would not.
    static UtNumValidator<int> valMessageSizeMinutes(0, 35791394);
    static UtNumValidator<int> valMessageSizeHours(0, 596523);
    static UtNumValidator<int> valMessageSizeDays(0, 24855);
    switch (unit->currentIndex()) {
    case 0: unitSlot(edit, &valMessageSizeMinutes, noClamp); break;
    case 1: unitSlot(edit, &valMessageSizeHours, noClamp); break;
    case 2: unitSlot(edit, &valMessageSizeDays, noClamp); break;
    default: break;
    }
}
