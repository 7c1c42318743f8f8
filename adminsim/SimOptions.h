#pragma once

#include <QString>

// The settings of one adminsim run, from its command line.
struct SimOptions
{
    QString address = QStringLiteral("127.0.0.1");
    quint16 port = 44337;
    QString dataDir;
    QString adminPassword;
    QString readOnlyPassword;
    bool readOnlyUser = false;
    bool sampleData = false;
};
