/*
 * Collects menu entries in the order they are inserted and passes itself by signal to the main
 * window that was found at construction.
 */
#include "VViewMenu.h"

#include "UtGlobals.h"

#include <QMetaObject>
#include <QWidget>

VViewMenu::VViewMenu(QObject *parent)
    : QObject(parent)
{
    QWidget *mainWindow = utMainWnd();
    if (!mainWindow)
        return;
    // The main window lives in a higher layer; reach it by its slot's signature.
    const QByteArray slot = QMetaObject::normalizedSignature("slotShowViewMenu(const VViewMenu*)");
    // A connection by signature is resolved at run time, so the slot is looked up first.
    if (mainWindow->metaObject()->indexOfSlot(slot.constData()) >= 0)
        connect(this, SIGNAL(signalShowMenu(const VViewMenu*)), mainWindow,
                SLOT(slotShowViewMenu(const VViewMenu*)));
}

VViewMenu::~VViewMenu() = default;

void VViewMenu::insertItem(const QString &text, QMenu *popup, int id)
{
    // The popup is held by QPointer and reads as null once deleted.
    m_items.append(VViewMenuItem{text, popup, id});
}

void VViewMenu::show()
{
    emit signalShowMenu(this);
}
