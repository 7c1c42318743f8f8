/*
 * Turns server values into display texts and builds the storage forms of passwords and folder
 * names. The yes/no, rights and null tests take their number as text through numberOf(), where
 * anything unreadable counts as 0 and so leads to the negative or fallback text instead of an
 * error. The quota functions hand over to one another until the one taking a number does the work.
 * Nothing is kept between calls.
 */
#include "VpbUtFormat.h"

#include "StreamConverter.h"
#include "UtUtils.h"
#include "VpbPasswordForm.h"

#include <QCoreApplication>
#include <QStringList>

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr unsigned long kMinute = 60;
constexpr unsigned long kHour = 60 * kMinute;
constexpr unsigned long kDay = 24 * kHour;

// The text's decimal value; 0 when it is not a number.
qint64 numberOf(const QString &text)
{
    // A value beyond 64 bits fails like a text without a number and gives 0.
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? value : 0;
}

bool recode(const char *from, const char *to, QString &name)
{
    // The result goes into a string of its own, which is what leaves the name untouched when the
    // conversion fails.
    std::string result;
    if (!vardo::utils::charsetRecode(from, to, name.toStdString(), result, true))
        return false;
    name = QString::fromStdString(result);
    return true;
}

} // namespace

QString vpbUtFormatTime(unsigned long seconds, bool showSeconds)
{
    if (seconds < kMinute) {
        if (showSeconds)
            return utGetTimeText(qint64(seconds), 1);
        return QCoreApplication::translate("QObject", "Less than 1 minute");
    }
    // Each count is paired with the unit number utGetTimeText() expects. 93784 seconds give 1 day,
    // 2 hours and 3 minutes; the last 4 seconds are dropped.
    const std::array<std::pair<unsigned long, unsigned int>, 3> parts = {{
        {seconds / kDay, 4},
        {seconds % kDay / kHour, 3},
        {seconds % kHour / kMinute, 2},
    }};
    QStringList texts;
    for (const auto &[count, unit] : parts) {
        // At least one part is non-zero, as shorter durations have returned above, so the joined
        // text is not empty.
        if (count != 0)
            texts << utGetTimeText(qint64(count), unit);
    }
    return texts.join(QLatin1StringView(", "));
}

QString vpbUtFormatTimeEx(unsigned long minutes)
{
    constexpr unsigned long week = 10080;
    constexpr unsigned long day = 1440;
    constexpr unsigned long hour = 60;
    // 0 is divisible by every unit and would come out as weeks, so it skips to the minutes. The
    // largest unit is tried first: 2880 gives 2 days, 90 stays 90 minutes.
    if (minutes != 0) {
        if (minutes % week == 0)
            return utGetTimeText(qint64(minutes / week), 5);
        if (minutes % day == 0)
            return utGetTimeText(qint64(minutes / day), 4);
        if (minutes % hour == 0)
            return utGetTimeText(qint64(minutes / hour), 3);
    }
    return utGetTimeText(qint64(minutes), 2);
}

QString vpbUtYesNo(const QString &number)
{
    return numberOf(number) != 0 ? QCoreApplication::translate("QObject", "Yes")
                                 : QCoreApplication::translate("QObject", "No");
}

QString vpbUtRights(const QString &rights)
{
    const qint64 bits = numberOf(rights);
    // Tested before the read bit, which a value of 3 would pass as well. Higher bits are ignored:
    // 5 gives read only access.
    if ((bits & 3) == 3)
        return QCoreApplication::translate("QObject", "Read/write access");
    if (bits & 1)
        return QCoreApplication::translate("QObject", "Read only access");
    return QString();
}

QString vpbUtNullTest(const QString &number, const QString &otherwise)
{
    // The text is handed back as it came, not rebuilt from the parsed number.
    return numberOf(number) != 0 ? number : otherwise;
}

QString vpbUtQuotaStorage(const QString &bytes)
{
    return vpbUtQuotaStorage(bytes, true, nullptr);
}

QString vpbUtQuotaStorage(const QString &bytes, bool withUnit, int *unit)
{
    return vpbUtQuotaStorage(utAtoI64(bytes.toUtf8().constData()), withUnit, unit);
}

QString vpbUtQuotaStorage(qint64 value, bool withUnit, int *unit)
{
    static constexpr std::array<QLatin1StringView, 3> names = {
        QLatin1StringView("kB"), QLatin1StringView("MB"), QLatin1StringView("GB")};
    constexpr qint64 kB = 1024;
    constexpr qint64 MB = kB * 1024;
    constexpr qint64 GB = MB * 1024;

    // Negative values end here too. The return comes before `unit` is written, which is why
    // callers preset it.
    if (value < kB)
        return withUnit ? QStringLiteral("0 kB") : QStringLiteral("0");

    qint64 count;
    int index;
    // A larger unit is used only when it divides the value exactly: 1610612736 bytes are 1.5 GB
    // and give "1536 MB", while 1500 bytes fit no unit and are cut to "1 kB".
    if (value % GB == 0) {
        count = value / GB;
        index = 2;
    } else if (value % MB == 0) {
        count = value / MB;
        index = 1;
    } else {
        count = value / kB;
        index = 0;
    }
    if (unit)
        *unit = index;
    if (!withUnit)
        return QString::number(count);
    // One text made in place: this runs for every row of a long list.
    char digits[24];
    // n includes the space after the number. The largest count, the 64-bit maximum divided by
    // 1024, has 16 digits, so the buffer is wide enough.
    const int n = std::snprintf(digits, sizeof digits, "%lld ", static_cast<long long>(count));
    // The characters start out uninitialized, so the two loops below must fill exactly this
    // length.
    QString text(qsizetype(n) + names[std::size_t(index)].size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (int i = 0; i < n; ++i)
        *out++ = QLatin1Char(digits[i]);
    for (const char c : names[std::size_t(index)])
        *out++ = QLatin1Char(c);
    return text;
}

QString vpbUtSetPasswordEx(const QString &password, bool sha)
{
    // Testing isEmpty() instead would turn a new, empty password into keeping the stored one.
    if (password.isNull())
        return sha ? VpbPasswordForm::keepSha : VpbPasswordForm::keepDe3;
    return (sha ? VpbPasswordForm::newSha : VpbPasswordForm::newDe3) + password;
}

bool vpbUt_Utf7m_Utf8(QString &name)
{
    return recode("utf-7m", "utf-8", name);
}

bool vpbUt_Utf8_Utf7m(QString &name)
{
    return recode("utf-8", "utf-7m", name);
}
