/*
 * Sets up the SMTP delivery form and connects its widgets to the change slots. Clicks that affect
 * which fields are usable go to the virtual slotEnableChanged and the default port button to
 * slotDefaultPort, both of which only log here and are meant to be overridden; other edits go
 * straight to slotChange.
 */
#include "TDeliveryQueueSmtpWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TDeliveryQueueSmtpWnd::TDeliveryQueueSmtpWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TDeliveryQueueSmtpWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // The group makes the two radio buttons exclusive wherever the layout places them. The form is
    // its parent and deletes it.
    m_deliveryChoice = new QButtonGroup(this);
    m_deliveryChoice->addButton(m_rbDNS);
    m_deliveryChoice->addButton(m_rbSMTP);

    // clicked is not emitted by setChecked, so code that sets these buttons must call the slot
    // itself.
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_rbDNS), static_cast<QAbstractButton *>(m_rbSMTP),
                                    static_cast<QAbstractButton *>(m_chkAuth)})
        connect(button, &QAbstractButton::clicked, this, &TDeliveryQueueSmtpWnd::slotEnableChanged);
    connect(m_btnDefault, &QAbstractButton::clicked, this, &TDeliveryQueueSmtpWnd::slotDefaultPort);
    // textChanged also fires when code sets a different text, so filling the fields reaches
    // slotChange as well.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_edHostname), static_cast<QLineEdit *>(m_edPort),
                            static_cast<QLineEdit *>(m_edUser), static_cast<QLineEdit *>(m_edPassword)})
        connect(edit, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_cboAuth, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_chkUseSSL, &QAbstractButton::clicked, this, &VForm::slotChange);
}

void TDeliveryQueueSmtpWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TDeliveryQueueSmtpWnd::slotEnableChanged(): Not implemented yet");
}

void TDeliveryQueueSmtpWnd::slotDefaultPort()
{
    UtDebugObject::s_instance->warning("TDeliveryQueueSmtpWnd::slotDefaultPort(): Not implemented yet");
}

void TDeliveryQueueSmtpWnd::languageChange()
{
    retranslateUi(this);
}
