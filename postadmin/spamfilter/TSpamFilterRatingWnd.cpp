#include "TSpamFilterRatingWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TSpamFilterRatingWnd::TSpamFilterRatingWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TSpamFilterRatingWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // At least the size the form's own minimum names, and never less than
    // its layout needs in the fonts at hand.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    if (name)
        setObjectName(QLatin1String(name));

    connect(m_chkEnableAssassin, &QAbstractButton::clicked, this, &VForm::slotChange);
    connect(m_chkEnableScanning, &QAbstractButton::clicked, this, &VForm::slotChange);
    connect(m_btnRemoveUnused, &QAbstractButton::clicked, this, &TSpamFilterRatingWnd::slotRemoveUnused);
}

void TSpamFilterRatingWnd::slotRemoveUnused()
{
    UtDebugObject::s_instance->warning("TSpamFilterRatingWnd::slotRemoveUnused(): Not implemented yet");
}

void TSpamFilterRatingWnd::languageChange()
{
    retranslateUi(this);
}
