/*
 * Builds the mail template form and reports changes of sender, subject and body to
 * VForm::slotChange().
 */
#include "TFaxToEmailWnd.h"

#include "VFieldNames.h"

TFaxToEmailWnd::TFaxToEmailWnd(QWidget *parent, const char *name) : VForm(parent, name ? name : "TFaxToEmailWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // textChanged() also fires when code fills the fields, not only on typing.
    connect(m_edDefFromAddr, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edSubject, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edtBody, &QPlainTextEdit::textChanged, this, &VForm::slotChange);
}

void TFaxToEmailWnd::languageChange()
{
    retranslateUi(this);
}
