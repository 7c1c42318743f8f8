#pragma once

// Sizes and durations entered as a number and a unit combo beside it: shown
// in the largest unit that holds the value exactly, read back into bytes or
// seconds, and the range validator swapped when the unit changes. GUI thread
// only.

class QComboBox;
class QLineEdit;

// 32-bit sizes: "kB", "MB". Returns the number in the chosen unit.
int vpbUtFillAndSetKbMb(QComboBox *unit, int bytes);
// 64-bit sizes: "kB", "MB", "GB".
long long vpbUtFillAndSetKbMb(QComboBox *unit, long long bytes);
// The number times 1048576 for item 1, 1024 for any other, computed in 64
// bits; a result outside the int range saturates and sets *ok to false.
int vpbUtGetBytes(QComboBox *unit, QLineEdit *edit, bool *ok = nullptr);
// The number times 1024, 1048576 or 1073741824 for item 0, 1 or 2, 1 for any
// other; saturates at the 64-bit limits.
long long vpbUtGetBytes64(QComboBox *unit, QLineEdit *edit);
// Unit slots: the number is cut to the new unit's maximum (not with
// `noClamp`) and the unit's validator installed when it accepts the text.
void vpbUtUnitsChanged(QLineEdit *edit, QComboBox *unit, bool noClamp);
// `noKbEntry`: the combo holds only MB and GB. `installAlways`: the
// validator is set without looking at the text. The validators take
// `maximum` (bytes) from the first call.
void vpbUtUnitsChanged64(QLineEdit *edit, QComboBox *unit, bool noClamp, bool noKbEntry,
                         bool installAlways, long long maximum);

// Durations: "minutes", "hours" and, with `withDays`, "days" (not cleared first).
void vpbUtInitComboDaysHoursMinutes(QComboBox *unit, bool withDays);
void vpbUtSetDaysHoursMinutes(QComboBox *unit, QLineEdit *edit, int seconds, bool withDays);
// The number times 60, 3600 or 86400 for item 0, 1 or 2, the number itself
// for any other; saturates like vpbUtGetBytes.
int vpbUtGetDaysHoursMinutes(QComboBox *unit, QLineEdit *edit, bool *ok = nullptr);
void vpbUtTimeUnitsChanged(QLineEdit *edit, QComboBox *unit, bool noClamp);
