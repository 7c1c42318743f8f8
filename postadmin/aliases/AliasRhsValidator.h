#pragma once

#include "UtMailAddressValidator.h"

class QRegularExpressionValidator;

// An alias target address: a plain address, or a bracketed one ("[" and
// "]" around a name, "@" and a domain: a group), where at most 188
// characters other than ",", "@", "[" and "]" precede the "@" and the
// domain has 1 to 67 letters, digits, "-" and "." (not "." first).
class AliasRhsValidator : public UtMailAddressValidator
{
    Q_OBJECT

public:
    explicit AliasRhsValidator(QObject *parent = nullptr);

    State validate(QString &text, int &pos) const override;

    // The expression a bracketed target's inside must match.
    static QString bracketedExpression();

private:
    QRegularExpressionValidator *m_rxValidator = nullptr;
};
