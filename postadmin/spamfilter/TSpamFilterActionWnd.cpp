/*
 * Sets up the action form and routes its signals. Fields that are simply edited report straight to
 * VForm::slotChange(), while the marking option and the check boxes go to the virtual
 * slotEnableChanged(). That slot is not joined to slotChange(), so an override has to report the
 * change itself.
 */
#include "TSpamFilterActionWnd.h"

#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TSpamFilterActionWnd::TSpamFilterActionWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSpamFilterActionWnd")
{
    setupUi(this);
    VFieldNames::nameFields(this);
    // Comes after setupUi() and nameFields() so that the caller's name is the one that stays.
    if (name)
        setObjectName(QLatin1String(name));
    // Two groups keep the choices apart: picking a button in one leaves the other alone. Both are
    // children of the form and are deleted with it.
    m_bgAction = new QButtonGroup(this);
    m_bgAction->addButton(m_rbFlag);
    m_bgAction->addButton(m_rbDrop);
    m_bgAction->addButton(m_rbBounce);
    m_bgDeny = new QButtonGroup(this);
    m_bgDeny->addButton(m_rbDenyDiscard);
    m_bgDeny->addButton(m_rbDenyReturn);
    // 0.0 to 9.9 in tenths.
    m_spnScore->setMinValue(0);
    m_spnScore->setMaxValue(99);

    // toggled also fires when Drop or Bounce takes the mark away from this button, so one
    // connection covers both directions.
    connect(m_rbFlag, &QAbstractButton::toggled, this, &TSpamFilterActionWnd::slotEnableChanged);
    connect(m_chkPrepend, &QAbstractButton::clicked, this, &TSpamFilterActionWnd::slotEnableChanged);
    connect(m_chkForward, &QAbstractButton::clicked, this, &TSpamFilterActionWnd::slotEnableChanged);
    connect(m_chkDenyForward, &QAbstractButton::clicked, this, &TSpamFilterActionWnd::slotEnableChanged);
    for (QAbstractButton *button : {static_cast<QAbstractButton *>(m_rbDrop), static_cast<QAbstractButton *>(m_rbBounce),
                                    static_cast<QAbstractButton *>(m_rbDenyDiscard),
                                    static_cast<QAbstractButton *>(m_rbDenyReturn)})
        connect(button, &QAbstractButton::clicked, this, &VForm::slotChange);
    connect(m_spnScore, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    connect(m_edPrepend, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edForward, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_edDenyForward, &QLineEdit::textChanged, this, &VForm::slotChange);
}

void TSpamFilterActionWnd::slotEnableChanged()
{
    UtDebugObject::s_instance->warning("TSpamFilterActionWnd::slotEnableChanged(): Not implemented yet");
}

void TSpamFilterActionWnd::languageChange()
{
    retranslateUi(this);
}
