#pragma once

#include "SimEngine.h"

#include <QString>
#include <QStringList>

// adminsim's own tables and server functions, present without sample data:
// the table "Info" describing adminsim and the functions "GetAlerts()",
// "UpdateInfo()", "GetCapabilities()", "ShowClusterStatus()" and
// "GetReportLanguages()". The logs are an area of their own (SimLogs).
class SimBuiltins
{
public:
    static void install(SimEngine &engine);

    // The definitions install() adds, for tests that take them out and put
    // them back.
    static SimProcedure clusterStatusProcedure(SimEngine &engine);

    // What sample data puts into the server facts of the engine.
    static QStringList sampleCapabilities();
    static QList<SimEngine::ClusterMember> sampleClusterMembers();

    // The host's description from its os-release file, or the kernel name.
    static QString osDescription();
    // adminsim's logs in the order LogList() answers them.
    static QStringList logNames();
    // "StoragePercent": the occupied share of the total in whole per cent,
    // rounded as the console rounds the storage chart's shares (a fraction
    // above one half up, one half and below down); 0 for a total that is
    // not positive or a negative occupied count.
    static qint64 storagePercent(qint64 occupied, qint64 total);
};
