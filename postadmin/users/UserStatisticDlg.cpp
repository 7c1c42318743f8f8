/*
 * Lists the login and quota statistics of the given addresses and exports them through a second,
 * hidden list with more columns. Filling the visible list also refreshes the hidden one:
 * copyKolsToExport translates the stored column layout, m_colsExport loads it, and only then are
 * the export rows built. Moving a column repeats these steps without refilling the visible list.
 * The exporter works on the hidden list alone.
 */
#include "UserStatisticDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "UserStatisticExporter.h"
#include "UserStatisticItem.h"
#include "UtKontainer.h"
#include "VListView.h"
#include "VpbRegCols.h"

#include <QAction>
#include <QHeaderView>
#include <QMap>
#include <QMenu>

#include <vector>

namespace {

// These names complete the column names LoginTime and LoginCount. Their order must match the
// titles from exportCols(2) onwards, and the constructor's loop counts on ten of them.
const char *const protocols[] = {"POP3", "POP3S", "IMAP", "IMAPS", "HTTP",
                                 "HTTPS", "LDAP", "LDAPS", "NNTP", "NNTPS"};

QString layoutKey(const QString &layout, const char *entry)
{
    return QStringLiteral("/Columns/") + layout + QLatin1Char('/') + QLatin1String(entry);
}

} // namespace

UserStatisticDlg::UserStatisticDlg(QWidget *parent, const QStringList &addresses, const QString &domain,
                                   DBTable *stats)
    : VDialog<TUserStatisticDlg>(parent, "UserStatisticDlg", true,
                                 Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                     | Qt::WindowCloseButtonHint),
      m_addresses(addresses), m_domain(domain), m_stats(stats)
{
    // The order of the add() calls in both column sets matters: copyKolsToExport pairs them by
    // index. Statistics column 0 is export column 0, and column c above 0 becomes export columns
    // 2c-1 and 2c. The 12 columns here thus match the 23 of the export set.
    m_colsStats.set(VpbRegCols::UsersStats.key, VpbRegCols::UsersStats.version);
    m_colsStats.add(tr("User"), QStringLiteral("User"), VCol::AlwaysShown);
    m_colsStats.add(UserStatisticExporter::exportCols(1), QStringLiteral("QuotaStorage"), VCol::Shown);
    for (unsigned p = 0; p < 10; ++p)
        m_colsStats.add(UserStatisticExporter::exportCols(p + 2),
                        QStringLiteral("LoginTime") + QLatin1String(protocols[p]), VCol::Shown);
    m_lvStats->setCols(&m_colsStats, true, false);
    m_lvStats->setPopupOnlyModifyColumns();

    m_listExport = new VListView(this, "m_listExport");
    m_listExport->hide();
    m_colsExport.set(VpbRegCols::UsersStatsExp.key, VpbRegCols::UsersStatsExp.version);
    m_colsExport.add(tr("User"), QStringLiteral("User"), VCol::AlwaysShown);
    m_colsExport.add(tr("Disk Space"), QStringLiteral("QuotaStorage"), VCol::Shown);
    m_colsExport.add(tr("Item Count"), QStringLiteral("QuotaMessage"), VCol::Shown);
    // Each protocol takes two neighbouring columns, time before count, as the index pairing
    // expects. POP3, statistics column 2, gets export columns 3 and 4.
    for (const char *p : protocols) {
        m_colsExport.add(tr("Last Login"), QStringLiteral("LoginTime") + QLatin1String(p), VCol::Shown);
        m_colsExport.add(tr("Login Count"), QStringLiteral("LoginCount") + QLatin1String(p), VCol::Shown);
    }
    // Exported rows keep the order of the addresses.
    m_listExport->setCols(&m_colsExport, false, false);

    m_exporter = std::make_unique<UserStatisticExporter>(m_listExport, 0);

    m_menuExport = new QMenu(this);
    QAction *xml = m_menuExport->addAction(tr("Export to &XML..."), this, &UserStatisticDlg::slotExportXML);
    xml->setData(1);
    QAction *csv = m_menuExport->addAction(tr("Export to &CSV..."), this, &UserStatisticDlg::slotExportCSV);
    csv->setData(2);
    m_btnExport->setMenu(m_menuExport);

    connect(m_lvStats, &VListView::signalVListUpdateNeeded, this, &UserStatisticDlg::slotUpdateListStats);
    connect(m_listExport, &VListView::signalVListUpdateNeeded, this, &UserStatisticDlg::slotUpdateListExport);
    connect(m_lvStats->header(), &QHeaderView::sectionMoved, this, &UserStatisticDlg::slotIndexStatsChanged);
}

UserStatisticDlg::~UserStatisticDlg() = default;

void UserStatisticDlg::setControlsEnabled(bool on)
{
    m_btnExport->setEnabled(on);
    m_lvStats->setEnabled(on);
}

bool UserStatisticDlg::toDialog()
{
    slotUpdateListStats();
    return true;
}

void UserStatisticDlg::fill(VListView *list, VCols *cols, bool forExport)
{
    VListView::Updater updater(list);
    if (!m_stats)
        return;
    for (const QString &address : m_addresses)
        if (DBRow *row = m_index.find(m_stats, address.section(u'@', -1), address.section(u'@', 0, -2)))
            (new UserStatisticItem(list, row, cols, forExport))->show();
}

void UserStatisticDlg::slotUpdateListStats()
{
    fill(m_lvStats, &m_colsStats, false);
    updateExportList();
}

void UserStatisticDlg::slotUpdateListExport()
{
    fill(m_listExport, &m_colsExport, true);
}

void UserStatisticDlg::slotIndexStatsChanged()
{
    updateExportList();
}

void UserStatisticDlg::updateExportList()
{
    // The order is fixed: the layout must be in the settings before load() reads it, and the
    // columns must be loaded before the rows are built from them.
    copyKolsToExport();
    m_colsExport.load();
    slotUpdateListExport();
}

// Turns the stored layout of the visible list into one for the export list. An entry reads
// "position,shown,..." and its index is the column. Example: "0,1,80;2,1,90;1,0,70" puts column 2
// before column 1, so the export entries become "0,1,-1;3,1,-1;4,1,-1;1,0,-1;2,0,-1".
void UserStatisticDlg::copyKolsToExport()
{
    const QString from = VpbRegCols::UsersStats.key;
    const QString to = VpbRegCols::UsersStatsExp.key;
    // With no stored layout, or one of another version, the export layout stays as it is.
    if (kont()->loadIntReg(layoutKey(from, "ver"), -1) != VpbRegCols::UsersStats.version)
        return;
    const int count = kont()->loadIntReg(layoutKey(from, "count"), 0);
    const QStringList entries = kont()->loadStringReg(layoutKey(from, "cols"), QString()).split(u';');
    // The statistics columns by their list positions, then the export
    // positions in that order: one for the user column, two for a group.
    QMap<int, int> byPosition; // position -> column
    std::vector<QString> shown;
    for (int i = 0; i < count && i < entries.size(); ++i) {
        // Stopping at the first empty entry keeps the indexes in shown equal to the column
        // numbers.
        if (entries.at(i).isEmpty())
            break;
        const QStringList fields = entries.at(i).split(u',');
        byPosition.insert(fields.value(0).toInt(), i);
        shown.push_back(fields.value(1));
    }
    const int columns = int(shown.size());
    // Without this return the size below would be -1, converted to a huge unsigned number.
    if (columns == 0)
        return;
    std::vector<int> exportPosition(size_t(2 * columns - 1), 0);
    int next = 0;
    // QMap iterates by ascending key, so the columns come in display order, from left to right.
    for (const int column : byPosition) {
        if (column == 0) {
            exportPosition[0] = next++;
        } else {
            exportPosition[size_t(2 * column - 1)] = next++;
            exportPosition[size_t(2 * column)] = next++;
        }
    }
    QStringList out;
    for (int e = 0; e < 2 * columns - 1; ++e) {
        // Reverses the pairing: e = 0 gives column 0, 1 and 2 give column 1, 3 and 4 give column
        // 2. Both columns of a group thus share the shown field of their source.
        const int column = (e + 1) / 2;
        out << QStringLiteral("%1,%2,-1").arg(exportPosition[size_t(e)]).arg(shown[size_t(column)]);
    }
    kont()->saveReg(layoutKey(to, "ver"), VpbRegCols::UsersStatsExp.version);
    kont()->saveReg(layoutKey(to, "count"), 2 * columns - 1);
    kont()->saveReg(layoutKey(to, "cols"), out.join(u';'));
}

void UserStatisticDlg::slotExportXML()
{
    m_exporter->exportXML();
}

void UserStatisticDlg::slotExportCSV()
{
    m_exporter->exportCSV();
}
