#pragma once

#include "BookmarkDict.h"

#include <QString>

// The launcher's one table of loaded bookmarks and the folder they are
// loaded from. GUI thread only.
class Bookmarks
{
public:
    // Keys: Bookmark::key(), letter case ignored.
    static BookmarkDict m_dictBook;
    // The bookmark folder as an absolute path without a trailing slash.
    static QString m_directory;

    // Adds every bookmark file of m_directory to m_dictBook; a file that
    // cannot be read is reported in a box and skipped. Callers that reload
    // clear the table first.
    static void loadBookmarks();
};
