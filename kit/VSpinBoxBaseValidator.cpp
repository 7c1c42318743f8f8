/*
 * Judges editor text by taking off the spin box's prefix and suffix when both are present,
 * checking the remainder as a number, and then writing any change to the text and cursor back in
 * full-text terms. Text without that wrapping is checked whole, with the special value text as a
 * fallback.
 */
#include "VSpinBoxBaseValidator.h"

#include "VSpinBoxBase.h"

#include <climits>

VSpinBoxBaseValidator::VSpinBoxBaseValidator(VSpinBoxBase *spinBox, const char *name)
    : QValidator(spinBox), m_spinBox(spinBox), m_int(INT_MIN, INT_MAX)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QValidator::State VSpinBoxBaseValidator::number(QString &text, int &pos) const
{
    if (m_inner)
        return m_inner->validate(text, pos);
    return m_int.validate(text, pos);
}

QValidator::State VSpinBoxBaseValidator::validate(QString &text, int &pos) const
{
    const QString prefix = m_spinBox->prefix();
    const QString suffix = m_spinBox->suffix();
    const qsizetype pl = prefix.size();
    const qsizetype sl = suffix.size();
    // The length test stops prefix and suffix from sharing characters: with "%" as both, the text
    // "%" matches at each end, but its length 1 is below 2.
    if (pl + sl > 0 && text.size() >= pl + sl && text.startsWith(prefix) && text.endsWith(suffix)) {
        QString middle = text.mid(pl, text.size() - pl - sl);
        int middlePos = pos - int(pl);
        const State state = number(middle, middlePos);
        text.replace(pl, text.size() - pl - sl, middle);
        pos = middlePos + int(pl);
        return state;
    }

    // The special value text can be typed with or without prefix and suffix.
    const State state = number(text, pos);
    if (state != Invalid)
        return state;
    const QString special = m_spinBox->specialValueText().trimmed();
    const QString typed = text.trimmed();
    // With "Auto" as special text, "Au" is Intermediate so typing can continue, and "Auto" is
    // Acceptable; case matters.
    if (!special.isEmpty() && special.startsWith(typed))
        return special.size() == typed.size() ? Acceptable : Intermediate;
    return Invalid;
}
