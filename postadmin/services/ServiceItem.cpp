/*
 * Shows one service in the services list, column by column. showCol picks the content by column
 * name: the display name and start-up type come from the row, the running state and the icon from
 * the RunningInfo object. The restart result comes from two members of the item and stays blank
 * until m_showRestartResult is set.
 */
#include "ServiceItem.h"

#include "DBRow.h"
#include "MailImages.h"
#include "RunningInfo.h"
#include "VCol.h"

#include <QCoreApplication>
#include <QIcon>


namespace {

// The services' own pictures.
QPixmap servicePicture(const QString &name)
{
    return MailImages::pixmap(name);
}

QString tr(const char *text)
{
    return QCoreApplication::translate("ServiceItem", text);
}

} // namespace

ServiceItem::ServiceItem(QTreeWidget *list, QTreeWidgetItem *after, DBRow *row, VCols *cols,
                         wndservice::RunningInfo *info)
    : VListViewItem(list, after, row, cols), m_info(info)
{
}

bool ServiceItem::isRunning() const
{
    // Without a RunningInfo the service counts as stopped.
    return m_info && m_info->isRunning();
}

QPixmap ServiceItem::pixmap() const
{
    // QPixmap needs the application object, which a static at file scope could precede; these load
    // on first use and are then shared by the items.
    static const QPixmap running = servicePicture(QStringLiteral("servicerun_list.png"));
    static const QPixmap stopped = servicePicture(QStringLiteral("servicestop_list.png"));
    return isRunning() ? running : stopped;
}

QString ServiceItem::showName() const
{
    // Display names come from the server in English; the catalogue
    // translates the known ones.
    return QCoreApplication::translate("ServiceName", rowText(QStringLiteral("FullName")).toUtf8().constData());
}

QString ServiceItem::showStatus() const
{
    return isRunning() ? tr("Running") : tr("Stopped");
}

QString ServiceItem::showStartup() const
{
    // Only 1 means Automatic; an empty text or 2 gives Manual, the same rule as in
    // ServiceDlg::toDialog.
    return rowText(QStringLiteral("AutoStart")).trimmed().toInt() == 1 ? tr("Automatic") : tr("Manual");
}

QString ServiceItem::showRestartResult() const
{
    if (!m_showRestartResult)
        return QString();
    return m_restartSucceeded ? tr("Success") : tr("Failure");
}

bool ServiceItem::showCol(const VCol &col)
{
    const auto is = [&col](const char *name) {
        return col.m_name.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("FullName")) {
        // The icon belongs to the name column, so a changed running state shows there only once
        // this column is set again.
        setIcon(col.m_section, QIcon(pixmap()));
        setText(col.m_section, showName());
        return true;
    }
    if (is("Running")) {
        setText(col.m_section, showStatus());
        return true;
    }
    if (is("AutoStart")) {
        setText(col.m_section, showStartup());
        return true;
    }
    if (is("Restart")) {
        setText(col.m_section, showRestartResult());
        return true;
    }
    // Tells the caller that the column was not handled here.
    return false;
}
