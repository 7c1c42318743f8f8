#include "FolderList.h"

const QString FolderList::publicFoldersWCard = QStringLiteral("#public@%1/*");
