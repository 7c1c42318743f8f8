#pragma once

#include <QString>

class DBRow;

// The group names of a user's "Groups" column: a comma list compared
// exactly (case-sensitive). Empty entries are skipped, never the end.
class GroupMembership
{
public:
    GroupMembership() = delete;

    // Whether one non-empty entry of `list` equals `group`.
    static bool contains(const QString &list, const QString &group);
    // `group` appended ("," first when the list is not empty).
    static QString added(const QString &list, const QString &group);
    // The non-empty entries other than `group`, in order, joined by ",".
    static QString removed(const QString &list, const QString &group);
    // Whether the user row belongs to the group row: the same domain
    // (letter case ignored), the same row source (internal or directory)
    // and `groups` (its Groups text) naming the group.
    static bool isMember(const DBRow *user, const QString &groups, const QString &group, const QString &domain,
                         int groupSource);
};
