/*
 * Builds the group selection form and closes it with accept on OK or on a double-clicked entry,
 * and with reject on Cancel.
 */
#include "TSelectGroupDlg.h"

#include "VFieldNames.h"

TSelectGroupDlg::TSelectGroupDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    // Creates the widgets that every line below works on, so it has to come first.
    setupUi(this);
    VFieldNames::nameFields(this);
    resize(size().expandedTo(minimumSizeHint()));

    connect(m_btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_lvGroups, &QTreeWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_lvGroups, &QTreeWidget::itemSelectionChanged, this,
            &TSelectGroupDlg::slotSelectionChanged);
}

void TSelectGroupDlg::languageChange()
{
    retranslateUi(this);
}

void TSelectGroupDlg::slotSelectionChanged()
{
    qWarning("TSelectGroupDlg::slotSelectionChanged(): Not implemented yet");
}
