/*
 * Builds the mapping dialog: OK and Cancel end it, and a changed header calls the virtual
 * slotSample(), which only logs a warning unless overridden.
 */
#include "TFaxNumberEmailDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TFaxNumberEmailDlg::TFaxNumberEmailDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // An editable box fires both signals for one keystroke, so slotSample() can run twice.
    connect(m_cboHeadline, &QComboBox::editTextChanged, this, &TFaxNumberEmailDlg::slotSample);
    connect(m_cboHeadline, &QComboBox::currentTextChanged, this, &TFaxNumberEmailDlg::slotSample);
}

void TFaxNumberEmailDlg::slotSample()
{
    UtDebugObject::s_instance->warning("TFaxNumberEmailDlg::slotSample(): Not implemented yet");
}

void TFaxNumberEmailDlg::languageChange()
{
    retranslateUi(this);
}
