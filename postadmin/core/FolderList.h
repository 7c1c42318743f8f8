#pragma once

#include <QString>

// Folder patterns. Server literals, never translated.
class FolderList
{
public:
    FolderList() = delete;

    // All folders below a domain's public folder; %1 is the domain.
    static const QString publicFoldersWCard;
    // All global public folders (a server without folders per domain).
    static const QString globalPublicFoldersWCard;
};
