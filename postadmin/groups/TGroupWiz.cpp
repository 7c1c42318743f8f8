/*
 * Builds the wizard's form and connects it like the dialog's, adding the name edit, the page
 * change and the publish box. The slots are virtual and log a warning here; GroupWiz overrides
 * those for the name, the pages, the publish box and for adding and removing addresses.
 */
#include "TGroupWiz.h"

#include "GroupFormSetup.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TGroupWiz::TGroupWiz(QWidget *parent, Qt::WindowFlags flags)
    : QWizard(parent, flags)
{
    setupUi(this);
    // With independent pages, QWizard does not reset a page's fields when the user goes back.
    setOption(QWizard::IndependentPages, true);
    setOption(QWizard::HaveHelpButton, false);
    groupFormSetup(this);
    VFieldNames::nameFields(this);
    resize(size().expandedTo(minimumSizeHint()));

    // Nothing is connected between the two halves, as QWizard brings its own Finish and Cancel
    // buttons.
    groupFormConnectMembers(this);
    groupFormConnectRest(this);
    // textChanged also fires when code sets the text, so the Next button follows a name filled in
    // by the program too.
    connect(m_edName, &QLineEdit::textChanged, this, &TGroupWiz::slotNameChanged);
    connect(this, &QWizard::currentIdChanged, this, &TGroupWiz::slotPageChanged);
    // clicked fires for the user's clicks but not for setChecked(), so code can set the box
    // without being taken for the user's choice.
    connect(m_chkExport, &QAbstractButton::clicked, this, &TGroupWiz::slotExportChanged);
}

void TGroupWiz::slotRemoveAddresses()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotRemoveAddresses(): Not implemented yet");
}

void TGroupWiz::slotAddUser()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotAddUser(): Not implemented yet");
}

void TGroupWiz::slotAddAddress()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotAddAddress(): Not implemented yet");
}

void TGroupWiz::slotEditAddress()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotEditAddress(): Not implemented yet");
}

void TGroupWiz::slotNameChanged()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotNameChanged(): Not implemented yet");
}

// A signal sent while this class's constructor still runs would land here and not in the override,
// because the derived part does not exist yet.
void TGroupWiz::slotPageChanged()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotPageChanged(): Not implemented yet");
}

void TGroupWiz::slotUserSelectionChanged()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotUserSelectionChanged(): Not implemented yet");
}

void TGroupWiz::slotRemoveUsers()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotRemoveUsers(): Not implemented yet");
}

void TGroupWiz::slotAddressSelectionChanged()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotAddressSelectionChanged(): Not implemented yet");
}

void TGroupWiz::slotUpdateList()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotUpdateList(): Not implemented yet");
}

void TGroupWiz::slotExportChanged()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotExportChanged(): Not implemented yet");
}

void TGroupWiz::slotFullAccessChanged()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotFullAccessChanged(): Not implemented yet");
}

// Connected to clicked, so ticking the box from code does not get here.
void TGroupWiz::slotWebadminRightsChanged()
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotWebadminRightsChanged(): Not implemented yet");
}

void TGroupWiz::slotCommand(int)
{
    UtDebugObject::s_instance->warning("TGroupWiz::slotCommand(int): Not implemented yet");
}

void TGroupWiz::languageChange()
{
    retranslateUi(this);
}
