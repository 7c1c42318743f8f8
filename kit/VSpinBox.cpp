/*
 * Shows the integer value of the base class as a decimal number by overriding its two mapping
 * methods: value to text divides by scale(), text to value multiplies and rounds. With no decimal
 * places, or while the special text is shown, the base class does the work.
 */
#include "VSpinBox.h"

#include "VSpinBoxBaseValidator.h"

#include <QLineEdit>

#include <climits>
#include <cmath>

VSpinBox::VSpinBox(QWidget *parent, const char *name) : VSpinBoxBase(parent, name)
{
    m_intValidator = validator();
    m_doubleValidator = new UtNumValidator<double>(-2147483647.0, 2147483647.0, this, 0);
    setDecimalPlaces(0);
}

double VSpinBox::scale() const
{
    return std::pow(10.0, double(m_decimalPlaces));
}

void VSpinBox::setDecimalPlaces(unsigned int n)
{
    if (n == m_decimalPlaces)
        return;
    m_decimalPlaces = n;
    if (n > 0) {
        // The largest number whose scaled value still fits an int: 21474836.47 with two places.
        const double top = 2147483647.0 / scale();
        m_doubleValidator->setDecimals(n);
        m_doubleValidator->setRange(-top, top);
        baseValidator()->setInner(m_doubleValidator);
    } else {
        baseValidator()->setInner(nullptr);
    }
    // The integer stays the same and only its text changes: 1234 reads 12.34 with two places and
    // 123.4 with one. Text typed but not yet taken over is replaced.
    updateDisplay();
}

QString VSpinBox::mapValueToText(int value)
{
    if (m_decimalPlaces == 0)
        return VSpinBoxBase::mapValueToText(value);
    return QString::number(double(value) / scale(), 'f', int(m_decimalPlaces));
}

bool VSpinBox::numberText(QString *text, double *number) const
{
    QString candidate = editor()->text();
    if (!UtNumValidator<double>::parse(candidate, *number)) {
        if (prefix().isNull() && suffix().isNull())
            return false;
        candidate = cleanText();
        if (!UtNumValidator<double>::parse(candidate, *number))
            return false;
    }
    if (text)
        *text = candidate;
    return true;
}

int VSpinBox::mapTextToValue(bool *ok)
{
    if (m_decimalPlaces == 0 || showsSpecialValueText())
        return VSpinBoxBase::mapTextToValue(ok);
    double number = 0.0;
    bool converted = numberText(nullptr, &number);
    long long value = 0;
    if (converted) {
        // Rounded, not truncated: 0.29 with two places is 29, never 28.
        const double scaled = std::round(number * scale());
        // Checked while still a double, since converting an out-of-range double to an integer is
        // undefined.
        converted = scaled >= double(INT_MIN) && scaled <= double(INT_MAX);
        if (converted)
            value = static_cast<long long>(scaled);
    }
    if (ok)
        *ok = converted;
    return int(value);
}

bool VSpinBox::isValid()
{
    if (m_decimalPlaces == 0 || showsSpecialValueText())
        return VSpinBoxBase::isValid();
    QString text;
    double number = 0.0;
    if (!numberText(&text, &number))
        return false;
    // mapTextToValue() would round surplus digits away, so they are refused here. Trailing zeros
    // do not count: with two places "1.2300" passes and "1.234" fails.
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        QString decimals = text.mid(dot + 1);
        while (decimals.endsWith(QLatin1Char('0')))
            decimals.chop(1);
        if (decimals.size() > qsizetype(m_decimalPlaces))
            return false;
    }
    return VSpinBoxBase::isValid();
}
