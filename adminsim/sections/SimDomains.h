#pragma once

#include <QList>
#include <QPair>
#include <QString>

class SimEngine;

// The mail domains and their directory-service mappings: "Domain" and
// "Ldap", with the sample population's rows, the web-mail logos, and the
// fake directories behind the mapping's connection test.
void installDomains(SimEngine &engine);

// A directory the stand-in pretends to bind to when the console tests a
// domain's mapping ("LdapTestVpbExtensions("). Nothing talks to a real
// directory: the answers are made from this record.
struct SimFakeDirectory
{
    QString host;        // compared ignoring case
    int plainPort = 389; // 0: no plain LDAP
    int securePort = 636; // 0: no LDAPS
    QString kind;        // "ads" (Active Directory), "apple" (Apple Open Directory),
                         // "nt" (an NT domain: the host is its name) or "ed" (eDirectory)
    QString base;        // the directory's own search base
    // Bind names (compared ignoring case) with their passwords: test
    // values, which no select returns.
    QList<QPair<QString, QString>> users;
    bool extensions = true; // the mail server's schema extensions are installed
};

// Adds a fake directory (one for each host name); the fixture's tests and
// the sample data use it. False with a text when a row cannot be stored.
bool addFakeDirectory(SimEngine &engine, const SimFakeDirectory &directory, QString *error = nullptr);
// One bind name of a fake directory with what the directory offers.
struct SimDirectoryBind
{
    QString user;
    QString password;
    int plainPort = 0;
    int securePort = 0;
    QString kind;
    QString base;
    bool extensions = false;
};
// The bind names of the fake directory on `host` (letter case ignored).
QList<SimDirectoryBind> simDirectoryBinds(SimEngine &engine, const QString &host);

// "ldaps://host:port" with the scheme and the port optional.
struct SimDirectoryAddress
{
    QString host;
    int port = 0; // 0: the scheme's default
    bool secure = false;
    bool valid = false;
};
SimDirectoryAddress simParseDirectoryAddress(const QString &text);
// A distinguished name: attribute=value parts separated by commas.
bool simIsDistinguishedName(const QString &text);

// The bind password of a fake directory's bind name (empty: none). The
// passwords live in memory only, never in the database.
QString bindSecret(SimEngine &engine, const QString &host, const QString &user);

// Forgets every fake directory.
bool clearFakeDirectories(SimEngine &engine, QString *error = nullptr);
