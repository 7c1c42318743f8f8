/*
 * Turns numeric mode values of a mailing list into translated display texts. Each function keeps
 * its own static array, built on the first call, and uses the number as an index into it, so the
 * order of the entries is the mapping.
 */
#include "MailingList.h"

#include "VpbTextTable.h"

#include <QCoreApplication>

const QString &MailingList::textMode(unsigned int mode)
{
    static const std::array<QString, 4> texts = {
        QCoreApplication::translate("QObject", "Allowed"),
        QCoreApplication::translate("QObject", "Moderator must approve"),
        QCoreApplication::translate("QObject", "Denied"),
        QCoreApplication::translate("QObject", "Only Moderators"),
    };
    return VpbTextTable::at(texts, mode);
}

const QString &MailingList::textModeModeratorPost(unsigned int mode)
{
    // Has three entries where textMode() has four: 2 means the member rules here but Denied there,
    // so the two tables can't be shared.
    static const std::array<QString, 3> texts = {
        QCoreApplication::translate("QObject", "Allowed"),
        QCoreApplication::translate("QObject", "Moderator must approve"),
        QCoreApplication::translate("QObject", "Use rules for members/non-members"),
    };
    return VpbTextTable::at(texts, mode);
}

const QString &MailingList::textReplyTo(unsigned int mode)
{
    static const std::array<QString, 4> texts = {
        QCoreApplication::translate("QObject", "Sender"),
        QCoreApplication::translate("QObject", "This list"),
        QCoreApplication::translate("QObject", "Other address"),
        QCoreApplication::translate("QObject", "Sender + this list"),
    };
    return VpbTextTable::at(texts, mode);
}
