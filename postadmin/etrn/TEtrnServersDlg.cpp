/*
 * Registers the images before the layout is built, then ties OK to the virtual accept, where a
 * subclass can still refuse to close.
 */
#include "TEtrnServersDlg.h"

#include "MailImages.h"
#include "VFieldNames.h"

TEtrnServersDlg::TEtrnServersDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
}

void TEtrnServersDlg::languageChange()
{
    retranslateUi(this);
}
