#include "StatisticTextBrowser.h"

#include "UtUtils.h"

#include <QLatin1StringView>

StatisticTextBrowser::StatisticTextBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
}

StatisticTextBrowser::~StatisticTextBrowser() = default;

QString StatisticTextBrowser::formatNumber(const QString &digits)
{
    QString text = digits;
    for (qsizetype p = text.size() - 3; p > 0; p -= 3)
        text.insert(p, u' ');
    return text;
}

QString StatisticTextBrowser::formatBytes(const QString &bytes)
{
    const qint64 value = utAtoI64(bytes.toUtf8().constData());

    if (value < 0) {
        // The magnitude in unsigned arithmetic, so the lowest value works too.
        const quint64 magnitude = 0U - static_cast<quint64>(value);
        return u'-' + formatNumber(QString::number(magnitude)) + QLatin1StringView(" B");
    }

    struct Unit {
        qint64 above;
        int shift;
        QLatin1StringView name;
    };
    static constexpr Unit units[] = {
        {qint64(1) << 30, 30, QLatin1StringView("GB")},
        {qint64(1) << 20, 20, QLatin1StringView("MB")},
        {qint64(1) << 10, 10, QLatin1StringView("kB")},
        {-1, 0, QLatin1StringView("B")},
    };
    const Unit *unit = units;
    while (value <= unit->above)
        ++unit;

    // Hundredths of the unit, truncated; 128 bits hold value * 100 for every
    // 64-bit count. The tenths are rounded half up from the hundredths.
    const unsigned __int128 hundredths = (static_cast<unsigned __int128>(value) * 100U) >> unit->shift;
    const auto tenths = static_cast<quint64>(hundredths / 10U + (hundredths % 10U >= 5U ? 1U : 0U));

    QString text;
    if (tenths == 0) {
        text = QStringLiteral("0");
    } else {
        const QString digits = QString::number(tenths);
        const QString whole = digits.first(digits.size() - 1);
        const QChar tenth = digits.back();
        text = whole.isEmpty() ? QStringLiteral("0") : formatNumber(whole);
        if (tenth != u'0')
            text += u'.' + QString(tenth);
    }
    return text + u' ' + unit->name;
}
