/*
 * Refuses what no further typing can repair, such as a second "@" or a character outside test(),
 * before it decides between Intermediate and Acceptable.
 */
#include "UtMailAddressValidator.h"

UtMailAddressValidator::UtMailAddressValidator(QObject *parent, unsigned int flags, const char *name)
    : QValidator(parent), m_flags(flags)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

bool UtMailAddressValidator::test(unsigned short ch) const
{
    if ((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z'))
        return true;
    switch (ch) {
    case '&': case '\'': case '+': case '-': case '.': case '/': case '=': case '?':
    case '@': case '^': case '_': case '{': case '}': case '~':
        return true;
    default:
        return false;
    }
}

QValidator::State UtMailAddressValidator::validate(QString &text, int &) const
{
    if (text.isEmpty())
        return Intermediate;
    const qsizetype ats = text.count(QLatin1Char('@'));
    if (ats > 1)
        return Invalid;
    const bool localOnly = m_flags & LocalPartOnly;
    // test() lets "@" through, so a local part needs this check of its own.
    if (localOnly && ats > 0)
        return Invalid;
    for (const QChar c : text) {
        if (!test(c.unicode()))
            return Invalid;
    }
    if (localOnly)
        return Acceptable;
    // "user", "@host" and "user@" are unfinished; "a@b" is enough to be Acceptable, as the
    // domain's form is not looked at.
    if (ats == 0 || text.startsWith(QLatin1Char('@')) || text.endsWith(QLatin1Char('@')))
        return Intermediate;
    return Acceptable;
}
