#pragma once

#include <QString>

// Texts of the server table "MailingList".
class MailingList
{
public:
    MailingList() = delete;

    // Posting mode of a mailing list.
    static const QString &textMode(unsigned int mode);
    // Posting mode of the list's moderators.
    static const QString &textModeModeratorPost(unsigned int mode);
    // Reply-to mode of a mailing list.
    static const QString &textReplyTo(unsigned int mode);
};
