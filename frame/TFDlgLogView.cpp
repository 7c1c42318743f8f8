/*
 * Wires the generated options form: OK accepts, Cancel rejects.
 */
#include "TFDlgLogView.h"

#include "VFieldNames.h"

TFDlgLogView::TFDlgLogView(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // toggled() comes only with a change, so the form has to start with matching check box and
    // spin box states.
    connect(m_chkBuffSize, &QAbstractButton::toggled, m_spnBuffSize, &QWidget::setEnabled);
    connect(m_btnOk, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TFDlgLogView::languageChange()
{
    retranslateUi(this);
}
