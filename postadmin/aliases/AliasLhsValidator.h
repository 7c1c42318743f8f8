#pragma once

#include "UtMailAddressValidator.h"

// An alias name: a local part in which single "*" wildcards may stand
// anywhere; two in a row are refused, and "*" alone is not complete.
class AliasLhsValidator : public UtMailAddressValidator
{
    Q_OBJECT

public:
    explicit AliasLhsValidator(QObject *parent = nullptr);

    State validate(QString &text, int &pos) const override;
};
