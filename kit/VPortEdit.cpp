#include "VPortEdit.h"

#include "UtDialogs.h"
#include "UtKontainer.h"
#include "UtPortValidator.h"
#include "UtUtils.h"
#include "VFieldPage.h"

#include <QRegularExpression>

VPortEdit::VPortEdit(QWidget *parent, const char *name)
    : VLineEdit(parent, name),
      m_validator(new UtPortValidator(parent ? static_cast<QObject *>(parent) : this))
{
    setValidator(m_validator);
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
