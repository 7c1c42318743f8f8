/*
 * Checks the byte limit first, so the inner validator is asked only about text that fits.
 */
#include "UtLengthValidator.h"

#include "UtUtils.h"

UtLengthValidator::UtLengthValidator(unsigned int maxLength, QValidator *inner, QObject *parent,
                                     const char *name)
    : QValidator(parent), m_maxLength(maxLength), m_inner(inner)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QValidator::State UtLengthValidator::validate(QString &text, int &pos) const
{
    if (utUtf8Length(text) > m_maxLength)
        return Invalid;
    // Without an inner validator every text within the limit is Acceptable.
    return m_inner ? m_inner->validate(text, pos) : Acceptable;
}
