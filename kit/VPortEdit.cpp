#include "VPortEdit.h"

#include "UtDialogs.h"
#include "UtKontainer.h"
#include "UtPortValidator.h"
#include "UtUtils.h"
#include "VFieldPage.h"

#include <QRegularExpression>

// What the field lets the user type: the port validator's answer, except
// that a text it refuses only for a number beyond the port range is let
// through as unfinished. The field then shows what was typed, and
// checkValue(), which asks this validator, refuses it with its message.
class VPortEdit::TypingValidator : public QValidator
{
public:
    TypingValidator(UtPortValidator *ports, QObject *parent) : QValidator(parent), m_ports(ports) {}

    State validate(QString &text, int &pos) const override
    {
        if (!m_ports)
            return Acceptable;
        const State state = m_ports->validate(text, pos);
        if (state != Invalid)
            return state;
        // Every number beyond the range read as the smallest port: what
        // is still refused then is refused for something else.
        static const QRegularExpression digits(QStringLiteral("[0-9]+"));
        QString inRange = text;
        bool beyond = false;
        qsizetype shift = 0;
        for (const QRegularExpressionMatch &m : digits.globalMatch(text)) {
            bool ok = false;
            const qlonglong value = m.captured().toLongLong(&ok);
            if (ok && value <= m_ports->maximum())
                continue;
            const QString smallest = QString::number(m_ports->minimum());
            inRange.replace(m.capturedStart() + shift, m.capturedLength(), smallest);
            shift += smallest.size() - m.capturedLength();
            beyond = true;
        }
        int at = 0;
        return beyond && m_ports->validate(inRange, at) != Invalid ? Intermediate : Invalid;
    }

private:
    QPointer<UtPortValidator> m_ports;
};

VPortEdit::VPortEdit(QWidget *parent, const char *name)
    : VLineEdit(parent, name),
      m_validator(new UtPortValidator(parent ? static_cast<QObject *>(parent) : this))
{
    setValidator(new TypingValidator(m_validator, this));
    setCheckDisabled(false);
}

VPortEdit::ValidatorType VPortEdit::validatorType() const
{
    return m_validator ? ValidatorType(m_validator->type()) : None;
}

void VPortEdit::setValidatorType(ValidatorType type)
{
    if (m_validator)
        m_validator->setType(type);
}

bool VPortEdit::checkValue(QWidget *parent, const QString &caption, const QString &text)
{
    if (!isEnabled() && !m_checkDisabled)
        return true;
    if (utValidateEdit(this))
        return true;

    const QString boxCaption = !caption.isEmpty()
        ? caption
        : kont()->loadString(QStringLiteral("utKontCaption"), QString(), QString());
    QString boxText = text;
    if (boxText.isEmpty()) {
        switch (validatorType()) {
        case PortAndRange:
            boxText = tr("Invalid port or port range.");
            break;
        case ListOfPorts:
        case ListOfPortsAndRanges:
            boxText = tr("Invalid port list.");
            break;
        default:
            boxText = tr("Invalid port number.");
            break;
        }
    }
    UtDialogs::warning(parent, boxCaption, boxText);
    vShowFieldPage(this);
    if (isEnabled())
        setFocus(Qt::OtherFocusReason);
    return false;
}

int VPortEdit::port(int n) const
{
    if (!m_validator)
        return 0;
    static const QRegularExpression rx(UtPortValidator::portRangeRx());
    const QRegularExpressionMatch match = rx.match(text());
    if (!match.hasMatch())
        return 0;
    bool ok = false;
    const int value = match.captured(n).toInt(&ok, 10);
    return ok ? value : 0;
}
