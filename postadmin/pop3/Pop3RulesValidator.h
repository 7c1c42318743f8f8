#pragma once

#include "UtMailAddressValidator.h"

// A sort or deliver-to address of a sorting rule: a whole mail address, or
// "*@" followed by a domain, and with `allowStar` also "*" alone.
class Pop3RulesValidator : public UtMailAddressValidator
{
    Q_OBJECT

public:
    Pop3RulesValidator(QObject *parent, bool allowStar);

    // Judges a copy: the text and the position handed in stay as they are.
    State validate(QString &text, int &pos) const override;

private:
    bool m_allowStar;
};
