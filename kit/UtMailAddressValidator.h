#pragma once

#include <QValidator>

// An e-mail address (local part, "@", domain part), or with flag bit 0 only
// the local part. Subclasses elsewhere call validate() as part of their own
// check.
class UtMailAddressValidator : public QValidator
{
    Q_OBJECT

public:
    enum Flags : unsigned int { LocalPartOnly = 1 };

    explicit UtMailAddressValidator(QObject *parent = nullptr, unsigned int flags = 0,
                                    const char *name = nullptr);

    State validate(QString &text, int &pos) const override;
    void fixup(QString &) const override {}

    // Whether one UTF-16 code unit may occur in an address.
    bool test(unsigned short ch) const;
    unsigned int flags() const { return m_flags; }

protected:
    unsigned int m_flags;
};
