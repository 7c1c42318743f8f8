/*
 * Moves one service's settings between the tables in memory and the dialog. The constructor gives
 * the list a private copy of the ports table, toDialog fills the controls, and the slots work with
 * m_group and m_maxConnections so that a switched-off control can get its value back. preAccept
 * refuses a checked address restriction without a group, and fromDialog writes the row, the news
 * settings and the ports back.
 */
#include "ServiceDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "GFormDialog.h"
#include "GIPGroupItem.h"
#include "GWndIPGroup.h"
#include "VComboHelpers.h"
#include "VpbUtCombo.h"

#include <algorithm>

ServiceDlg::ServiceDlg(QWidget *parent, DBRow *row, DBTable *groups, DBTable *ports, DBTable *news)
    : VpbDialogUtils<VDialog<TServiceDlg>, 1>(parent, static_cast<DBTable *>(nullptr), row, "ServiceDlg"),
      m_groups(groups), m_ports(ports), m_news(news)
{
    enableTabWidgetFocus(true);
    // The order counts: the index, 0 or 1, is what fromDialog stores as AutoStart.
    m_cboStartup->addItem(tr("Manual"));
    m_cboStartup->addItem(tr("Automatic"));
    m_cboStartup->setMinimumWidth(std::max(m_cboStartup->minimumWidth(), gComboWidth(m_cboStartup)));
    if (m_ports)
        m_workPorts = std::make_unique<DBTable>(*m_ports);
    m_serviceList->init(row->text("Name"), row->text("DefaultPort"), m_workPorts.get());
}

ServiceDlg::~ServiceDlg() = default;

void ServiceDlg::fillGroups()
{
    const QPixmap *icon = GIPGroupItem::pixmapIPGroup(true);
    vpbUtFillCombo(m_cboAddressGroup, icon ? *icon : QPixmap(), m_groups, QStringLiteral("Name"), false);
}

bool ServiceDlg::toDialog()
{
    m_lblName->setText(QCoreApplication::translate("ServiceName", m_row->text("FullName").toUtf8().constData()));
    m_cboStartup->setCurrentIndex(m_row->text("AutoStart").trimmed().toInt() == 1 ? 1 : 0);

    m_group = m_row->text("Acl");
    m_chkOnlyAddressGroup->setChecked(!m_group.isEmpty());
    if (m_groups) {
        fillGroups();
        if (!m_group.isEmpty())
            vpbUtSetTextCombo(m_cboAddressGroup, m_group);
    }

    if (m_news && !m_news->rows().empty())
        m_chkAnonymousAccess->setChecked(m_news->rows().front()->text("AnonymousAccess").trimmed().toInt() != 0);
    else
        m_fraAnonymousAccess->hide();

    const int limit = m_row->text("MaxConnections").trimmed().toInt();
    // A stored 250 checks the box and becomes the remembered limit; 0, a negative number or
    // unreadable text unchecks it and leaves the initial 100 ready for switching on.
    if (limit > 0)
        m_maxConnections = limit;
    m_chkMaxConnections->setChecked(limit > 0);

    // Called directly because setChecked emits nothing when the state stays the same.
    slotMaxConnectionsChecked();
    slotOnlyAddressGroup();
    return true;
}

void ServiceDlg::slotMaxConnectionsChecked()
{
    // The box's value follows its text, so that enabling the dialog's
    // controls later shows the same number.
    if (m_chkMaxConnections->isChecked()) {
        vpbUtEnableSpinBox(true, m_spnMaxConnections, &m_maxConnections, true, 1);
        m_spnMaxConnections->setValue(m_maxConnections);
        return;
    }
    // While the dialog fills, the box shows no limit of the administrator's.
    int shown = m_maxConnections;
    vpbUtEnableSpinBox(false, m_spnMaxConnections, &shown, true, 1);
    m_spnMaxConnections->setValue(0);
    // During filling, the limit read from the row has to survive the box being cleared; at other
    // times whatever the helper left in shown becomes the remembered limit.
    if (!m_updating)
        m_maxConnections = shown;
}

void ServiceDlg::slotOnlyAddressGroup()
{
    const bool on = m_chkOnlyAddressGroup->isChecked();
    m_btnEdit->setEnabled(on);
    vpbUtEnableCombo(on, m_cboAddressGroup, &m_group, m_updating);
}

void ServiceDlg::slotEdit()
{
    GFormDialog<GWndIPGroup> editor(this, QString());
    editor.exec();
    if (!editor.m_applied || !m_groups || !m_groups->synSelect())
        return;
    fillGroups();
}

bool ServiceDlg::preAccept()
{
    // An empty group would lift the limit the box asks for.
    if (m_chkOnlyAddressGroup->isChecked() && m_cboAddressGroup->currentText().isEmpty()) {
        warningMessage(tr("Select an IP address group, or allow access from all addresses."));
        // A field on a hidden tab cannot take the focus, so its tab is brought up first.
        TServiceDlg::m_tabs->setCurrentWidget(m_tabAccess);
        m_cboAddressGroup->setFocus();
        return false;
    }
    return true;
}

void ServiceDlg::fromDialog()
{
    m_row->set("AutoStart", qint64(m_cboStartup->currentIndex()));
    m_row->set("Acl", m_chkOnlyAddressGroup->isChecked() ? m_cboAddressGroup->currentText() : QString());
    if (m_news && !m_news->rows().empty())
        m_news->rows().front()->set("AnonymousAccess", qint64(m_chkAnonymousAccess->isChecked() ? 1 : 0));
    // A checked box stores at least 1, because toDialog reads 0 as no limit.
    m_row->set("MaxConnections",
               qint64(m_chkMaxConnections->isChecked() ? std::max(1, m_spnMaxConnections->textValue()) : 0));
    // Assigns into the window's existing table object, so pointers to that table stay valid.
    if (m_ports && m_workPorts)
        *m_ports = *m_workPorts;
}
