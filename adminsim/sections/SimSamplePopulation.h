#pragma once

#include <QList>
#include <QString>

// The one sample population every area of adminsim builds its sample rows
// from: domains, their directory mapping, users and groups. Fixed values
// only (no clock, no randomness), so that every run shows the same server.
// Sample passwords are "sample-" followed by the user's name.
class SimSamplePopulation
{
public:
    SimSamplePopulation() = delete;

    struct Domain
    {
        QString name;
        int type = 1;                 // 0 primary, 1 further domain, 2 alias name
        QString alias;                // alias rows: the domain the name belongs to
        qint64 maxOutgoingMessageSize = 0;
        int maxUserCount = 0;
        int deletedMsgExpiration = 0;
        QString description;
    };

    struct Mapping
    {
        QString domain;
        QString serverName;
        int serverPort = 389;
        QString bindDn;
        QString bindPassword;         // the plain sample value
        QString userBaseDn;
        QString groupBaseDn;
        QString mapFile;
        int secureConnection = 0;
    };

    struct User
    {
        QString name;
        QString domain;
        QString fullName;
        bool enabled = true;
        int rights = 0;
        QString groups;               // comma-separated group names
        QString mailAddress;          // comma-separated local parts besides the login's own
        int forwardMode = 0;
        QString forwardAddress;
        qint64 qstorage = 0;
        int qmessage = 0;
        QString authorization;
        int rowSource = 0;            // 1: from the directory service
        QString passwordForm = QStringLiteral("NUL.SHA:");
    };

    struct Group
    {
        QString name;
        QString domain;
        QString fullName;
        QString description;
        QString mailAddress;
        int rowSource = 0;
        int rowActive = 0;
    };

    // A user's mail store: its folders and logins. `user` is the address
    // as the server spells it (not always as the User row does).
    struct MailFolder
    {
        QString path;
        qint64 size = 0;
        int items = 0;
        int kept = 0;                 // deleted items kept for recovery
    };
    struct Login
    {
        QString protocol;             // POP3, POP3S, IMAP, ... NNTPS
        qint64 time = 0;              // Unix seconds
        int count = 0;
    };
    struct MailStore
    {
        QString user;
        QList<MailFolder> folders;
        QList<Login> logins;
    };

    static const QList<Domain> &domains();
    static const QList<Mapping> &mappings();
    static const QList<User> &users();
    static const QList<Group> &groups();
    static const QList<MailStore> &mailStores();

    static QString primaryDomain();
    // "sample-" followed by the name.
    static QString samplePassword(const QString &name);
};
