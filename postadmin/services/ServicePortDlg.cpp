/*
 * Edits one listen entry: toDialog copies the row's address and port into the widgets, preAccept
 * checks the port, and fromDialog writes both back. Combo index 0 stands for all addresses in both
 * directions, so the text shown there is replaced by the stored value and does not reach the row.
 */
#include "ServicePortDlg.h"

#include "DBRow.h"
#include "DBTable.h"
#include "ServicePorts.h"
#include "ServiceWnd.h"
#include "VComboHelpers.h"
#include "VDialogFlags.h"
#include "VpbUtCombo.h"

#include <algorithm>

ServicePortDlg::ServicePortDlg(QWidget *parent, DBTable *ports, DBRow *row, const QString &defaultPort)
    : VDialog<TServicePortDlg>(parent, ports, row, "ServicePortDlg", true, vDialogFlags),
      m_defaultPort(defaultPort)
{
}

bool ServicePortDlg::toDialog()
{
    m_cboAddresses->clear();
    if (const DBTable *addresses = ServiceWnd::tableInterfaceAddresses()) {
        for (const auto &row : addresses->rows())
            m_cboAddresses->addItem(row->text("Address"));
    }
    // Inserted at index 0 after the server's addresses are in, so it heads the list and is there
    // to choose even without an address table.
    m_cboAddresses->insertItem(0, ServicePorts::textAllAddresses());
    m_edPort->setText(m_row->text("Port"));
    const QString address = m_row->text("IPAddress");
    if (address == ServicePorts::valAllAddresses || address.isEmpty())
        m_cboAddresses->setCurrentIndex(0);
    else
        // An address the server no longer has stays, marked, and selected:
        // OK keeps the entry as it was.
        vpbUtSetTextCombo(m_cboAddresses, address);
    m_cboAddresses->setMinimumWidth(std::max(m_cboAddresses->minimumWidth(), gComboWidth(m_cboAddresses)));
    return true;
}

bool ServicePortDlg::preAccept()
{
    return m_edPort->checkValue(this, QString(), tr("Specify the valid port, please."));
}

void ServicePortDlg::fromDialog()
{
    m_row->set("IPAddress",
               m_cboAddresses->currentIndex() == 0 ? ServicePorts::valAllAddresses : m_cboAddresses->currentText());
    m_row->set("Port", m_edPort->text());
}

void ServicePortDlg::slotDefault()
{
    // Changes the edit alone; the row keeps its port until fromDialog runs.
    m_edPort->setText(m_defaultPort);
    m_edPort->setFocus();
}
