/*
 * Builds the dialog from its generated layout; pushButton3 closes it as accepted and pushButton4
 * as rejected, which exec() returns to the caller.
 */
#include "TMessageQueueRemoveDlg.h"

#include "VFieldNames.h"

TMessageQueueRemoveDlg::TMessageQueueRemoveDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(pushButton3, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(pushButton4, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TMessageQueueRemoveDlg::languageChange()
{
    retranslateUi(this);
}
