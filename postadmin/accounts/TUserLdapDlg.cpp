#include "TUserLdapDlg.h"

#include "VFieldNames.h"

TUserLdapDlg::TUserLdapDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Fixed properties the form file cannot carry: the choice's contents sit
    // at the top of its box, and the buttons keep the ids 0 and 1.
    ButtonGroup2Layout->setAlignment(Qt::AlignTop);
    m_grpChoice->setId(m_rbCreate, 0);
    m_grpChoice->setId(m_rbActivate, 1);
    resize(size().expandedTo(minimumSizeHint()));

    connect(m_btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TUserLdapDlg::languageChange()
{
    retranslateUi(this);
}
