/*
 * Picks one of two checks by the ends of the text: a "[" in front or a "]" behind sends the inside
 * to the regular expression, anything else goes to the base class.
 */
#include "AliasRhsValidator.h"

#include "UtDebugObject.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>

QString AliasRhsValidator::bracketedExpression()
{
    return QStringLiteral("[^,@\\]\\[]{0,188}@[0-9a-zA-Z-][.0-9a-zA-Z-]{0,66}");
}

AliasRhsValidator::AliasRhsValidator(QObject *parent)
    : UtMailAddressValidator(parent, 0)
{
    const QString expression = bracketedExpression();
    UtDebugObject::s_instance->debug(15, UtDebugObject::MessageType::alert,
                                     QStringLiteral("AliasRhsValidator: %1").arg(expression));
    // Owned by this validator, also when it has no parent.
    m_rxValidator = new QRegularExpressionValidator(QRegularExpression(expression), this);
}

QValidator::State AliasRhsValidator::validate(QString &text, int &pos) const
{
    const bool opens = text.startsWith(u'[');
    const bool closes = text.endsWith(u']');
    State state;
    if (opens || closes) {
        QString inner = text;
        if (closes)
            inner.chop(1);
        if (opens)
            inner.remove(0, 1);
        int innerPos = int(inner.size());
        state = m_rxValidator->validate(inner, innerPos);
    } else {
        state = UtMailAddressValidator::validate(text, pos);
    }
    // One bracket without the other keeps a complete inside from being accepted: "[a@b" stays
    // Intermediate, so the user can go on typing the "]".
    if (state == Acceptable && opens != closes)
        state = Intermediate;
    return state;
}
