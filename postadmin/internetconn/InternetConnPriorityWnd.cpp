/*
 * Maps the number in UrgentQueueRunMode to a check box and two radio buttons, and back again.
 * Unticking the box clears the radios but remembers the choice in m_lastPriority, so ticking it
 * again restores that choice. toForm() must set this memory before it calls slotEnableChanged(),
 * which reads it.
 */
#include "InternetConnPriorityWnd.h"

#include "DBCOL.h"
#include "MailWindow.h"
#include "UtKontainer.h"
#include "tinydb_defs.h"

#include <QButtonGroup>

namespace {

const DBCOL urgentRunCols[] = {{TinyDBInt, "UrgentQueueRunMode", 0}, {TinyDBInt, "UrgentQueueRunDial", 0},
                                {0, nullptr, 0}};

} // namespace

InternetConnPriorityWnd::InternetConnPriorityWnd(QWidget *parent)
    : VpbSettingsPage<TInternetConnPriorityWnd>(parent)
{
    m_tableConnection = addTable("Connection", urgentRunCols);
    if (kont()->loadInt(QLatin1String(mailKontOsVersion)) != 0)
        m_chkAllowDial->hide();
}

// An exclusive group does not let its checked button be unchecked, so exclusivity is lifted for
// the moment.
void InternetConnPriorityWnd::uncheck(QRadioButton *button)
{
    m_priorityChoice->setExclusive(false);
    button->setChecked(false);
    m_priorityChoice->setExclusive(true);
}

bool InternetConnPriorityWnd::toForm()
{
    const DBRow *row = firstRow(m_tableConnection);
    if (!row)
        return false;
    const int mode = row->text("UrgentQueueRunMode").trimmed().toInt();
    m_chkSendWhenNew->setChecked(mode != 0);
    // A mode other than 1 or 2 shows neither radio.
    m_rbAnyPriority->setChecked(mode == 1);
    m_rbHighPriority->setChecked(mode == 2);
    if (mode != 1)
        uncheck(m_rbAnyPriority);
    if (mode != 2)
        uncheck(m_rbHighPriority);
    m_chkAllowDial->setChecked(row->text("UrgentQueueRunDial").trimmed().toInt() != 0);
    // Mode 0 has no priority of its own, so a later tick of the box starts with "any", which is 1.
    m_lastPriority = mode == 0 ? 1 : mode;
    slotEnableChanged();
    return true;
}

// Starting from mode 2, unticking stores 2 and clears the radio; ticking again finds 2 and checks
// the high-priority radio. Another remembered value checks neither.
void InternetConnPriorityWnd::slotEnableChanged()
{
    const bool on = m_chkSendWhenNew->isChecked();
    if (!on) {
        if (m_rbAnyPriority->isChecked()) {
            m_lastPriority = 1;
            uncheck(m_rbAnyPriority);
        } else if (m_rbHighPriority->isChecked()) {
            m_lastPriority = 2;
            uncheck(m_rbHighPriority);
        }
    } else if (m_lastPriority == 1) {
        m_rbAnyPriority->setChecked(true);
    } else if (m_lastPriority == 2) {
        m_rbHighPriority->setChecked(true);
    }
    m_rbAnyPriority->setEnabled(on);
    m_rbHighPriority->setEnabled(on);
    slotChange();
}

void InternetConnPriorityWnd::fromForm()
{
    DBRow *row = firstRow(m_tableConnection);
    if (!row)
        return;
    qint64 mode = 0;
    // A ticked box with neither radio chosen gives 1; 2 needs the high-priority radio alone.
    if (m_chkSendWhenNew->isChecked())
        mode = m_rbHighPriority->isChecked() && !m_rbAnyPriority->isChecked() ? 2 : 1;
    row->set("UrgentQueueRunMode", mode);
    row->set("UrgentQueueRunDial", qint64(m_chkAllowDial->isChecked() ? 1 : 0));
}
