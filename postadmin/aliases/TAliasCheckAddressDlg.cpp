/*
 * Builds the address check dialog and connects its controls to virtual slots. The versions of
 * those slots here only log a warning, so the working behaviour has to come from a subclass's
 * overrides.
 */
#include "TAliasCheckAddressDlg.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

TAliasCheckAddressDlg::TAliasCheckAddressDlg(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Opens at 343 by 265, or larger in a direction where the layout needs more.
    resize(QSize(343, 265).expandedTo(minimumSizeHint()));

    connect(m_btnClose, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_edInput, &QLineEdit::textChanged, this, &TAliasCheckAddressDlg::slotEnableChanged);
    connect(m_btnCheck, &QAbstractButton::clicked, this, &TAliasCheckAddressDlg::slotCheck);
}

void TAliasCheckAddressDlg::slotCheck()
{
    UtDebugObject::s_instance->warning("TAliasCheckAddressDlg::slotCheck(): Not implemented yet");
}

void TAliasCheckAddressDlg::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TAliasCheckAddressDlg::slotEnableChanged(): Not implemented yet");
}

void TAliasCheckAddressDlg::languageChange()
{
    retranslateUi(this);
}
