/*
 * Builds the option value editor from its generated form; OK and Cancel only set the dialog's
 * result, so the caller reads the edited value.
 */
#include "TAntivirEditValueDlg.h"

#include "VFieldNames.h"

TAntivirEditValueDlg::TAntivirEditValueDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TAntivirEditValueDlg::languageChange()
{
    retranslateUi(this);
}
