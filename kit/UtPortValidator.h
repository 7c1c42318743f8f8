#pragma once

#include <QValidator>

#include "UtNumValidator.h"

// A port, a port or port range, a list of ports, or a list of ports and
// ranges, each port within [1, 65535]. The type takes the values of
// VPortEdit::ValidatorType: 0 none (every text is fine), 1 port, 2 port or
// range, 3 list of ports, 4 list of ports and ranges.
class UtPortValidator : public QValidator
{
    Q_OBJECT

public:
    explicit UtPortValidator(QObject *parent = nullptr, const char *name = nullptr);

    State validate(QString &text, int &pos) const override;
    void fixup(QString &) const override {}

    State validatePort(QString &text, int &pos) const;
    State validatePortAndRange(QString &text, int &pos) const;
    State validateListOfPorts(QString &text, int &pos) const;
    State validateListOfPortsAndRanges(QString &text, int &pos) const;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int minimum() const { return m_min; }
    int maximum() const { return m_max; }

    // "([0-9]*)(-?)([0-9]*)": first port, separator, upper end.
    static QString portRangeRx();
    static QString portRangeSep();
    static QString portListSep();

private:
    State validateList(QString &text, int &pos, bool ranges) const;

    int m_min = 1;
    int m_max = 65535;
    int m_type = 1;
    UtNumValidator<int> *m_portValidator;
};
