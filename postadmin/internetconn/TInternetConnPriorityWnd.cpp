/*
 * Sets up the priority page and its signals: the check box runs the virtual slotEnableChanged(),
 * the other buttons report a plain change. The slot logs a warning here and is meant to be
 * overridden.
 */
#include "TInternetConnPriorityWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TInternetConnPriorityWnd::TInternetConnPriorityWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TInternetConnPriorityWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // The derived page lifts this group's exclusivity briefly to clear both radios.
    m_priorityChoice = new QButtonGroup(this);
    m_priorityChoice->addButton(m_rbAnyPriority);
    m_priorityChoice->addButton(m_rbHighPriority);

    connect(m_chkSendWhenNew, &QAbstractButton::clicked, this, &TInternetConnPriorityWnd::slotEnableChanged);
    // The casts give the braced list a single element type, which the loop needs to deduce it.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_rbAnyPriority),
                                    static_cast<QAbstractButton *>(m_rbHighPriority),
                                    static_cast<QAbstractButton *>(m_chkAllowDial)})
        connect(button, &QAbstractButton::clicked, this, &VForm::slotChange);
}

void TInternetConnPriorityWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TInternetConnPriorityWnd::slotEnableChanged(): Not implemented yet");
}

void TInternetConnPriorityWnd::languageChange()
{
    retranslateUi(this);
}
