/*
 * Sets up the statistics window, at least 766 by 403 pixels, whose Close button ends it as
 * rejected.
 */
#include "TUserStatisticDlg.h"

TUserStatisticDlg::TUserStatisticDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    resize(size().expandedTo(minimumSizeHint()).expandedTo(QSize(766, 403)));
    connect(m_btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TUserStatisticDlg::languageChange()
{
    retranslateUi(this);
}
