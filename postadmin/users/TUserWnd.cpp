/*
 * Sets up the users window from its generated layout and connects the domain combo, the search box
 * and the Recover, Statistics, Import and Publish buttons to virtual slots. A derived class gives
 * them their behaviour by overriding; the bodies here only log a warning.
 */
#include "TUserWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

#include <QHeaderView>

TUserWnd::TUserWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TUserWnd")
{
    // Stays ahead of setupUi, so that the images are registered by the time the layout creates its
    // widgets.
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    // Raises the layout's minimum to what the contents need, and never lowers it.
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // Repeated after setupUi so that the caller's name is the one that stands; without a name the
    // base class has already been given "TUserWnd".
    if (name)
        setObjectName(QLatin1String(name));
    m_list->header()->setSortIndicatorShown(true);

    // Sent only when the user picks a domain, with its text; selecting one by code does not reach
    // the slot.
    connect(m_cboDomain, &QComboBox::textActivated, this, &TUserWnd::slotDomainActivated);
    // Runs for each keystroke, and for a change made by code.
    connect(m_edSearch, &QLineEdit::textChanged, this, &TUserWnd::slotSearchChanged);
    connect(m_btnRecover, &QAbstractButton::clicked, this, &TUserWnd::slotRecover);
    connect(m_btnStats, &QAbstractButton::clicked, this, &TUserWnd::slotStats);
    connect(m_btnImport, &QAbstractButton::clicked, this, &TUserWnd::slotImport);
    connect(m_btnExport, &QAbstractButton::clicked, this, &TUserWnd::slotExport);
}

void TUserWnd::slotDomainActivated(const QString &)
{
    UtDebugObject::s_instance->warning("TUserWnd::slotDomainActivated(const QString&): Not implemented yet");
}

void TUserWnd::slotSearchChanged()
{
    UtDebugObject::s_instance->warning("TUserWnd::slotSearchChanged(): Not implemented yet");
}

void TUserWnd::slotSearchExecute()
{
    UtDebugObject::s_instance->warning("TUserWnd::slotSearchExecute(): Not implemented yet");
}

void TUserWnd::slotRecover()
{
    UtDebugObject::s_instance->warning("TUserWnd::slotRecover(): Not implemented yet");
}

void TUserWnd::slotStats()
{
    UtDebugObject::s_instance->warning("TUserWnd::slotStats(): Not implemented yet");
}

void TUserWnd::slotImport()
{
    UtDebugObject::s_instance->warning("TUserWnd::slotImport(): Not implemented yet");
}

void TUserWnd::slotExport()
{
    UtDebugObject::s_instance->warning("TUserWnd::slotExport(): Not implemented yet");
}

void TUserWnd::languageChange()
{
    retranslateUi(this);
}
