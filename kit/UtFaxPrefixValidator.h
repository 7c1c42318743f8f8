#pragma once

#include <QValidator>

// A list of dialling prefixes separated by "," (optionally followed by one
// space); each is made of digits with an optional leading "!" and an
// optional trailing "*"; "*" alone is a prefix too. Never Intermediate.
class UtFaxPrefixValidator : public QValidator
{
    Q_OBJECT

public:
    explicit UtFaxPrefixValidator(QObject *parent = nullptr, const char *name = nullptr);

    State validate(QString &text, int &pos) const override;
    void fixup(QString &) const override {}

    bool isValid(QString &text) const;
    bool test(unsigned short ch) const;
};
