/*
 * Builds the generated form and connects its widgets. The plain option boxes and both edits report
 * straight to VForm::slotChange, while the two forward boxes go to slotEnableChanged, which a
 * derived window overrides to adjust the edits first.
 */
#include "TAttachmentFilterWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TAttachmentFilterWnd::TAttachmentFilterWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAttachmentFilterWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // At least the size the form's own minimum names, and never less than
    // its layout needs in the fonts at hand.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    if (name)
        setObjectName(QLatin1String(name));

    connect(m_chkEnabled, &QAbstractButton::clicked, this, &VForm::slotChange);
    connect(m_chkWarning, &QAbstractButton::clicked, this, &VForm::slotChange);
    connect(m_edForward, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edForwardFilter, &QLineEdit::textChanged, this, &VForm::slotChange);
    // The slot is virtual, so a click runs the derived window's version even though the connection
    // names this class.
    connect(m_chkForward, &QAbstractButton::clicked, this, &TAttachmentFilterWnd::slotEnableChanged);
    connect(m_chkForwardFilter, &QAbstractButton::clicked, this,
            &TAttachmentFilterWnd::slotEnableChanged);
}

void TAttachmentFilterWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TAttachmentFilterWnd::slotEnableChanged(): Not implemented yet");
}

void TAttachmentFilterWnd::languageChange()
{
    retranslateUi(this);
}
