/*
 * Builds the groups window from its generated layout and ties the domain combo, the search box and
 * the export button to virtual slots. The slot bodies here log a warning and do nothing else, so a
 * derived class supplies behaviour by overriding them.
 */
#include "TGroupWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QHeaderView>

TGroupWnd::TGroupWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TGroupWnd")
{
    // Images are registered before setupUi() creates the widgets.
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // expandedTo() takes the larger value per dimension, so the minimum can grow here but not
    // shrink.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // A name given by the caller is applied last, after setupUi() and nameFields().
    if (name)
        setObjectName(QLatin1String(name));
    m_list->header()->setSortIndicatorShown(true);

    connect(m_cboDomain, &QComboBox::textActivated, this, &TGroupWnd::slotDomainActivated);
    connect(m_edSearch, &QLineEdit::textChanged, this, &TGroupWnd::slotSearchChanged);
    connect(m_btnExport, &QAbstractButton::clicked, this, &TGroupWnd::slotExport);
}

void TGroupWnd::slotDomainActivated(const QString &)
{
    UtDebugObject::s_instance->warning("TGroupWnd::slotDomainActivated(const QString&): Not implemented yet");
}

void TGroupWnd::slotSearchChanged()
{
    UtDebugObject::s_instance->warning("TGroupWnd::slotSearchChanged(): Not implemented yet");
}

void TGroupWnd::slotSearchExecute()
{
    UtDebugObject::s_instance->warning("TGroupWnd::slotSearchExecute(): Not implemented yet");
}

void TGroupWnd::slotExport()
{
    UtDebugObject::s_instance->warning("TGroupWnd::slotExport(): Not implemented yet");
}

void TGroupWnd::languageChange()
{
    retranslateUi(this);
}
