/*
 * Asks for a name, proposing the host, and builds a bookmark from the connection data given to the
 * constructor. slotSave() checks the name and inserts the bookmark through the view; the dialog
 * closes only when that succeeded.
 */
#include "DlgSave.h"

#include "BookView.h"
#include "Bookmark.h"
#include "ProductTable.h"
#include "VLineEdit.h"
#include "VPushButton.h"
#include "WndVStart.h"

#include <memory>

DlgSave::DlgSave(QWidget *parent, int appId, const QString &host, const QString &user,
                 const QString &password, bool savePassword)
    : TDlgSave(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint)
    , m_appId(appId)
    , m_host(host)
    , m_user(user)
    , m_password(password)
    , m_savePassword(savePassword)
{
    m_edName->setText(host);
    slotChange();
}

void DlgSave::slotChange()
{
    m_btnSave->setEnabled(!m_edName->text().isEmpty());
}

void DlgSave::slotSave()
{
    const QString name = m_edName->text();
    if (name.isEmpty())
        return;
    if (!checkBookmarkName(name)) {
        m_edName->selectAll();
        m_edName->setFocus();
        return;
    }
    BookView *view = WndVStart::m_bookView;
    if (!view)
        return;
    // The password goes in only when it is to be saved; otherwise the bookmark gets an empty one.
    auto bookmark = std::make_unique<Bookmark>(name, m_appId, m_host, m_user,
                                               m_savePassword ? m_password : QString(), m_savePassword);
    // Read before the move below, which leaves the pointer null.
    const QString key = bookmark->key();
    if (view->insertBookmark(std::move(bookmark))) {
        view->storeItem(key);
        accept();
    }
}
