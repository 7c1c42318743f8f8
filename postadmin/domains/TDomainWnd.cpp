/*
 * Builds the domains window and connects its host name field to the form's change slot and two
 * buttons to virtual slots, which a subclass overrides.
 */
#include "TDomainWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QHeaderView>

TDomainWnd::TDomainWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TDomainWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // Set after setupUi and nameFields, so the caller's name has the last word.
    if (name)
        setObjectName(QLatin1String(name));
    m_list->header()->setSortIndicatorShown(true);

    // textChanged also fires when code fills the field, so loading a different host name reaches
    // slotChange too.
    connect(m_edHostname, &QLineEdit::textChanged, this, &VForm::slotChange);
    connect(m_btnAdvanced, &QAbstractButton::clicked, this, &TDomainWnd::slotAdvanced);
    connect(m_btnSetPrimary, &QAbstractButton::clicked, this, &TDomainWnd::slotSetAsPrimary);
}

void TDomainWnd::slotSetAsPrimary()
{
    UtDebugObject::s_instance->warning("TDomainWnd::slotSetAsPrimary(): Not implemented yet");
}

void TDomainWnd::slotAdvanced()
{
    UtDebugObject::s_instance->warning("TDomainWnd::slotAdvanced(): Not implemented yet");
}

void TDomainWnd::languageChange()
{
    retranslateUi(this);
}
