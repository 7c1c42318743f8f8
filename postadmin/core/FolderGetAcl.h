#pragma once

#include <QString>

// Access-control values of public folders (IMAP ACL rights). Server literals, never translated.
class FolderGetAcl
{
public:
    FolderGetAcl() = delete;

    // Grant lookup and read.
    static const QString valAddRightsRead;
    // Revoke lookup and read.
    static const QString valRemRightsRead;
    // The full set of rights: made administrator of the public folders.
    static const QString valAddRightsAdmin;
    // Rights when that administration is taken away: the empty text.
    static const QString valRemRightsAdmin;
    // Stands for every user in an access-control list.
    static const QString valAnyoneUser;
    // Right letter: lookup.
    static const QString valRightsList;
    // Right letter: read.
    static const QString valRightsRead;
    // The server-wide public folder.
    static const QString publicFolder;
    // A domain's public folder; %1 is the domain.
    static const QString publicFolderDomain;
};
