#pragma once

#include <QString>
#include <QStringList>

class SimEngine;

// adminsim's own tables and server functions, present without sample data:
// the table "Info" describing adminsim, and the functions "LogList()",
// "GetAlerts()" and "UpdateInfo()".
class SimBuiltins
{
public:
    static void install(SimEngine &engine);

    // The host's description from its os-release file, or the kernel name.
    static QString osDescription();
    // adminsim's logs in the order LogList() answers them.
    static QStringList logNames();
};
