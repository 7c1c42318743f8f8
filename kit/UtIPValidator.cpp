/*
 * Splits the text at its dots and checks each part, returning Intermediate for a text with a gap
 * or too few parts.
 */
#include "UtIPValidator.h"

#include <QRegularExpression>

UtIPValidator::UtIPValidator(QObject *parent, const char *name) : QValidator(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

QValidator::State UtIPValidator::validate(QString &text, int &) const
{
    if (text.isEmpty())
        return Intermediate;
    static const QRegularExpression chars(QRegularExpression::anchoredPattern(QStringLiteral("[0-9.]*")));
    if (!chars.match(text).hasMatch())
        return Invalid;
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() > 4)
        return Invalid;
    State result = Acceptable;
    for (const QString &part : parts) {
        if (part.size() > 3)
            return Invalid;
        // toInt() would fail on an empty part. Skipping it makes "10..0.1" Intermediate, while a
        // later part above 255 still returns Invalid.
        if (part.isEmpty()) {
            result = Intermediate;
            continue;
        }
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        if (!ok || value < 0 || value > 255)
            return Invalid;
    }
    return parts.size() < 4 ? Intermediate : result;
}
