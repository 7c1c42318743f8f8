#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class SimEngine;

// The sample lines of the server's logs. Each log holds its own kind of
// events among the sample server's accounts, hosts and rules: "mail" the
// deliveries and relays, "security" the logins, "error" and "warning"
// failed and doubtful deliveries, lookups, queue and disk states, "spam"
// the spam filter's verdicts, "config" the administrators' changes and
// "debug" the traces of the services. The lines spread over the days
// before a given moment, busier in office hours, in ascending order, the
// last one shortly before that moment. The same sources and moment give
// the same lines.
class SimSampleLogs
{
public:
    SimSampleLogs() = delete;

    // A mailbox of the sample population.
    struct Account
    {
        QString address;         // name@domain
        QStringList aliases;     // further addresses of the mailbox
        QString workstation;     // the office address its mail clients use
        bool enabled = true;
        bool administrator = false;
        qint64 quota = 0;        // bytes, 0 for none
        QString forward;         // forwarding address, if any
    };
    // A group's address and the mailboxes it reaches.
    struct GroupAddress
    {
        QString address;
        QStringList members;
    };
    struct SpamRule
    {
        QString description;
        QString header;
        int type = 0;            // the rule's condition
        QString content;
        int action = 0;          // 0 reject, 1 allow, 2 score
        int score = 0;           // tenths of a point
        bool negative = false;
    };
    struct Blacklist
    {
        QString zone;
        int action = 0;          // 0 block, else score
        int score = 0;
        bool negative = false;
    };
    struct Pop3Account
    {
        QString server;
        QString user;
        QString mailbox;         // an address, or a header the mail is sorted by
    };
    // A scheduled task: every `minutes` (type 0) or daily at `minutes`
    // after midnight (type 1); `actions` 1 send the queue, 2 download POP3,
    // 4 ETRN.
    struct Task
    {
        QString name;
        int type = 0;
        int minutes = 0;
        int actions = 0;
    };
    struct EtrnServer
    {
        QString server;
        QString domains;
    };

    // What the lines speak of: the shared sample population and the sample
    // rows of the engine's tables (what the server is set up with before
    // anyone changed it), and the debug categories switched on.
    struct Sources
    {
        QList<Account> accounts;
        QList<GroupAddress> groups;
        QStringList domains;
        QString hostName;
        QString relayHost;
        int relayPort = 25;
        QString relayUser;
        QStringList officeHosts;
        QStringList adminHosts;
        QString imapAcl;         // the group the IMAP service admits
        QList<SpamRule> spamRules;
        QList<Blacklist> blacklists;
        int threshold = 50;      // tenths of a point
        int spamAction = 2;      // 0 return, 1 discard, 2 mark
        QString subjectPrefix;   // empty when the subject stays
        bool bounceDenied = false;
        int callerIdScore = 0;
        int spfScore = 0;
        int greetingDelay = 0;   // seconds, 0 when off
        qint64 maxMessageSize = 0;
        int maxConnections = 0;
        int retryMinutes = 30;
        int notifyHours = 4;
        QList<Pop3Account> pop3Accounts;
        QList<EtrnServer> etrnServers;
        QStringList directoryServers;
        QList<Task> tasks;
        QStringList debugCategories;
        QStringList singleRowTables;
        QStringList listTables;
    };
    static Sources sources(SimEngine &engine);

    // How many days before the moment a log's lines reach at most.
    static int days(const QString &log);
    // `count` lines of the log, each "[dd/MMM/yyyy hh:mm:ss] " (UTC) and
    // the text, all before `now` (seconds since the epoch). A log of
    // another name gets mail lines.
    static QList<QByteArray> lines(const Sources &sources, const QString &log, int count, qint64 now);
};
