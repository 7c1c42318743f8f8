#pragma once

#include <QList>
#include <QString>

class SimEngine;

// The server's folder store as far as the console sees it: the access
// lists of the public folders ("FolderGetAcl", "FolderSetAcl"). The lists
// live in a table the console cannot read ("FolderAcl": Folder, User, Acl,
// Flag; users in lower case).
class SimFolders
{
public:
    SimFolders() = delete;

    struct Entry
    {
        QString user;
        QString acl;
    };

    // The entries of a folder, in user order.
    static QList<Entry> acl(SimEngine &engine, const QString &folder);
    // Sets a user's rights on a folder; empty rights remove the entry.
    static bool setAcl(SimEngine &engine, const QString &folder, const QString &user,
                       const QString &rights, const QString &flag);
};

void installFolders(SimEngine &engine);
