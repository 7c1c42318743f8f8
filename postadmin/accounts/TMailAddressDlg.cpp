/*
 * Builds the address form and connects its buttons and edit; the two virtual slots only log a
 * warning until a derived dialog overrides them.
 */
#include "TMailAddressDlg.h"

#include "VFieldNames.h"

TMailAddressDlg::TMailAddressDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    resize(size().expandedTo(minimumSizeHint()));

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // textChanged also fires when code sets a different text, so a programmatic change reaches the
    // slot just like typing.
    connect(m_edAddress, &QLineEdit::textChanged, this, &TMailAddressDlg::slotAddressChanged);
    connect(m_btnSelect, &QPushButton::clicked, this, &TMailAddressDlg::slotSelect);
}

void TMailAddressDlg::languageChange()
{
    retranslateUi(this);
}

void TMailAddressDlg::slotAddressChanged()
{
    qWarning("TMailAddressDlg::slotAddressChanged(): Not implemented yet");
}

void TMailAddressDlg::slotSelect()
{
    qWarning("TMailAddressDlg::slotSelect(): Not implemented yet");
}
