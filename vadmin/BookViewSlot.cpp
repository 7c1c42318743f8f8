/*
 * Turns user actions on rows into a connection request, sent as signalConnect with product, host,
 * user and password. A bookmark with a saved password is sent directly; other rows go through
 * connectDialog(), which emits only when the dialog is accepted. Dialogs can lead to a refresh of
 * the rows, so the selection is stored as a key beforehand and restored afterwards.
 */
#include "BookViewSlot.h"

#include "BookItem.h"
#include "BookView.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "DlgConnect.h"
#include "DlgProperties.h"
#include "MainWnd.h"
#include "ProductTable.h"
#include "UtDialogs.h"
#include "VLineEdit.h"

#include <QComboBox>

namespace bookview {

BookViewSlot::BookViewSlot(BookView *view)
    : m_view(view)
{
    // The link is made only here, so a main window created after this object is not connected to
    // it.
    if (MainWnd::m_instance)
        m_toWindow = connect(this, &BookViewSlot::signalConnect, MainWnd::m_instance,
                             qOverload<int, const QString &, const QString &, const QString &>(&MainWnd::slotConnect));
}

BookViewSlot::~BookViewSlot()
{
    disconnect(m_toWindow);
}

void BookViewSlot::slotDoubleClicked(BookItem *row)
{
    if (!row)
        return;
    const Bookmark *bookmark = Bookmarks::m_dictBook.find(row->key());
    if (!bookmark) {
        connectDialog(row);
        return;
    }
    // Checked here because slotConnection() emits at once for a saved password, without looking
    // for the executable.
    if (!m_view->checkExecutable(bookmark->m_appId, true))
        return;
    slotConnection(row);
}

void BookViewSlot::slotNewConnection()
{
    if (BookItem *row = m_view->newConnectionItem())
        connectDialog(row);
}

void BookViewSlot::slotConnection()
{
    slotConnection(m_view->activeItem());
}

void BookViewSlot::slotConnection(BookItem *row)
{
    if (!row)
        return;
    const Bookmark *bookmark = Bookmarks::m_dictBook.find(row->key());
    if (!bookmark)
        return;
    if (!bookmark->m_savePassword) {
        connectDialog(row);
        return;
    }
    Q_EMIT signalConnect(bookmark->m_appId, bookmark->m_host, bookmark->m_username, bookmark->m_password);
}

void BookViewSlot::slotProperties()
{
    BookItem *row = m_view->activeItem();
    if (!row)
        return;
    m_view->storeItem(row);
    {
        // The dialog gets the key, not the row, since a refresh while it runs clears the rows.
        DlgProperties dialog(m_view->parent(), row->key());
        UtDialogs::exec(&dialog);
    }
    m_view->restoreItem();
}

void BookViewSlot::connectDialog(BookItem *row)
{
    if (!row)
        return;
    if (const Bookmark *bookmark = Bookmarks::m_dictBook.find(row->key())) {
        if (!m_view->checkExecutable(bookmark->m_appId, true))
            return;
    } else if (!m_view->checkExecutables(true)) {
        // The new-connection row has no product yet, so one installed console of whatever product
        // is enough to go on.
        return;
    }
    DlgConnect dialog(m_view->parent(), row);
    if (UtDialogs::exec(&dialog) == QDialog::Accepted) {
        Q_EMIT signalConnect(applicationId(dialog.m_cboApplication->currentText()),
                             dialog.m_cboHost->currentText(), dialog.m_edUsername->text(),
                             dialog.m_edPassword->text());
        return;
    }
    // The key has to be read from the active row before refresh() clears it.
    m_view->storeItem();
    m_view->refresh();
    m_view->restoreItem();
    if (MainWnd::m_instance && MainWnd::m_instance->isHidden())
        MainWnd::m_instance->close();
}

} // namespace bookview
