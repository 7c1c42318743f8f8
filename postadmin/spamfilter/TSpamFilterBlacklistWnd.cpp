/*
 * Sets up the blacklists form and divides its signals between two receivers. The whitelist choice,
 * the block option and the score go to VForm::slotChange(); the blacklist choice and the score
 * option go to the virtual slotCurrentBlacklistEnableChanged(). The connections come last, so
 * setting the score's range and start value reports no change.
 */
#include "TSpamFilterBlacklistWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QButtonGroup>

TSpamFilterBlacklistWnd::TSpamFilterBlacklistWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSpamFilterBlacklistWnd")
{
    // Kept ahead of setupUi() so that whatever it registers is there when the widgets are built.
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // At least the size the form's own minimum names, and never less than
    // its layout needs in the fonts at hand.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    if (name)
        setObjectName(QLatin1String(name));
    m_bgAction = new QButtonGroup(this);
    m_bgAction->addButton(m_rbBlock);
    m_bgAction->addButton(m_rbAddScore);
    // A score in tenths: -20.0 to 20.0, 5.0 until loaded.
    m_spnScore->setMinValue(-200);
    m_spnScore->setMaxValue(200);
    m_spnScore->_setValue(50);

    connect(m_cboAGWhite, &QComboBox::activated, this, &VForm::slotChange);
    // The two options exclude each other, so a switch between them toggles both buttons and raises
    // slotChange() as well as slotCurrentBlacklistEnableChanged().
    connect(m_rbBlock, &QAbstractButton::toggled, this, &VForm::slotChange);
    connect(m_spnScore, qOverload<int>(&VSpinBox::valueChanged), this, &VForm::slotChange);
    // activated fires only for a choice by the user; code that sets the index has to call the slot
    // itself if it needs its effect.
    connect(m_cboAGBlack, &QComboBox::activated, this, &TSpamFilterBlacklistWnd::slotCurrentBlacklistEnableChanged);
    connect(m_rbAddScore, &QAbstractButton::toggled, this, &TSpamFilterBlacklistWnd::slotCurrentBlacklistEnableChanged);
    // Each button has its own slot, which tells an override which of the two groups to edit.
    connect(m_btnEditAGWhite, &QAbstractButton::clicked, this, &TSpamFilterBlacklistWnd::slotEditAGWhite);
    connect(m_btnEditAGBlack, &QAbstractButton::clicked, this, &TSpamFilterBlacklistWnd::slotEditAGBlack);
}

void TSpamFilterBlacklistWnd::slotEditAGBlack()
{
    UtDebugObject::s_instance->warning("TSpamFilterBlacklistWnd::slotEditAGBlack(): Not implemented yet");
}

void TSpamFilterBlacklistWnd::slotEditAGWhite()
{
    UtDebugObject::s_instance->warning("TSpamFilterBlacklistWnd::slotEditAGWhite(): Not implemented yet");
}

void TSpamFilterBlacklistWnd::slotCurrentBlacklistEnableChanged()
{
    UtDebugObject::s_instance->warning(
        "TSpamFilterBlacklistWnd::slotCurrentBlacklistEnableChanged(): Not implemented yet");
}

void TSpamFilterBlacklistWnd::languageChange()
{
    retranslateUi(this);
}
