#include "ClusteringOptionsWnd.h"

#include "DBCOL.h"
#include "DBRow.h"
#include "DBTable.h"
#include "VComboHelpers.h"
#include "tinydb_defs.h"

namespace {

const DBCOL clusteringOptionsCols[] = {{TinyDBInt, "BackendModeEnabled", 0}, {TinyDBString, "BackendName", 0},
                                       {0, nullptr, 0}};

} // namespace

ClusteringOptionsWnd::ClusteringOptionsWnd(QWidget *parent)
    : VpbSettingsPage<TClusteringOptionsWnd>(parent, "ClusteringOptionsWnd")
{
    m_tblCluster = addTable("Cluster", clusteringOptionsCols);
}

bool ClusteringOptionsWnd::toForm()
{
    const DBRow *row = firstRow(m_tblCluster);
    if (!row)
        return false;
    m_chkEnabled->setChecked(row->text("BackendModeEnabled").trimmed().toInt() != 0);
    // The node list may have come in first: its IDs are offered again now
    // that the stored one is known.
    if (m_nodes)
        slotFillComboBackendServer(m_nodes);
    slotEnableChanged();
    return true;
}

void ClusteringOptionsWnd::fromForm()
{
    DBRow *row = firstRow(m_tblCluster);
    if (!row)
        return;
    row->set("BackendModeEnabled", qint64(m_chkEnabled->isChecked() ? 1 : 0));
    row->set("BackendName", m_cboBackendName->currentText());
}

void ClusteringOptionsWnd::slotEnableChanged()
{
    m_cboBackendName->setEnabled(m_chkEnabled->isChecked());
    slotChange();
}

void ClusteringOptionsWnd::slotFillComboBackendServer(DBTable *nodes)
{
    m_nodes = nodes;
    const DBRow *row = firstRow(m_tblCluster);
    const QString stored = row ? row->text("BackendName") : QString();
    m_cboBackendName->clear();
    m_cboBackendName->addItem(QString());
    if (nodes) {
        for (const auto &node : nodes->rows())
            m_cboBackendName->addItem(node->text("Name"));
    }
    gWidenCombo(m_cboBackendName);
    // The first node with the stored ID after the empty item; the empty
    // item without a match or a stored row.
    if (row)
        gComboSetText(m_cboBackendName, stored, true);
    else
        m_cboBackendName->setCurrentIndex(0);
}
