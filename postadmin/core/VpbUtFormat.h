#pragma once

// Texts the lists and dialogs show for server values, the storage forms of
// passwords, and mail folder names in modified UTF-7.

#include <QString>

// A duration. Below a minute: the seconds with their unit, or "Less than 1
// minute" without `showSeconds`. From a minute on: the non-zero days, hours
// and minutes joined by ", " (remaining seconds are dropped).
QString vpbUtFormatTime(unsigned long seconds, bool showSeconds);
// A duration in minutes, in the largest unit (weeks, days, hours, minutes)
// that holds it exactly; 0 gives "0 minutes".
QString vpbUtFormatTimeEx(unsigned long minutes);
// "Yes" when the text's integer value is not 0, else (also for no number) "No".
QString vpbUtYesNo(const QString &number);
// Administration rights (bit 0 read, bit 1 write): "Read/write access",
// "Read only access", or the empty text for 0 or the write bit alone.
QString vpbUtRights(const QString &rights);
// `number` when its integer value is not 0, else `otherwise`.
QString vpbUtNullTest(const QString &number, const QString &otherwise);
// A byte count as a whole number of kB, MB or GB with its unit.
QString vpbUtQuotaStorage(const QString &bytes);
// The same; the unit text only with `withUnit`. The chosen unit index (0 kB,
// 1 MB, 2 GB) goes to `unit` when given; below 1024 bytes the result is 0 and
// `unit` is left as it was (callers preset it). The kB figure is truncated:
// this is a display text, never to be written back unedited.
QString vpbUtQuotaStorage(const QString &bytes, bool withUnit, int *unit);
// The same for a byte count given as a number.
QString vpbUtQuotaStorage(qint64 bytes, bool withUnit, int *unit);

// The storage form of a password: "NUL.SHA:" or "NUL.DE3:" and the password
// when it is not null (an empty password is a new, empty one); the bare
// "XXX.SHA:" or "XXX.DE3:" for a null password (keep the stored one).
QString vpbUtSetPasswordEx(const QString &password, bool sha);

// Mail folder names: modified UTF-7 to text and back, in place. On failure
// the name is left as it was and the result is false.
bool vpbUt_Utf7m_Utf8(QString &name);
bool vpbUt_Utf8_Utf7m(QString &name);
