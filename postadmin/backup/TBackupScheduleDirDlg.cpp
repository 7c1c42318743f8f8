/*
 * Sets up the generated directory dialog and routes drive choice, list selection and activation of
 * a list entry to three virtual slots. These only log a warning here, so the browsing itself has
 * to come from a subclass's overrides.
 */
#include "TBackupScheduleDirDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TBackupScheduleDirDlg::TBackupScheduleDirDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    setObjectName(QStringLiteral("TBackupScheduleDirDlg"));
    VFieldNames::nameFields(this);
    languageChange();
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // Qt emits itemActivated for the double click, Return and Enter alike.
    connect(m_lvDir, &QTreeWidget::itemActivated, this, &TBackupScheduleDirDlg::slotDirChanged);
    // The drive signal is sent only when the user picks an entry, not when code sets the current
    // index; the list's selection signal below also follows selection changes made by code.
    connect(m_cboDisk, &QComboBox::activated, this, &TBackupScheduleDirDlg::slotDiskChanged);
    connect(m_lvDir, &QTreeWidget::itemSelectionChanged, this, &TBackupScheduleDirDlg::slotSelectionChanged);
}

// Takes no arguments, so Qt drops the activated item and column; an override has to ask the list
// for its current item.
void TBackupScheduleDirDlg::slotDirChanged()
{
    UtDebugObject::s_instance->warning("TBackupScheduleDirDlg::slotDirChanged(): Not implemented yet");
}

void TBackupScheduleDirDlg::slotDiskChanged()
{
    UtDebugObject::s_instance->warning("TBackupScheduleDirDlg::slotDiskChanged(): Not implemented yet");
}

void TBackupScheduleDirDlg::slotSelectionChanged()
{
    UtDebugObject::s_instance->warning("TBackupScheduleDirDlg::slotSelectionChanged(): Not implemented yet");
}

void TBackupScheduleDirDlg::languageChange()
{
    retranslateUi(this);
}
