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
    int current = 0;
    if (nodes) {
        for (const auto &node : nodes->rows()) {
            const QString name = node->text("Name");
            m_cboBackendName->addItem(name);
            if (current == 0 && row && name == stored)
                current = m_cboBackendName->count() - 1;
        }
    }
    m_cboBackendName->setMinimumWidth(std::max(m_cboBackendName->minimumWidth(), gComboWidth(m_cboBackendName)));
    m_cboBackendName->setCurrentIndex(current);
}
