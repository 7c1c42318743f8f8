/*
 * Builds the time range form and passes changes of its combos and time fields on to virtual slots
 * for a derived dialog.
 */
#include "TGDlgTimeInt.h"

#include "VFieldNames.h"

TGDlgTimeInt::TGDlgTimeInt(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_cboType, &QComboBox::activated, this, [this] { slotChangeType(); });
    connect(m_cboValid, &QComboBox::activated, this, [this] { slotChangeValid(); });
    // timeChanged also fires when code calls setTime(), so an override that adjusts a time field
    // triggers these slots again.
    connect(m_tedFrom, &QTimeEdit::timeChanged, this, [this] { slotChangeFromTime(); });
    connect(m_tedTo, &QTimeEdit::timeChanged, this, [this] { slotChangeToTime(); });
}

void TGDlgTimeInt::languageChange()
{
    retranslateUi(this);
}
