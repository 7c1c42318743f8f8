/*
 * Builds the mailing lists form from its generated layout and connects the domain combo to a
 * virtual slot, so an override in a subclass is what the signal reaches.
 */
#include "TMailingListWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QHeaderView>

TMailingListWnd::TMailingListWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TMailingListWnd")
{
    MailImages::registerAll();
    // Creates the child widgets, so the lines below that use m_list and m_cboDomain must come
    // after it.
    setupUi(this);
    VFieldNames::nameFields(this);
    // The minimum can only grow: expandedTo() takes the larger width and the larger height of the
    // two sizes.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    if (name)
        setObjectName(QLatin1String(name));
    m_list->header()->setSortIndicatorShown(true);

    connect(m_cboDomain, &QComboBox::textActivated, this, &TMailingListWnd::slotDomainActivated);
}

void TMailingListWnd::slotDomainActivated(const QString &)
{
    UtDebugObject::s_instance->warning("TMailingListWnd::slotDomainActivated(const QString&): Not implemented yet");
}

void TMailingListWnd::slotSearchChanged()
{
    UtDebugObject::s_instance->warning("TMailingListWnd::slotSearchChanged(): Not implemented yet");
}

void TMailingListWnd::slotSearchExecute()
{
    UtDebugObject::s_instance->warning("TMailingListWnd::slotSearchExecute(): Not implemented yet");
}

void TMailingListWnd::languageChange()
{
    retranslateUi(this);
}
