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
    QString kind;        // "ads" (Active Directory) or "apple" (Apple Open Directory)
    QString base;        // the directory's own search base
    // Bind names (compared ignoring case) with their passwords: test
    // values, which no select returns.
    QList<QPair<QString, QString>> users;
    bool extensions = true; // the mail server's schema extensions are installed
};

// Adds a fake directory (one for each host name); the fixture's tests and
// the sample data use it. False with a text when a row cannot be stored.
bool addFakeDirectory(SimEngine &engine, const SimFakeDirectory &directory, QString *error = nullptr);
// Forgets every fake directory.
bool clearFakeDirectories(SimEngine &engine, QString *error = nullptr);
