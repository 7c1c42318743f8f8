/*
 * Works on comma-separated group lists as plain text. added() appends without looking for a
 * duplicate, so callers ask contains() first.
 */
#include "GroupMembership.h"

#include "AccountRowTexts.h"
#include "DBRow.h"
#include "User.h"

#include <QStringList>

bool GroupMembership::contains(const QString &list, const QString &group)
{
    // The substring test is just a quick way out: "Ops" is found inside "DevOps,IT" too, so the
    // comparison of whole entries below decides.
    if (group.isEmpty() || !list.contains(group))
        return false;
    return AccountRowTexts::sections(list).contains(group, Qt::CaseSensitive);
}

QString GroupMembership::added(const QString &list, const QString &group)
{
    return list.isEmpty() ? group : list + u',' + group;
}

QString GroupMembership::removed(const QString &list, const QString &group)
{
    QStringList kept = AccountRowTexts::sections(list);
    // Takes out duplicates as well: "A,B,A" without "A" gives "B".
    kept.removeAll(group);
    return kept.join(u',');
}

bool GroupMembership::isMember(const DBRow *user, const QString &groups, const QString &group, const QString &domain,
                               int groupSource)
{
    if (user->text(QStringLiteral("Domain")).compare(domain, Qt::CaseInsensitive) != 0)
        return false;
    if (User::getRowSource(user->text(QStringLiteral("$RowSource")).toInt()) != User::getRowSource(groupSource))
        return false;
    return contains(groups, group);
}
