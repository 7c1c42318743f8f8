#pragma once

#include <QLocale>
#include <QString>
#include <QValidator>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

// Checks a number of type T (int, unsigned int, long long or double) within
// [minimum, maximum]. The text is read in the C locale with one strict rule:
// an optional leading "-", decimal digits and, for double only, one "." as the
// decimal point. Signs "+", spaces, group separators, exponents, "nan" and
// "inf" are never part of a number here.
//
// The fourth constructor argument is the number of digits allowed after the
// decimal point; only the double instance reads it.
template<typename T>
class UtNumValidator : public QValidator
{
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, unsigned int>
                      || std::is_same_v<T, long long> || std::is_same_v<T, double>,
                  "UtNumValidator: int, unsigned int, long long or double");

public:
    UtNumValidator(T minimum, T maximum, QObject *parent = nullptr, unsigned int decimals = 0,
                   const char *name = nullptr)
        : QValidator(parent), m_min(minimum), m_max(maximum), m_decimals(decimals)
    {
        if (name)
            setObjectName(QString::fromLatin1(name));
    }

    T bottom() const { return m_min; }
    T top() const { return m_max; }
    void setBottom(T minimum) { m_min = minimum; }
    void setTop(T maximum) { m_max = maximum; }
    void setRange(T minimum, T maximum)
    {
        m_min = minimum;
        m_max = maximum;
    }
    unsigned int decimals() const { return m_decimals; }
    void setDecimals(unsigned int decimals) { m_decimals = decimals; }

    State validate(QString &text, int &) const override
    {
        if (text.isEmpty())
            return Intermediate;
        const bool minNegative = m_min < T(0);
        if (text == QLatin1String("-"))
            return minNegative ? Intermediate : Invalid;
        if (text.at(0) == QLatin1Char('-') && !minNegative)
            return Invalid;
        T value{};
        if (!parse(text, value))
            return Invalid;
        if constexpr (std::is_same_v<T, double>) {
            if (!testDecimals(text))
                return Invalid;
        }
        if (value > m_max)
            return Invalid;
        if (value >= m_min)
            return Acceptable;
        return value < T(0) ? Invalid : Intermediate;
    }

    void fixup(QString &) const override {}

    // True when the part after the first "." has at most decimals() digits
    // (no "." at all is always fine; with 0 decimals any "." fails).
    bool testDecimals(const QString &text) const
    {
        const qsizetype dot = text.indexOf(QLatin1Char('.'));
        if (dot < 0)
            return true;
        if (m_decimals == 0)
            return false;
        return text.size() - dot - 1 <= qsizetype(m_decimals);
    }

    // Converts `text` by the rule above; false (and `value` untouched) when
    // it is no number of type T.
    static bool parse(const QString &text, T &value)
    {
        if (text.isEmpty() || text.size() > 400)
            return false;
        bool digits = false;
        bool dot = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                digits = true;
            else if (c == QLatin1Char('-') && i == 0)
                continue;
            else if (c == QLatin1Char('.') && std::is_same_v<T, double> && !dot)
                dot = true;
            else
                return false;
        }
        if (!digits)
            return false;
        const QByteArray latin = text.toLatin1();
        if constexpr (std::is_same_v<T, double>) {
            bool ok = false;
            const double d = QLocale::c().toDouble(text, &ok);
            if (!ok || !std::isfinite(d))
                return false;
            value = d;
            return true;
        } else {
            T v{};
            const char *first = latin.constData();
            const char *last = first + latin.size();
            if constexpr (std::is_unsigned_v<T>) {
                if (*first == '-')
                    return false;
            }
            const auto [ptr, ec] = std::from_chars(first, last, v, 10);
            if (ec != std::errc() || ptr != last)
                return false;
            value = v;
            return true;
        }
    }

private:
    T m_min;
    T m_max;
    unsigned int m_decimals;
};

extern template class UtNumValidator<int>;
extern template class UtNumValidator<unsigned int>;
extern template class UtNumValidator<long long>;
extern template class UtNumValidator<double>;
