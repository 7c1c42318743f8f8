#include "TSpamFilterRatingRemoveDlg.h"

#include "VFieldNames.h"

TSpamFilterRatingRemoveDlg::TSpamFilterRatingRemoveDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // At least the size the form's own minimum names, and never less than
    // its layout needs in the fonts at hand.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TSpamFilterRatingRemoveDlg::languageChange()
{
    retranslateUi(this);
}
