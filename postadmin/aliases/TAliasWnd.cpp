/*
 * Builds the alias window's layout and connects the domain combo and the check button to virtual
 * slots, which only log a warning unless overridden.
 */
#include "TAliasWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QHeaderView>

TAliasWnd::TAliasWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TAliasWnd")
{
    // Registered before setupUi(), so that the images are at hand while the layout is built.
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // Set after setupUi(), so that a name given by the caller wins.
    if (name)
        setObjectName(QLatin1String(name));
    m_list->header()->setSortIndicatorShown(true);

    connect(m_cboDomain, &QComboBox::textActivated, this, &TAliasWnd::slotDomainActivated);
    connect(m_btnCheck, &QAbstractButton::clicked, this, &TAliasWnd::slotCheck);
}

void TAliasWnd::slotDomainActivated(const QString &)
{
    UtDebugObject::s_instance->warning("TAliasWnd::slotDomainActivated(const QString&): Not implemented yet");
}

void TAliasWnd::slotCheck()
{
    UtDebugObject::s_instance->warning("TAliasWnd::slotCheck(): Not implemented yet");
}

void TAliasWnd::languageChange()
{
    retranslateUi(this);
}
