#pragma once

#include <QValidator>

// An IPv4 address in dotted decimal form. Leading zeros are allowed and
// read as decimal ("010" is 10). The empty text is Intermediate: a form
// whose address is optional tests for the empty text itself.
class UtIPValidator : public QValidator
{
    Q_OBJECT

public:
    explicit UtIPValidator(QObject *parent = nullptr, const char *name = nullptr);

    State validate(QString &text, int &pos) const override;
    void fixup(QString &) const override {}
};
