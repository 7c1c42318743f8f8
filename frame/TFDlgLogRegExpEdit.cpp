/*
 * Wires the generated rule dialog so that OK accepts and Cancel rejects.
 */
#include "TFDlgLogRegExpEdit.h"

#include "VFieldNames.h"

TFDlgLogRegExpEdit::TFDlgLogRegExpEdit(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Needs the layout from setupUi(); raises the minimum size to the hint where that is larger.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnOk, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TFDlgLogRegExpEdit::languageChange()
{
    retranslateUi(this);
}
