/*
 * Sets up the queue options form and connects its widgets, leaving the reaction to unit changes to
 * a derived page. Edits of the text fields and the language go straight to slotChange, while each
 * unit combo has a virtual slot of its own whose version here only logs a warning.
 */
#include "TDeliveryQueueOptionsWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TDeliveryQueueOptionsWnd::TDeliveryQueueOptionsWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TDeliveryQueueOptionsWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Only a name given by the caller is set again; the default went to VForm above.
    if (name)
        setObjectName(QLatin1String(name));

    // The casts give the braced list a single element type, which the loop needs.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_edThreads), static_cast<QLineEdit *>(m_edRetry),
                            static_cast<QLineEdit *>(m_edBounce), static_cast<QLineEdit *>(m_edNotify)})
        connect(edit, &QLineEdit::textChanged, this, &VForm::slotChange);
    // activated reports a choice by the user and not setCurrentIndex, so selecting a unit from
    // code does not run this slot. The slot is virtual, so an override in the derived page is what
    // gets called.
    connect(m_cboRetry, qOverload<int>(&QComboBox::activated), this,
            &TDeliveryQueueOptionsWnd::slotRetryTimeUnitsChanged);
    connect(m_cboBounce, qOverload<int>(&QComboBox::activated), this,
            &TDeliveryQueueOptionsWnd::slotBounceTimeUnitsChanged);
    connect(m_cboNotify, qOverload<int>(&QComboBox::activated), this,
            &TDeliveryQueueOptionsWnd::slotNotifyTimeUnitsChanged);
    connect(m_cboLang, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
}

void TDeliveryQueueOptionsWnd::slotRetryTimeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TDeliveryQueueOptionsWnd::slotRetryTimeUnitsChanged(): Not implemented yet");
}

void TDeliveryQueueOptionsWnd::slotBounceTimeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TDeliveryQueueOptionsWnd::slotBounceTimeUnitsChanged(): Not implemented yet");
}

void TDeliveryQueueOptionsWnd::slotNotifyTimeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TDeliveryQueueOptionsWnd::slotNotifyTimeUnitsChanged(): Not implemented yet");
}

void TDeliveryQueueOptionsWnd::languageChange()
{
    retranslateUi(this);
}
