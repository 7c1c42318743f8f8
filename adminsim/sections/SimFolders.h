#pragma once

#include <QList>
#include <QPair>
#include <QStringList>
#include <QString>

class SimEngine;

// The server's folder store as far as the console sees it: the access
// lists of the public folders ("FolderGetAcl", "FolderSetAcl"), and the
// users' mail stores: their folders with size, item count and the deleted
// items kept for recovery, and their logins per protocol. All of it lives
// in tables the console cannot read: "FolderAcl" (Folder, User, Acl, Flag;
// users in lower case), "MailStoreFolder" (User, Path, Size, Items, Kept)
// and "MailStoreLogin" (User, Protocol, Time, Count); a mail store's user
// is the address as the server spells it. The public folders themselves
// are "PublicFolder" (Name in modified UTF-7, Type: 0 mail folder, other
// kinds above; Listable: 0 hidden from folder lists).
class SimFolders
{
public:
    SimFolders() = delete;

    struct Entry
    {
        QString user;
        QString acl;
    };

    // One user's usage and logins: storage in bytes, item count, and the
    // last login time (Unix seconds, 0 never) and count per protocol in
    // the order of `protocols()`.
    struct Usage
    {
        QString user;
        qint64 storage = 0;
        qint64 items = 0;
        QList<QPair<qint64, qint64>> logins;
    };
    // The protocols a login is recorded for.
    static const QStringList &protocols();

    // The usage of every user with a mail store whose address ends in
    // "@" + domain, or of the one user of this address (letter case
    // ignored for both), in address order.
    static QList<Usage> usage(SimEngine &engine, const QString &domainOrAddress);

    // Moves the kept deleted items of the user back into the user's
    // "Deleted Items" folder.
    enum class Restore { Restored, NothingKept, NoDeletedItems };
    static Restore restoreDeleted(SimEngine &engine, const QString &address);

    // One public folder as the folder list reports it.
    struct PublicFolder
    {
        QString name;
        int type = 0;
        int listable = 1;
    };
    // The public folders whose whole name matches `pattern`, where "*"
    // stands for any run of characters (also "/") and everything else for
    // itself; in name order.
    static QList<PublicFolder> publicFolders(SimEngine &engine, const QString &pattern);

    // Drops every folder of the user's mail store.
    static void deleteStore(SimEngine &engine, const QString &address);
    // Makes the mail store of a new user: an empty inbox. False when the
    // store could not be written.
    static bool createStore(SimEngine &engine, const QString &address);
    // Puts the folders of the user's mail store under `folder` in the mail
    // store of `target` (a user of the User table). Refused: an unknown
    // target, the user himself, a folder the target has, a name that is
    // empty or holds "/".
    enum class Move { Moved, UnknownTarget, SameUser, FolderExists, BadName };
    static Move moveStore(SimEngine &engine, const QString &target, const QString &address,
                          const QString &folder);

    // The entries of a folder, in user order.
    static QList<Entry> acl(SimEngine &engine, const QString &folder);
    // Sets a user's rights on a folder; empty rights remove the entry.
    static bool setAcl(SimEngine &engine, const QString &folder, const QString &user,
                       const QString &rights, const QString &flag);
};

void installFolders(SimEngine &engine);
