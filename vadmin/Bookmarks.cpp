/*
 * Fills the shared table from one folder and does nothing while no folder is set. Entries that do
 * not pass as bookmark files or yield product number 0 are passed over silently.
 */
#include "Bookmarks.h"

#include "ProductTable.h"
#include "VDialogModality.h"

#include <QCoreApplication>
#include <QDir>

BookmarkDict Bookmarks::m_dictBook;
QString Bookmarks::m_directory;

void Bookmarks::loadBookmarks()
{
    if (m_directory.isEmpty())
        return;
    const QDir dir(m_directory);
    const QStringList files = dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& fileName : files) {
        QString name;
        if (!isBookmarkFile(fileName) || bookmarkFileProduct(fileName, &name) == 0)
            continue;
        auto bookmark = std::make_unique<Bookmark>(m_directory + u'/' + fileName);
        if (bookmark->m_valid) {
            // Built before the move below, which leaves the pointer null. The product comes from
            // the loaded record, the name from bookmarkFileProduct().
            const QString key = Bookmark::key(bookmark->m_appId, name);
            m_dictBook.insert(key, std::move(bookmark));
            continue;
        }
        VDialogModality::getInstance()->messageBox(
            nullptr, QMessageBox::Critical, QCoreApplication::translate("Bookmarks", "Bookmarks"),
            QCoreApplication::translate("Bookmarks", "Error by reading bookmark file '%1/%2'.")
                .arg(m_directory, fileName),
            Qt::PlainText, QMessageBox::Ok);
    }
}
