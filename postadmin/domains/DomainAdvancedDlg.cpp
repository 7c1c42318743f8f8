/*
 * Shows a 0 or 1 option of one row as two radio buttons and writes the checked one back.
 */
#include "DomainAdvancedDlg.h"

#include "DBRow.h"
#include "VDialogFlags.h"

DomainAdvancedDlg::DomainAdvancedDlg(QWidget *parent, DBRow *row)
    : VDialog<TDomainAdvancedDlg>(parent, nullptr, row, "DomainAdvancedDlg", true, vDialogFlags)
{
}

bool DomainAdvancedDlg::toDialog()
{
    const QString value = m_row ? m_row->text("PublicFoldersPerDomain").trimmed() : QString();
    if (value == QLatin1String("1")) {
        m_rbLocal->setChecked(true);
        return true;
    }
    if (value == QLatin1String("0")) {
        m_rbGlobal->setChecked(true);
        return true;
    }
    // Reached with no row and with any other value; no button is checked here.
    return false;
}

void DomainAdvancedDlg::fromDialog()
{
    if (!m_row)
        return;
    // With neither button checked the stored value stays untouched.
    if (m_rbLocal->isChecked())
        m_row->set("PublicFoldersPerDomain", qint64(1));
    else if (m_rbGlobal->isChecked())
        m_row->set("PublicFoldersPerDomain", qint64(0));
}
