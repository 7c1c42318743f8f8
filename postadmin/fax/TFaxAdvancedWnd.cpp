/*
 * Builds the advanced settings form and wires its signals. Changes in the three edits go to
 * VForm::slotChange(), while the font button and the unit boxes call virtual slots that only log a
 * warning here, so a subclass overrides them to act.
 */
#include "TFaxAdvancedWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TFaxAdvancedWnd::TFaxAdvancedWnd(QWidget *parent, const char *name) : VForm(parent, name ? name : "TFaxAdvancedWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Set after the two calls above, so a name given by the caller is the one that stays.
    if (name)
        setObjectName(QLatin1String(name));
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (QLineEdit *edit : {static_cast<QLineEdit *>(m_edUseNumbers), static_cast<QLineEdit *>(m_edRetry),
                            static_cast<QLineEdit *>(m_edBounce)})
        connect(edit, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_btnChangeFont, &QAbstractButton::clicked, this, &TFaxAdvancedWnd::slotFontChange);
    // activated() fires on a user's choice, not when code sets the index.
    connect(m_cboRetry, qOverload<int>(&QComboBox::activated), this, &TFaxAdvancedWnd::slotRetryTimeUnitsChanged);
    connect(m_cboBounce, qOverload<int>(&QComboBox::activated), this, &TFaxAdvancedWnd::slotBounceTimeUnitsChanged);
}

void TFaxAdvancedWnd::slotFontChange()
{
    UtDebugObject::s_instance->warning("TFaxAdvancedWnd::slotFontChange(): Not implemented yet");
}

void TFaxAdvancedWnd::slotRetryTimeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TFaxAdvancedWnd::slotRetryTimeUnitsChanged(): Not implemented yet");
}

void TFaxAdvancedWnd::slotBounceTimeUnitsChanged()
{
    UtDebugObject::s_instance->warning("TFaxAdvancedWnd::slotBounceTimeUnitsChanged(): Not implemented yet");
}

void TFaxAdvancedWnd::languageChange()
{
    retranslateUi(this);
}
