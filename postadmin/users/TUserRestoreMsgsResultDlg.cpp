/*
 * Sets up the recovery results window from its layout, at least 381 by 295, with Close ending it
 * as rejected.
 */
#include "TUserRestoreMsgsResultDlg.h"

TUserRestoreMsgsResultDlg::TUserRestoreMsgsResultDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()).expandedTo(QSize(381, 295)));
    connect(m_btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TUserRestoreMsgsResultDlg::languageChange()
{
    retranslateUi(this);
}
