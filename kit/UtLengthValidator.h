#pragma once

#include <QValidator>

// Refuses a text whose UTF-8 form is longer than a number of bytes; below
// the limit an optional inner validator (not owned) decides.
class UtLengthValidator : public QValidator
{
    Q_OBJECT

public:
    UtLengthValidator(unsigned int maxLength, QValidator *inner = nullptr,
                      QObject *parent = nullptr, const char *name = nullptr);

    State validate(QString &text, int &pos) const override;
    void fixup(QString &) const override {}

    unsigned int maxLength() const { return m_maxLength; }
    QValidator *inner() const { return m_inner; }

private:
    unsigned int m_maxLength;
    QValidator *m_inner;
};
