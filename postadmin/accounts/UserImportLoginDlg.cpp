/*
 * Turns the status texts of directory operations into translated messages, and typed domain and
 * host names into the forms a directory connection takes. The three functions are static, share no
 * state and can be called in any order. Success texts take the same path as failures, so a
 * returned message doesn't by itself mean that something went wrong.
 */
#include "UserImportLoginDlg.h"

#include "UtDialogs.h"

QString UserImportLoginDlg::transErrorMessage(const QString &error, bool ads)
{
    // The comparisons are exact, including case and the final period. A text that differs in one
    // character falls through to the number test and the escaped fallback.
    if (error == QLatin1String("Can't connect to LDAP server"))
        return tr("<nobr>Can't connect to LDAP server</nobr>");
    if (error == QLatin1String("Cannot bind to LDAP server (invalid credentials)."))
        //: %1 = 'Active Directory domain name, ' or empty string
        return tr("<nobr>Cannot bind to LDAP server (invalid credentials).<br>Check the "
                  "%1username and password.</nobr>")
            .arg(ads ? tr("Active Directory domain name, ") : QString());
    if (error == QLatin1String("Cannot bind to LDAP server (DSA unwilling to perform)."))
        return tr("<nobr>Cannot bind to LDAP server (DSA unwilling to perform).<br>Check the "
                  "password.</nobr>");
    if (error == QLatin1String("Cannot contact the LDAP server."))
        return tr("<nobr>Cannot contact the LDAP server. Check the hostname.</nobr>");
    if (error == QLatin1String("Cannot bind to LDAP server (operations error occurred)."))
        return tr("<nobr>Cannot bind to LDAP server (operations error occurred).<br>Check the "
                  "username and password.</nobr>");
    if (error == QLatin1String("Cannot bind to LDAP server (local error occurred).")
        || error == QLatin1String("Local error"))
        return tr("Cannot bind to LDAP server (local error occurred).");
    if (error == QLatin1String("Invalid DN syntax"))
        return tr("<nobr>Cannot bind to LDAP server (invalid DN syntax).</nobr>");
    if (error == QLatin1String("The schema extensions have been found on LDAP server."))
        return tr("Connection has been successfully tested.");
    if (error == QLatin1String("The schema extensions haven't been found on LDAP server."))
        return tr("<nobr>The schema extensions haven't been found on LDAP server:<br>the "
                  "connection won't be functional.</nobr>");
    if (error == QLatin1String("Connection to LDAP server has been successful."))
        return tr("<nobr>Connection has been successfully tested.</nobr>");
    if (error == QLatin1String("Domain is not mapped to any LDAP server."))
        return tr("<nobr>Domain is not mapped to any LDAP server.</nobr>");
    bool number = false;
    const long long code = error.toLongLong(&number, 10);
    // Text that passes here is a plain number, so it goes into the rich text unescaped. "49" gives
    // "LDAP server error 49", while "0" and " 49" (toLongLong() skips the space) are returned as
    // escaped text.
    if (number && code != 0 && error.trimmed() == error)
        return tr("<nobr>The user import failed - LDAP server error %1</nobr>").arg(error);
    // Server text: shown as rich text by every caller.
    return UtDialogs::escape(error);
}

QString UserImportLoginDlg::getBaseDnAds(const QString &domain)
{
    QString dn = domain.trimmed();
    // Outer dots go before the replacement, as each would leave an empty "dc=" part. ".a.b."
    // becomes "a.b", then "a,dc=b", and finally "dc=a,dc=b".
    while (dn.startsWith(u'.'))
        dn.remove(0, 1);
    while (dn.endsWith(u'.'))
        dn.chop(1);
    dn.replace(u'.', QLatin1String(",dc="));
    // Empty input stays empty instead of becoming a bare "dc=", and a name already in "dc=a,dc=b"
    // form isn't prefixed twice.
    if (dn.isEmpty() || dn.startsWith(QLatin1String("dc=")))
        return dn;
    return QLatin1String("dc=") + dn;
}

QString UserImportLoginDlg::getServer(const QString &host, bool secure)
{
    if (!secure)
        return host;
    if (host.startsWith(QLatin1String("ldap://"), Qt::CaseInsensitive))
        return QLatin1String("ldaps://") + host.mid(7);
    if (host.startsWith(QLatin1String("ldaps://"), Qt::CaseInsensitive))
        return host;
    return QLatin1String("ldaps://") + host;
}
