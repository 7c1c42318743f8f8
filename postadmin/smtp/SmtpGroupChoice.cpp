#include "SmtpGroupChoice.h"

#include "GIPGroupItem.h"
#include "VpbUtCombo.h"

#include <QCheckBox>
#include <QComboBox>

SmtpGroupChoice::SmtpGroupChoice(QCheckBox *check, QComboBox *combo)
    : m_check(check), m_combo(combo)
{
}

void SmtpGroupChoice::fill(const QString &stored)
{
    m_remembered = stored;
    m_check->setChecked(!stored.isEmpty());
    if (m_off) {
        // The empty entry goes; the switch below puts it back when needed.
        vpbUtEnableCombo(true, m_combo, &m_remembered, true);
        m_off = false;
    }
    if (!stored.isEmpty())
        vpbUtSetTextCombo(m_combo, stored);
    follow(true);
}

void SmtpGroupChoice::follow(bool force)
{
    const bool on = m_check->isChecked();
    if (!force && on == !m_off)
        return;
    if (on) {
        if (m_off)
            vpbUtEnableCombo(true, m_combo, &m_remembered, true);
        else if (!m_remembered.isEmpty())
            vpbUtSetTextCombo(m_combo, m_remembered);
        m_off = false;
    } else if (m_off) {
        m_combo->setCurrentIndex(0);
    } else {
        vpbUtEnableCombo(false, m_combo, &m_remembered, true);
        m_off = true;
    }
}

void SmtpGroupChoice::refill(const DBTable *names)
{
    const bool wasOff = m_off;
    if (wasOff)
        m_combo->removeItem(0);
    m_off = false;
    if (wasOff && !m_remembered.isEmpty())
        vpbUtSetTextCombo(m_combo, m_remembered);
    // The group shown stays selected: a choice not yet applied belongs to
    // the administrator, not to the new list of names.
    vpbUtFillCombo(m_combo, *GIPGroupItem::pixmapIPGroup(true), names, QStringLiteral("Name"), false);
    if (wasOff)
        follow(true);
}

QString SmtpGroupChoice::value() const
{
    return m_off ? QString() : m_combo->currentText();
}
