/*
 * Holds the ordered list of area installers and runs them against an engine. The built-in list is
 * rebuilt on each request, and areas registered by tests are appended from a mutex-guarded list.
 * While an installer runs, the engine's declaring area carries that area's name, so what it
 * declares can be attributed to it.
 */
#include "SimSections.h"

#include "SimAdvanced.h"
#include "SimAliases.h"
#include "SimAntivirus.h"
#include "SimAttachmentFilter.h"
#include "SimCertificates.h"
#include "SimCharts.h"
#include "SimDefinitions.h"
#include "SimDirectory.h"
#include "SimDomains.h"
#include "SimEngine.h"
#include "SimEtrn.h"
#include "SimFax.h"
#include "SimFolders.h"
#include "SimGroups.h"
#include "SimInternetConnection.h"
#include "SimLogs.h"
#include "SimScheduling.h"
#include "SimPop3.h"
#include "SimRemoteAdmin.h"
#include "SimServices.h"
#include "SimSmtp.h"
#include "SimSpamFilter.h"
#include "SimStatistics.h"
#include "SimStatus.h"
#include "SimTemplates.h"
#include "SimUsers.h"

#include <QMutex>

namespace {

// One line per area, in the order they are installed.
QList<SimSections::Area> fixedAreas()
{
    return {
        {QStringLiteral("Domains"), installDomains},
        {QStringLiteral("Users"), installUsers},
        {QStringLiteral("Groups"), installGroups},
        {QStringLiteral("Definitions"), installDefinitions},
        {QStringLiteral("Logs"), installLogs},
        {QStringLiteral("AttachmentFilter"), installAttachmentFilter},
        {QStringLiteral("Folders"), installFolders},
        {QStringLiteral("Services"), installServices},
        {QStringLiteral("Aliases"), installAliases},
        {QStringLiteral("Templates"), installTemplates},
        {QStringLiteral("Directory"), installDirectory},
        {QStringLiteral("Smtp"), installSmtp},
        {QStringLiteral("SpamFilter"), installSpamFilter},
        {QStringLiteral("Antivirus"), installAntivirus},
        {QStringLiteral("InternetConnection"), installInternetConnection},
        {QStringLiteral("Scheduling"), installScheduling},
        {QStringLiteral("Fax"), installFax},
        {QStringLiteral("Pop3"), installPop3},
        {QStringLiteral("Etrn"), installEtrn},
        {QStringLiteral("Certificates"), installCertificates},
        {QStringLiteral("Statistics"), installStatistics},
        {QStringLiteral("Charts"), installCharts},
        {QStringLiteral("Status"), installStatus},
        {QStringLiteral("RemoteAdmin"), installRemoteAdmin},
        {QStringLiteral("Advanced"), installAdvanced},
    };
}

// Guards testAreas, which is shared by the whole process; every access below takes this lock
// first.
QMutex testAreasMutex;
QList<SimSections::Area> testAreas;

} // namespace

QList<SimSections::Area> SimSections::areas()
{
    // The result is a copy and the lock ends with this function, so installers later run without
    // the mutex held and may themselves call addTestArea without a deadlock.
    QList<Area> list = fixedAreas();
    QMutexLocker lock(&testAreasMutex);
    list += testAreas;
    return list;
}

void SimSections::addTestArea(const Area &area)
{
    QMutexLocker lock(&testAreasMutex);
    // The search covers registered test areas and not the fixed list: a second "X" takes the first
    // one's place and position, while a test area named "Users" is installed in addition to the
    // built-in one.
    for (Area &known : testAreas) {
        if (known.name == area.name) {
            known = area;
            return;
        }
    }
    testAreas.append(area);
}

void SimSections::clearTestAreas()
{
    QMutexLocker lock(&testAreasMutex);
    testAreas.clear();
}

void installSections(SimEngine &engine)
{
    // Kept so that the caller's declaring area is back in force after the loop.
    const QString before = engine.declaringArea();
    for (const SimSections::Area &area : SimSections::areas()) {
        engine.setDeclaringArea(area.name);
        // An empty std::function throws when called, so an area without an installer is passed
        // over.
        if (area.install)
            area.install(engine);
    }
    engine.setDeclaringArea(before);
}
