/*
 * Builds the plug-in options dialog from its generated form and wires its buttons and list. OK and
 * Cancel end it as accepted or rejected, while Edit, Default and the list lead to virtual slots.
 * The connections name the base class's slots, yet a derived dialog's overrides are the ones
 * called.
 */
#include "TAntivirDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TAntivirDlg::TAntivirDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnEdit, &QAbstractButton::clicked, this, &TAntivirDlg::slotEdit);
    // Return and a double click.
    connect(m_lvOptions, &QTreeWidget::itemActivated, this, &TAntivirDlg::slotEdit);
    // The signal carries no item and also fires when the selection becomes empty, so a handler has
    // to look at the selection itself.
    connect(m_lvOptions, &QTreeWidget::itemSelectionChanged, this, &TAntivirDlg::slotSelectionChanged);
    connect(m_btnDefault, &QAbstractButton::clicked, this, &TAntivirDlg::slotDefault);
}

void TAntivirDlg::slotEdit()
{
    UtDebugObject::s_instance->warning("TAntivirDlg::slotEdit(): Not implemented yet");
}

void TAntivirDlg::slotSelectionChanged()
{
    UtDebugObject::s_instance->warning("TAntivirDlg::slotSelectionChanged(): Not implemented yet");
}

void TAntivirDlg::slotDefault()
{
    UtDebugObject::s_instance->warning("TAntivirDlg::slotDefault(): Not implemented yet");
}

void TAntivirDlg::languageChange()
{
    retranslateUi(this);
}
