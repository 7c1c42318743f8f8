#pragma once

#include "Bookmark.h"

#include <QString>

#include <memory>

// The operations on bookmarks that the properties and import dialogs use.
// The bookmark view implements them over Bookmarks::m_dictBook and the
// bookmark files, keeping its rows in step; the dialogs reach the view that
// is shown through current(). Keys are Bookmark::key(), letter case ignored.
// GUI thread only.
class BookViewOperations
{
public:
    virtual ~BookViewOperations();

    // Registers a new bookmark and writes its file. An existing bookmark of
    // the same key is replaced only after the replace question was answered
    // Replace. False, with the bookmark discarded and nothing changed, when
    // the question was declined or the file could not be written (the view
    // shows that box). True: the view owns the bookmark and selects it.
    virtual bool insertBookmark(std::unique_ptr<Bookmark> bookmark) = 0;
    // Rewrites the bookmark of the key in place with the new values; false,
    // with nothing changed, when the key is unknown or the save failed.
    virtual bool changeBookmark(const QString& key, int appId, const QString& host, const QString& user,
                                const QString& password, bool savePassword) = 0;
    // Removes the bookmark of the key and its file; asks first unless silent.
    virtual void removeBookmark(const QString& key, bool silent) = 0;
    // Remembers the key as the row to select when the selection is restored.
    virtual void storeItem(const QString& key) = 0;

    // The view that is shown (null while there is none).
    static BookViewOperations* current();
    static void setCurrent(BookViewOperations* view);

private:
    static BookViewOperations* s_current;
};
