/*
 * Builds the services window from its generated form and connects the list and the buttons to
 * virtual slots. The versions here merely log a warning; ServiceWnd overrides the five command and
 * selection slots, and its versions run through these connections.
 */
#include "TServiceWnd.h"

#include "MailImages.h"
#include "UtDebugObject.h"
#include "VFieldNames.h"

TServiceWnd::TServiceWnd(QWidget *parent, const char *name)
    : VForm(parent, name ? name : "TServiceWnd")
{
    MailImages::registerAll();
    setupUi(this);
    VFieldNames::nameFields(this);
    setMinimumSize(minimumSize().expandedTo(minimumSizeHint()));
    // Applied after setupUi and nameFields, so the caller's name is the one that remains.
    if (name)
        setObjectName(QLatin1String(name));

    // A double click and the Edit button share one slot, which therefore has to find the item
    // through the selection.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, &TServiceWnd::slotEdit);
    connect(m_btnEdit, &QAbstractButton::clicked, this, &TServiceWnd::slotEdit);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &TServiceWnd::slotSelectionChanged);
    connect(m_btnStart, &QAbstractButton::clicked, this, &TServiceWnd::slotStart);
    connect(m_btnStop, &QAbstractButton::clicked, this, &TServiceWnd::slotStop);
}

void TServiceWnd::slotStart()
{
    UtDebugObject::s_instance->warning("TServiceWnd::slotStart(): Not implemented yet");
}

void TServiceWnd::slotStop()
{
    UtDebugObject::s_instance->warning("TServiceWnd::slotStop(): Not implemented yet");
}

void TServiceWnd::slotRestart()
{
    // No button is connected to this slot; ServiceWnd triggers it from its popup.
    UtDebugObject::s_instance->warning("TServiceWnd::slotRestart(): Not implemented yet");
}

void TServiceWnd::slotEdit()
{
    UtDebugObject::s_instance->warning("TServiceWnd::slotEdit(): Not implemented yet");
}

void TServiceWnd::slotSelectionChanged()
{
    UtDebugObject::s_instance->warning("TServiceWnd::slotSelectionChanged(): Not implemented yet");
}

void TServiceWnd::languageChange()
{
    retranslateUi(this);
}
