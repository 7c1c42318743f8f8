#pragma once

#include "TUserStatisticDlg.h"
#include "UserStatsIndex.h"
#include "VCols.h"
#include "VDialog.h"

#include <QStringList>

#include <memory>

class DBTable;
class QMenu;
class UserStatisticExporter;
class VListView;

// The usage figures of chosen users of one domain, from the domain's
// statistics table (read only, not owned): one row per address that has a
// statistics row, in the order of the addresses. Export writes the same
// figures, one cell each, through a hidden list whose shown columns and
// order follow the shown list.
class UserStatisticDlg : public VDialog<TUserStatisticDlg>
{
    Q_OBJECT

public:
    UserStatisticDlg(QWidget *parent, const QStringList &addresses, const QString &domain, DBTable *stats);
    ~UserStatisticDlg() override;

    void setControlsEnabled(bool on) override;

    VListView *exportList() const { return m_listExport; }
    UserStatisticExporter *exporter() const { return m_exporter.get(); }
    VCols &statsCols() { return m_colsStats; }
    QMenu *exportMenu() const { return m_menuExport; }

    // Writes the export list's layout from the statistics list's stored
    // layout: the user column one position, each group's pair two.
    void copyKolsToExport();
    void updateExportList();

public slots:
    void slotExportXML();
    void slotExportCSV();
    void slotUpdateListStats();
    void slotUpdateListExport();
    void slotIndexStatsChanged();

protected:
    bool toDialog() override;

private:
    void fill(VListView *list, VCols *cols, bool forExport);

    VCols m_colsStats;
    VCols m_colsExport;
    QStringList m_addresses;
    QString m_domain;
    DBTable *m_stats = nullptr;
    UserStatsIndex m_index;
    VListView *m_listExport = nullptr;
    std::unique_ptr<UserStatisticExporter> m_exporter;
    QMenu *m_menuExport = nullptr;
};
