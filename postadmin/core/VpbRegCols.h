#pragma once

#include "ColsRegData.h"

// The one register of the remembered column layouts of the product's lists.
// Users' layouts are stored under exactly these keys and versions, so a key
// never changes and a version changes only with the list's columns.
class VpbRegCols
{
public:
    VpbRegCols() = delete;

    static const ColsRegData Aliases;
    static const ColsRegData AttachFilter;
    static const ColsRegData BackupSchedule;
    static const ColsRegData Clustering;
    static const ColsRegData ActiveConnectionsGeneral;
    static const ColsRegData ActiveConnectionsWeb;
    static const ColsRegData DeliveryTask;
    static const ColsRegData Domain;
    static const ColsRegData EtrnServers;
    static const ColsRegData FaxDevices;
    static const ColsRegData FaxNumberEmail;
    static const ColsRegData FaxServerCalls;
    static const ColsRegData FindUser;
    static const ColsRegData Groups;
    static const ColsRegData GroupsUser;
    static const ColsRegData MailingLists;
    static const ColsRegData MailQueue;
    static const ColsRegData Pop3Accounts;
    static const ColsRegData Pop3Rules;
    static const ColsRegData Scheduler;
    static const ColsRegData ServicePorts;
    static const ColsRegData Services;
    static const ColsRegData ServiceRestart;
    static const ColsRegData SmtpServerBlacklists;
    static const ColsRegData SpamFilterRating;
    static const ColsRegData SslCertificates;
    static const ColsRegData Templates;
    static const ColsRegData UsersLdap;
    static const ColsRegData GroupsLdap;
    static const ColsRegData UsersStats;
    static const ColsRegData UsersStatsExp;
    static const ColsRegData Users;
    static const ColsRegData UsersGroup;
    static const ColsRegData Xsan;
    static const ColsRegData XsanStatus;
    static const ColsRegData AdvancedSecurityPolicy;
};
