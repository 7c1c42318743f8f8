/*
 * Builds the device page and connects the wizard and modem reset buttons to virtual slots, which
 * only log a warning unless a subclass overrides them. The other buttons are not connected here.
 */
#include "TFaxDevicesWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TFaxDevicesWnd::TFaxDevicesWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TFaxDevicesWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // Comes after setupUi() and nameFields(), so the caller's name is the one that stays.
    if (name)
        setObjectName(QLatin1String(name));
    connect(m_btnWizard, &QAbstractButton::clicked, this, &TFaxDevicesWnd::slotWizard);
    connect(m_btnResetModem, &QAbstractButton::clicked, this, &TFaxDevicesWnd::slotResetModem);
}

void TFaxDevicesWnd::slotWizard()
{
    UtDebugObject::s_instance->warning("TFaxDevicesWnd::slotWizard(): Not implemented yet");
}

void TFaxDevicesWnd::slotResetModem()
{
    UtDebugObject::s_instance->warning("TFaxDevicesWnd::slotResetModem(): Not implemented yet");
}

void TFaxDevicesWnd::languageChange()
{
    retranslateUi(this);
}
