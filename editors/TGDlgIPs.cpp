/*
 * Builds the address entry form and passes changes of type, name and address on to virtual slots
 * that are empty in the base class.
 */
#include "TGDlgIPs.h"

#include "VFieldNames.h"

TGDlgIPs::TGDlgIPs(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only for a user's choice, while the two text signals also fire when code
    // sets the text.
    connect(m_cboType, &QComboBox::activated, this, [this] { slotTypeChanged(); });
    connect(m_cboName, &QComboBox::editTextChanged, this, [this] { slotNameChanged(); });
    connect(m_ed1, &QLineEdit::textChanged, this, [this] { slotAddressChanged(); });
}

void TGDlgIPs::languageChange()
{
    retranslateUi(this);
}
