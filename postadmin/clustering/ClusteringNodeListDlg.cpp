/*
 * Moves one node row into the dialog's fields and back again. The main-node mark is remembered
 * when the fields are filled, so that after the row has been written the caller can ask whether
 * the edit changed it.
 */
#include "ClusteringNodeListDlg.h"

#include "DBRow.h"
#include "VDialogFlags.h"
#include "VpbPasswordForm.h"
#include "VpbUtData.h"

ClusteringNodeListDlg::ClusteringNodeListDlg(QWidget *parent, DBTable *table, DBRow *row)
    : VDialog<TClusteringNodeListDlg>(parent, table, row, nullptr, true, vDialogFlags)
{
}

bool ClusteringNodeListDlg::toDialog()
{
    const DBRow *row = this->row();
    if (!row)
        return false;
    m_edID->setText(row->text("Name"));
    m_edHostname->setText(row->text("Hostname"));
    m_edDescription->setText(row->text("Description"));
    // The stored password is never put on screen; the same placeholder is what vpbUtSavePassword
    // finds in the field if the user leaves it alone.
    m_edPassword->setText(QString(VpbPasswordForm::dummyPassword));
    // An empty text converts to 0, so a row without a value counts as not marked.
    m_initialDefault = row->text("Default").trimmed().toInt();
    m_chkDefault->setChecked(m_initialDefault != 0);
    return true;
}

bool ClusteringNodeListDlg::preAccept()
{
    if (m_edID->text().isEmpty()) {
        warningMessage(tr("Node ID cannot be empty."));
        m_edID->setFocus();
        return false;
    }
    return true;
}

void ClusteringNodeListDlg::fromDialog()
{
    DBRow *row = this->row();
    if (!row)
        return;
    row->set("Name", m_edID->text());
    row->set("Hostname", m_edHostname->text());
    vpbUtSavePassword(m_edPassword, row, QStringLiteral("Password"));
    row->set("Description", m_edDescription->text());
    row->set("Default", qint64(m_chkDefault->isChecked() ? 1 : 0));
}

QString ClusteringNodeListDlg::primaryKeyErrorText() const
{
    return tr("Cluster with this name is already defined.");
}

// Meaningful only after fromDialog has written the row: a node shown with 0 and then ticked holds
// 1, and 1 != 0 gives true. Before that the row still matches the remembered value.
bool ClusteringNodeListDlg::defaultChanged() const
{
    const DBRow *row = this->row();
    return row && row->text("Default").trimmed().toInt() != m_initialDefault;
}
