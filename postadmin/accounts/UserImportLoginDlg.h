#pragma once

#include <QCoreApplication>
#include <QString>

// The login dialog of the user import from a directory service. For now it
// carries the helpers that prepare what goes to the server's directory
// functions and what is shown of their answers; the domain dialog's
// directory tests use them as well.
class UserImportLoginDlg
{
    Q_DECLARE_TR_FUNCTIONS(UserImportLoginDlg)

public:
    // The message shown for a status text of the server's directory
    // functions (rich text). A text the table does not know is returned
    // escaped, so that callers can show any result as rich text.
    static QString transErrorMessage(const QString &error, bool ads);
    // The base DN of an Active Directory domain name ("a.b" gives
    // "dc=a,dc=b").
    static QString getBaseDnAds(const QString &domain);
    // With `secure` the host as an "ldaps://" address.
    static QString getServer(const QString &host, bool secure);
};
