/*
 * Builds the listen entry dialog from its generated form and connects its three buttons. The
 * Default button reaches the virtual slotDefault, so ServicePortDlg's override fills in the port
 * and the version here merely logs a warning.
 */
#include "TServicePortDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TServicePortDlg::TServicePortDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnDefault, &QAbstractButton::clicked, this, &TServicePortDlg::slotDefault);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TServicePortDlg::slotDefault()
{
    UtDebugObject::s_instance->warning("TServicePortDlg::slotDefault(): Not implemented yet");
}

void TServicePortDlg::languageChange()
{
    retranslateUi(this);
}
