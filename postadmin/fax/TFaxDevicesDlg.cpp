/*
 * Builds the device dialog: OK and Cancel end it, and the type and header boxes call virtual slots
 * that only log a warning unless a subclass overrides them.
 */
#include "TFaxDevicesDlg.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TFaxDevicesDlg::TFaxDevicesDlg(QWidget *parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // The group makes pulse and tone exclude each other, apart from other radio buttons under the
    // same parent.
    auto *dialing = new QButtonGroup(this);
    dialing->addButton(m_rbPulse);
    dialing->addButton(m_rbTone);
    connect(m_btnCancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_btnOK, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_cboType, qOverload<int>(&QComboBox::activated), this, &TFaxDevicesDlg::slotDeviceTypeChanged);
    // In an editable box one keystroke fires both signals, so slotSample() must bear running twice
    // for the same text.
    connect(m_cboFaxHeadline, &QComboBox::editTextChanged, this, &TFaxDevicesDlg::slotSample);
    connect(m_cboFaxHeadline, &QComboBox::currentTextChanged, this, &TFaxDevicesDlg::slotSample);
}

void TFaxDevicesDlg::slotDeviceTypeChanged()
{
    UtDebugObject::s_instance->warning("TFaxDevicesDlg::slotDeviceTypeChanged(): Not implemented yet");
}

void TFaxDevicesDlg::slotSample()
{
    UtDebugObject::s_instance->warning("TFaxDevicesDlg::slotSample(): Not implemented yet");
}

void TFaxDevicesDlg::languageChange()
{
    retranslateUi(this);
}
