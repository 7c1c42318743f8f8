/*
 * Carries out bookmark edits across three places: the files, the records in Bookmarks::m_dictBook
 * and the displayed rows. Rows are tied to records by key, which is looked up again on each use. A
 * successful edit ends in refresh(), which clears and refills the rows, so a selection has to be
 * put back by key, either with setActiveItem() or with storeItem() before and restoreItem() after.
 * insertBookmark() and renameBookmark() select the resulting row themselves; changeBookmark() and
 * removeBookmark() do not.
 */
#include "BookView.h"

#include "BookItem.h"
#include "Bookmark.h"
#include "Bookmarks.h"
#include "ProductTable.h"
#include "UtDialogs.h"
#include "UtKontainer.h"
#include "VAdminExe.h"

namespace {

const QString lastBookmarkKey = QStringLiteral("/AdminConsole/lastBookmark");
const QString bookItemNameKey = QStringLiteral("bookItemName");

// Removes the old record's file unless the new record was just written to
// that very file.
void removeOldFile(const Bookmark &old, const Bookmark &written)
{
    // A record built from values has an empty path until it is saved. Rewriting a bookmark under
    // the same name usually gives equal paths, and deleting the old one would then delete the file
    // just written.
    if (!old.filePath().isEmpty() && old.filePath() != written.filePath())
        old.removeFile();
}

} // namespace

BookView::BookView(QWidget *parent)
    : m_parent(parent)
    , m_slot(this)
{
    BookViewOperations::setCurrent(this);
}

BookView::~BookView() = default;

bool BookView::isBookmarkRow(const BookItem *row)
{
    return row && Bookmarks::m_dictBook.find(row->key()) != nullptr;
}

void BookView::init()
{
    // The row must exist before it can be selected, and the stored key comes last so that it
    // overrides this default.
    refresh();
    setActiveItem(newConnectionText());
    loadSettings();
}

void BookView::loadSettings()
{
    const QString key = kont()->loadStringReg(lastBookmarkKey);
    if (!key.isEmpty())
        setActiveItem(key);
}

void BookView::saveSettings()
{
    // With the new-connection row active nothing is written, so a key saved earlier stays in the
    // registry.
    const BookItem *row = activeItem();
    if (isBookmarkRow(row))
        kont()->saveReg(lastBookmarkKey, row->key());
}

void BookView::storeItem(const QString &key)
{
    kont()->save(bookItemNameKey, key);
}

void BookView::storeItem(const BookItem *row)
{
    if (!row)
        return;
    // The new-connection row has no dictionary entry, so its translated caption stands in as the
    // key, the same value init() selects by.
    storeItem(isBookmarkRow(row) ? row->key() : newConnectionText());
}

void BookView::storeItem()
{
    storeItem(activeItem());
}

void BookView::restoreItem()
{
    setActiveItem(kont()->loadString(bookItemNameKey));
}

void BookView::refresh()
{
    clearItems();
    showNewConnection();
    showBookmarks();
}

void BookView::reloadRefresh()
{
    // Must come before the dictionary is emptied: a bookmark row is recognised by its entry there,
    // and without it the new-connection caption would be stored instead.
    storeItem();
    Bookmarks::m_dictBook.clear();
    Bookmarks::loadBookmarks();
    refresh();
    restoreItem();
}

bool BookView::askReplace(const Bookmark *existing) const
{
    const QString text = tr("<nobr>The bookmark '%1' already exists.<br>Do you want to replace it?</nobr>")
                             .arg(existing->m_name.toHtmlEscaped());
    return UtDialogs::choice(parent(), QMessageBox::Warning, tr("Bookmarks"), text,
                             {tr("&Replace"), tr("&Cancel")}, 0, 1)
        == 0;
}

void BookView::showSaveFailed(const QString &name) const
{
    UtDialogs::critical(parent(), tr("Bookmarks"),
                        tr("The bookmark '%1' could not be saved.").arg(name.toHtmlEscaped()));
}

bool BookView::insertBookmark(std::unique_ptr<Bookmark> bookmark)
{
    if (!bookmark)
        return false;
    const QString key = bookmark->key();
    Bookmark *existing = Bookmarks::m_dictBook.find(key);
    if (existing && !askReplace(existing))
        return false;
    // A successful save also sets the path that removeOldFile() compares, so it has to precede the
    // removal of the existing record.
    if (!bookmark->saveFile()) {
        showSaveFailed(bookmark->m_name);
        return false;
    }
    if (existing) {
        const std::unique_ptr<Bookmark> old = Bookmarks::m_dictBook.take(key);
        removeOldFile(*old, *bookmark);
    }
    Bookmarks::m_dictBook.insert(key, std::move(bookmark));
    refresh();
    setActiveItem(key);
    return true;
}

bool BookView::renameBookmark(const QString &key, const QString &newName)
{
    const Bookmark *current = Bookmarks::m_dictBook.find(key);
    if (!current)
        return false;
    // A separate record keeps the current one intact until the save has worked. Renaming Alpha of
    // product 3 to Beta moves the key from 03Alpha to 03Beta.
    auto renamed = std::make_unique<Bookmark>(newName, current->m_appId, current->m_host,
                                              current->m_username, current->m_password,
                                              current->m_savePassword);
    const QString newKey = renamed->key();
    const Bookmark *existing = Bookmarks::m_dictBook.find(newKey);
    // A view with in-place editing may already show the new text, so a refused rename refills the
    // rows from the unchanged dictionary.
    const auto restore = [&] {
        refresh();
        setActiveItem(key);
        return false;
    };
    if (existing && !askReplace(existing))
        return restore();
    if (!renamed->saveFile()) {
        showSaveFailed(newName);
        return restore();
    }
    // Keys ignore letter case, so renaming Alpha to ALPHA finds the current record itself; that
    // one is left for the take below.
    if (existing && existing != current) {
        const std::unique_ptr<Bookmark> other = Bookmarks::m_dictBook.take(newKey);
        removeOldFile(*other, *renamed);
    }
    if (const std::unique_ptr<Bookmark> old = Bookmarks::m_dictBook.take(key))
        removeOldFile(*old, *renamed);
    Bookmarks::m_dictBook.insert(newKey, std::move(renamed));
    refresh();
    setActiveItem(newKey);
    return true;
}

bool BookView::changeBookmark(const QString &key, int appId, const QString &host, const QString &user,
                              const QString &password, bool savePassword)
{
    Bookmark *bookmark = Bookmarks::m_dictBook.find(key);
    if (!bookmark)
        return false;
    // saveFile() writes the record's own fields, so they are changed first and this copy puts them
    // back if the save fails.
    const Bookmark before = *bookmark;
    bookmark->m_appId = appId;
    bookmark->m_host = host;
    bookmark->m_username = user;
    bookmark->m_password = password;
    bookmark->m_savePassword = savePassword;
    if (!bookmark->saveFile()) {
        *bookmark = before;
        showSaveFailed(bookmark->m_name);
        return false;
    }
    refresh();
    return true;
}

void BookView::removeBookmark(const QString &key, bool silent)
{
    const Bookmark *bookmark = Bookmarks::m_dictBook.find(key);
    if (!bookmark)
        return;
    if (!silent) {
        const QString text = tr("Are you sure to delete bookmark '%1'?").arg(bookmark->m_name.toHtmlEscaped());
        if (UtDialogs::choice(parent(), QMessageBox::Warning, tr("Bookmarks"), text,
                              {tr("&Delete"), tr("&Cancel")}, 0, 1)
            != 0)
            return;
    }
    if (const std::unique_ptr<Bookmark> taken = Bookmarks::m_dictBook.take(key))
        taken->removeFile();
    refresh();
}

bool BookView::canConnect() const
{
    const BookItem *row = activeItem();
    if (!isBookmarkRow(row))
        return false;
    return checkExecutable(Bookmarks::m_dictBook.find(row->key())->m_appId, false);
}

bool BookView::checkExecutable(int appId, bool showMessage) const
{
    // Without a VAdminExe instance the answer is false and no message appears, even if one was
    // requested.
    const VAdminExe *exe = VAdminExe::s_instance;
    if (!exe)
        return false;
    if (exe->existsVAdmin(appId))
        return true;
    if (showMessage)
        UtDialogs::critical(parent(), tr("Connection"),
                            tr("<nobr>Sorry, but executable Administration console for %1 has not been "
                               "found.<br>Please, try to install it first.</nobr>")
                                .arg(applicationName(appId).toHtmlEscaped()));
    return false;
}

bool BookView::checkExecutables(bool showMessage) const
{
    const VAdminExe *exe = VAdminExe::s_instance;
    if (!exe)
        return false;
    if (!exe->programs().isEmpty())
        return true;
    if (showMessage)
        UtDialogs::critical(parent(), tr("Connection"),
                            tr("<nobr>Sorry, but no executable Administration console has been "
                               "found.<br>Please, try to install it first.</nobr>"));
    return false;
}
