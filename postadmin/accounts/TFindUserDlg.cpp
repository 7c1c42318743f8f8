/*
 * Builds the picker's form and connects its widgets to virtual slots. The slot bodies here only
 * log a warning; a derived dialog gives them their behaviour by overriding them.
 */
#include "TFindUserDlg.h"

#include "VFieldNames.h"

TFindUserDlg::TFindUserDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Creates the widgets, so it has to precede the naming and the connections below.
    setupUi(this);
    VFieldNames::nameFields(this);
    resize(size().expandedTo(minimumSizeHint()));

    // textActivated reports only choices made by the user; code that sets the combo box must
    // update the list itself.
    connect(m_cboDomain, &QComboBox::textActivated, this, &TFindUserDlg::slotDomainChanged);
    connect(m_lvUser, &QTreeWidget::itemSelectionChanged, this, &TFindUserDlg::slotSelectionChanged);
    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lvUser, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_edFilter, &QLineEdit::textChanged, this, &TFindUserDlg::slotFilterChanged);
    connect(m_chkCaseSensitive, &QCheckBox::clicked, this, &TFindUserDlg::slotFilterChanged);
}

void TFindUserDlg::languageChange()
{
    retranslateUi(this);
}

void TFindUserDlg::slotDomainChanged(const QString &)
{
    qWarning("TFindUserDlg::slotDomainChanged(const QString&): Not implemented yet");
}

void TFindUserDlg::slotSelectionChanged()
{
    qWarning("TFindUserDlg::slotSelectionChanged(): Not implemented yet");
}

void TFindUserDlg::slotFilterChanged()
{
    qWarning("TFindUserDlg::slotFilterChanged(): Not implemented yet");
}
