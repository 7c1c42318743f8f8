/*
 * Builds the service dialog from its generated form, sets the range of the connection limit and
 * connects the buttons. The slots here merely log a warning; they are virtual, so a derived
 * dialog's override runs through the same connections.
 */
#include "TServiceDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TServiceDlg::TServiceDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    m_spnMaxConnections->setMinValue(1);
    // The largest signed 32-bit value, so the field itself sets no lower ceiling than an int can
    // hold.
    m_spnMaxConnections->setMaxValue(2147483647);
    m_spnMaxConnections->setValue(1);
    // Takes the larger value in each direction: a minimum of 300x200 and a hint of 350x180 give
    // 350x200.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    connect(m_btnEdit, &QAbstractButton::clicked, this, &TServiceDlg::slotEdit);
    connect(m_chkOnlyAddressGroup, &QAbstractButton::clicked, this, &TServiceDlg::slotOnlyAddressGroup);
    connect(m_chkMaxConnections, &QAbstractButton::clicked, this, &TServiceDlg::slotMaxConnectionsChecked);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
}

void TServiceDlg::slotEdit()
{
    UtDebugObject::s_instance->warning("TServiceDlg::slotEdit(): Not implemented yet");
}

void TServiceDlg::slotOnlyAddressGroup()
{
    UtDebugObject::s_instance->warning("TServiceDlg::slotOnlyAddressGroup(): Not implemented yet");
}

void TServiceDlg::slotMaxConnectionsChecked()
{
    UtDebugObject::s_instance->warning("TServiceDlg::slotMaxConnectionsChecked(): Not implemented yet");
}

void TServiceDlg::languageChange()
{
    retranslateUi(this);
}
