#pragma once

#include <QString>

// What becomes of a removed user's message folder: kept by the Users
// window in the order of removal until Apply or Reset.
struct UserFolderAction
{
    enum Action { Undecided = -1, Leave = 0, Move = 1, Delete = 2 };

    QString address; // Name@Domain of the removed user
    QString name;
    QString fullName;
    qint64 size = 0; // QuotaStorage of the user's statistics row as its question shows it, 0 without one
    int action = Undecided;
    QString targetUser; // Move: the address that receives the folder
    QString folderName; // Move: the address with every "@" as "_"
};
