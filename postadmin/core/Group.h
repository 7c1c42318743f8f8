#pragma once

#include <QString>

// Special entries of the rights list of users and groups. Server literals, never translated.
class Group
{
public:
    Group() = delete;

    // Sending faxes.
    static const QString nameAuthorizationFaxSend;
    // Restricted to the own domain.
    static const QString nameAuthorizationOwnDomainOnly;
    // Web administration.
    static const QString nameAuthorizationWebadmin;
};
