#pragma once

#include "VLineEdit.h"

#include <QPointer>

#include "UtPortValidator.h"

// A port, port range or port list field, with a check that warns the user
// and leads him to the field. The field takes what the port validator
// takes, and a number beyond the port range as well: "70000" stays as typed
// (instead of losing its last key) and checkValue() refuses it.
class VPortEdit : public VLineEdit
{
    Q_OBJECT
    Q_PROPERTY(ValidatorType validatorType READ validatorType WRITE setValidatorType)
    Q_PROPERTY(bool checkDisabled READ getCheckDisabled WRITE setCheckDisabled)

public:
    enum ValidatorType { None = 0, Port = 1, PortAndRange = 2, ListOfPorts = 3, ListOfPortsAndRanges = 4 };
    Q_ENUM(ValidatorType)

    explicit VPortEdit(QWidget *parent = nullptr, const char *name = nullptr);

    ValidatorType validatorType() const;
    void setValidatorType(ValidatorType type);
    bool getCheckDisabled() const { return m_checkDisabled; }
    void setCheckDisabled(bool on) { m_checkDisabled = on; }

    // True when the field may be saved. Otherwise warns (an empty caption or
    // text gives the defaults), brings the field's tab page to the front,
    // focuses the field when it is enabled and returns false.
    bool checkValue(QWidget *parent, const QString &caption, const QString &text);

    // Capture n of the port-range pattern in the text: 1 the first port,
    // 3 the upper end of a range; 0 when absent.
    int port(int n) const;

    UtPortValidator *portValidator() const { return m_validator; }

private:
    class TypingValidator;

    // A child of the parent widget (of this edit when there is none).
    QPointer<UtPortValidator> m_validator;
    bool m_checkDisabled = false;
};
