#pragma once

#include "VLineEdit.h"

#include <QPointer>

#include "UtIPValidator.h"

// An IPv4 address field.
class VIPEdit : public VLineEdit
{
    Q_OBJECT

public:
    explicit VIPEdit(QWidget *parent = nullptr, const char *name = nullptr);

    UtIPValidator *ipValidator() const { return m_validator; }

private:
    // A child of the parent widget (of this edit when there is none).
    QPointer<UtIPValidator> m_validator;
};
