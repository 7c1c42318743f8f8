/*
 * Asks the server through one blocking select whether a newer version exists, and hands the answer
 * out by three routes: the return value, the optional out-parameters and a static description. The
 * description is shared by all callers and is written only when a version is found.
 */
#include "AdvancedUpdateWnd.h"

#include "DBConn.h"
#include "DBRow.h"
#include "DBTable.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"

#include <QCoreApplication>
#include <QWidget>

QString AdvancedUpdateWnd::s_description;

QString AdvancedUpdateWnd::description()
{
    return s_description;
}

bool AdvancedUpdateWnd::isNewVersionAvailable(const QWidget *parent, QString *downloadUrl,
                                              QString *infoUrl)
{
    DBConn *conn = utDB();
    if (!conn)
        return false;
    // The table is local, so everything needed from its row must be copied out before the return.
    DBTable table(conn, QStringLiteral("UpdateInfo()"), nullptr, false, true);
    if (!table.synSelect()) {
        // A request refused without a text (the connection is ending) has
        // nothing to tell.
        const QString error = table.errorText();
        if (!error.trimmed().isEmpty() && conn->isConnected())
            UtDialogs::warning(const_cast<QWidget *>(parent),
                               kont()->loadString(QLatin1String(utKontCaption)), UtDialogs::escape(error));
        return false;
    }
    if (table.rows().empty())
        return false;
    const DBRow *row = table.rows().front().get();
    // Anything but "1" after trimming, an empty text included, counts as no newer version and
    // leaves the out-parameters untouched.
    if (row->text("Result").trimmed() != QLatin1String("1"))
        return false;
    s_description = row->text("Description");
    if (downloadUrl)
        *downloadUrl = row->text("DownloadUrl");
    if (infoUrl)
        *infoUrl = row->text("InfoUrl");
    return true;
}
