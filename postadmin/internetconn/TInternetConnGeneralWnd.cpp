/*
 * Sets up the controls of the general page and routes their signals: choices that affect other
 * controls go to the two virtual slots, plain edits go straight to slotChange(). The slots log a
 * warning here and are meant to be overridden.
 */
#include "TInternetConnGeneralWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TInternetConnGeneralWnd::TInternetConnGeneralWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TInternetConnGeneralWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    if (name)
        setObjectName(QLatin1String(name));
    // Two separate groups keep the mode choice and the login choice independent of each other.
    m_modeChoice = new QButtonGroup(this);
    m_modeChoice->addButton(m_rbOnline);
    m_modeChoice->addButton(m_rbOffline);
    m_userChoice = new QButtonGroup(this);
    m_userChoice->addButton(m_rbSystemUser);
    m_userChoice->addButton(m_rbCustomUser);
    m_edPass->setDummyEnabled(true);

    // clicked comes from the user and not from setChecked(), so filling the form does not trigger
    // these.
    for (QRadioButton *button : {m_rbOnline, m_rbOffline, m_rbSystemUser, m_rbCustomUser})
        connect(button, &QAbstractButton::clicked, this, &TInternetConnGeneralWnd::slotEnableChanged);
    // Unlike clicked, toggled is also emitted when code changes the box.
    connect(m_bgUseRas, &QGroupBox::toggled, this, &TInternetConnGeneralWnd::slotUseRasEnableChanged);
    connect(m_cboRasLine, qOverload<int>(&QComboBox::activated), this, &VForm::slotChange);
    connect(m_edUser, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edPass, &QLineEdit::textChanged, this, &VForm::slotChange);
}

void TInternetConnGeneralWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TInternetConnGeneralWnd::slotEnableChanged(): Not implemented yet");
}

void TInternetConnGeneralWnd::slotUseRasEnableChanged()
{
    UtDebugObject::s_instance->warning("TInternetConnGeneralWnd::slotUseRasEnableChanged(): Not implemented yet");
}

void TInternetConnGeneralWnd::languageChange()
{
    retranslateUi(this);
}
