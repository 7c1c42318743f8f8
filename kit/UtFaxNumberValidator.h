#pragma once

#include <QValidator>

// A fax number: at most 20 characters of digits, an optional leading "+"
// and, when allowed, spaces. Never Intermediate.
class UtFaxNumberValidator : public QValidator
{
    Q_OBJECT

public:
    explicit UtFaxNumberValidator(QObject *parent = nullptr, bool allowSpaces = false,
                                  const char *name = nullptr);

    State validate(QString &text, int &pos) const override;
    void fixup(QString &) const override {}

    bool isValid(QString &text) const;
    bool test(unsigned short ch) const;

private:
    bool m_allowSpaces;
};
