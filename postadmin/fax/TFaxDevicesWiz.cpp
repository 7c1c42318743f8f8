/*
 * Builds the wizard and turns the signals of its fields and page changes into virtual slots. The
 * slots here only log a warning; a subclass overrides them to react. None receives the new value,
 * so an override reads it from the widgets.
 */
#include "TFaxDevicesWiz.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TFaxDevicesWiz::TFaxDevicesWiz(QWidget *parent, Qt::WindowFlags flags) : QWizard(parent, flags)
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    setOption(QWizard::HaveHelpButton, false);
    // With independent pages, Back does not reset a page and initializePage() runs only the first
    // time a page is shown, so entries survive moving back and forth.
    setOption(QWizard::IndependentPages, true);
    auto *type = new QButtonGroup(this);
    type->addButton(m_rbAnalog);
    type->addButton(m_rbIsdn);
    connect(m_rbAnalog, &QAbstractButton::clicked, this, &TFaxDevicesWiz::slotDeviceTypeChanged);
    connect(m_rbIsdn, &QAbstractButton::clicked, this, &TFaxDevicesWiz::slotDeviceTypeChanged);
    // A pick from the list and typed text both count as a change of device; one pick in an
    // editable box can call the slot twice.
    connect(m_cboCont, qOverload<int>(&QComboBox::activated), this, &TFaxDevicesWiz::slotDeviceChanged);
    connect(m_cboCont, &QComboBox::editTextChanged, this, &TFaxDevicesWiz::slotDeviceChanged);
    connect(m_edNumber, &QLineEdit::textChanged, this, &TFaxDevicesWiz::slotNumberChanged);
    connect(m_edAddress, &QLineEdit::textChanged, this, &TFaxDevicesWiz::slotAddressChanged);
    connect(m_btnSelect, &QAbstractButton::clicked, this, &TFaxDevicesWiz::slotSelect);
    // Connected before the wizard is shown, so the first page is reported as well.
    connect(this, &QWizard::currentIdChanged, this, &TFaxDevicesWiz::slotPageChanged);
}

void TFaxDevicesWiz::slotDeviceTypeChanged()
{
    UtDebugObject::s_instance->warning("TFaxDevicesWiz::slotDeviceTypeChanged(): Not implemented yet");
}

void TFaxDevicesWiz::slotDeviceChanged()
{
    UtDebugObject::s_instance->warning("TFaxDevicesWiz::slotDeviceChanged(): Not implemented yet");
}

void TFaxDevicesWiz::slotNumberChanged()
{
    UtDebugObject::s_instance->warning("TFaxDevicesWiz::slotNumberChanged(): Not implemented yet");
}

void TFaxDevicesWiz::slotAddressChanged()
{
    UtDebugObject::s_instance->warning("TFaxDevicesWiz::slotAddressChanged(): Not implemented yet");
}

void TFaxDevicesWiz::slotSelect()
{
    UtDebugObject::s_instance->warning("TFaxDevicesWiz::slotSelect(): Not implemented yet");
}

void TFaxDevicesWiz::slotPageChanged()
{
    UtDebugObject::s_instance->warning("TFaxDevicesWiz::slotPageChanged(): Not implemented yet");
}

void TFaxDevicesWiz::languageChange()
{
    retranslateUi(this);
}
