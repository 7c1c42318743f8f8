/*
 * Refuses two adjacent asterisks, then lets the base class judge a copy of the text without its
 * asterisks.
 */
#include "AliasLhsValidator.h"

AliasLhsValidator::AliasLhsValidator(QObject *parent)
    : UtMailAddressValidator(parent, LocalPartOnly)
{
}

QValidator::State AliasLhsValidator::validate(QString &text, int &pos) const
{
    if (text.contains(QLatin1String("**")))
        return Invalid;
    QString name = text;
    name.remove(u'*');
    return UtMailAddressValidator::validate(name, pos);
}
