#pragma once

#include "UtNumValidator.h"
#include "VSpinBoxBase.h"

// A spin box with a fixed number n of decimal places: its integer value is
// the shown number times 10^n (with n = 2, the text 12.34 is the value
// 1234, and the bounds are given in the same units).
class VSpinBox : public VSpinBoxBase
{
    Q_OBJECT
    Q_PROPERTY(uint decimalPlaces READ getDecimalPlaces WRITE setDecimalPlaces)

public:
    explicit VSpinBox(QWidget *parent = nullptr, const char *name = nullptr);

    unsigned int getDecimalPlaces() const { return m_decimalPlaces; }
    void setDecimalPlaces(unsigned int n);

    bool isValid() override;
    QString mapValueToText(int value) override;
    int mapTextToValue(bool *ok) override;

private:
    // The text that converts to a number: the whole text, or without prefix
    // and suffix. False when neither does.
    bool numberText(QString *text, double *number) const;
    double scale() const;

    unsigned int m_decimalPlaces = 0;
    const QValidator *m_intValidator = nullptr;
    UtNumValidator<double> *m_doubleValidator = nullptr;
};
