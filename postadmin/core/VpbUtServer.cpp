/*
 * Both checks use data already at hand: a linear scan of the caller's capability rows, and the
 * stored version string compared through utCompareVersions().
 */
#include "VpbUtServer.h"

#include "DBTable.h"
#include "UtKontainer.h"
#include "UtUtils.h"

bool vpbUtIsInGetCapabilities(const DBTable &capabilities, const QString &capability)
{
    for (const auto &row : capabilities.rows()) {
        if (row->text("Capability") == capability)
            return true;
    }
    return false;
}

bool vpbUtIsServerVersionSameOrHigher(const QString &version)
{
    const QString stored = kont()->loadString(QStringLiteral("serverversion"));
    return utCompareVersions(stored, version) >= 0;
}
