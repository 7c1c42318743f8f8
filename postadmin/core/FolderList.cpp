/*
 * Holds the wildcard patterns for folders below the public folders.
 */
#include "FolderList.h"

const QString FolderList::publicFoldersWCard = QStringLiteral("#public@%1/*");
const QString FolderList::globalPublicFoldersWCard = QStringLiteral("#public/*");
