#pragma once

// The services section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test, and
// what the server saw.

#include "DBRow.h"
#include "DBTable.h"
#include "ServiceDlg.h"
#include "ServiceItem.h"
#include "ServicePortDlg.h"
#include "ServiceRestartDlg.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "ServiceWnd.h"
#include "UtDialogs.h"
#include "VListView.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QTest>

#include <functional>

class ServicesConsole : public SectionConsole
{
public:
    static inline const QStringList serviceTables{
        "service-smtp", "service-smtps", "service-pop3", "service-pop3s", "service-imap", "service-imaps",
        "service-nntp", "service-nntps", "service-ldap", "service-ldaps", "service-http", "service-https"};

    ServicesConsole()
        : SectionConsole(serviceTables + QStringList{"ServicePorts", "Nntp", "IpAccessList"},
                         QStringLiteral("service|nntp|IpAccessList|GetInterfaceAddresses"))
    {
    }

    // How the modal dialogs are answered (each may drive its dialog and
    // press its buttons); a dialog without a handler is cancelled.
    std::function<void(ServiceDlg *)> serviceDialog;
    std::function<void(ServicePortDlg *)> portDialog;
    std::function<void(ServiceRestartDlg *)> restartDialog;
    std::function<void(QDialog *)> otherDialog;
    int serviceDialogs = 0;
    int portDialogs = 0;
    int restartDialogs = 0;

    // ---- The console ----

    ServiceWnd *open(bool readOnly = false)
    {
        auto *wnd = qobject_cast<ServiceWnd *>(openSection(1, readOnly));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        sim->clearStatements();
        return wnd;
    }

    // ---- What the server saw ----

    using SectionConsole::stored;
    // The table's rows on the server, "v1|v2|...", sorted.
    QStringList stored(const QString &table) const
    {
        const SimResult r = sim->rows(table);
        QStringList out;
        for (const QVariantList &row : r.rows) {
            QStringList cells;
            for (int c = 0; c < row.size(); ++c)
                cells << cellText(r.columns.value(c).type, row.at(c));
            out << cells.join(QLatin1Char('|'));
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    // A cell as the console shows it: addresses dotted.
    static QString cellText(int type, const QVariant &v)
    {
        if (type != 4)
            return v.toString();
        const quint32 a = v.toUInt();
        return QStringLiteral("%1.%2.%3.%4").arg(a >> 24).arg((a >> 16) & 255).arg((a >> 8) & 255).arg(a & 255);
    }
    // One column of a service's row on the server.
    QString storedValue(const QString &table, const QString &column) const
    {
        const SimResult r = sim->rows(table);
        for (int c = 0; c < r.columns.size(); ++c)
            if (r.columns.at(c).name == column && !r.rows.isEmpty())
                return cellText(r.columns.at(c).type, r.rows.first().at(c));
        return QStringLiteral("<none>");
    }
    // "address:port" of one service's entries on the server, sorted.
    QStringList storedPorts(const QString &service) const
    {
        QStringList out;
        for (const QString &row : stored(QStringLiteral("ServicePorts"))) {
            const QStringList cells = row.split(QLatin1Char('|'));
            if (cells.value(0) == service)
                out << cells.value(1) + QLatin1Char(':') + cells.value(2);
        }
        return out;
    }

    // ---- The window ----

    static ServiceItem *item(ServiceWnd *wnd, int i)
    {
        return dynamic_cast<ServiceItem *>(wnd->m_list->topLevelItem(i));
    }
    // The item of the service with this display name.
    static ServiceItem *item(ServiceWnd *wnd, const QString &name)
    {
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            if (wnd->m_list->topLevelItem(i)->text(0) == name)
                return item(wnd, i);
        return nullptr;
    }
    static void select(ServiceWnd *wnd, ServiceItem *it)
    {
        wnd->m_list->clearSelection();
        if (it) {
            it->setSelected(true);
            wnd->m_list->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
        }
    }
    // Every row: "name|status|startup|group".
    static QStringList listed(const QTreeWidget *list, int columns = 4)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList cells;
            for (int c = 0; c < columns; ++c)
                cells << list->topLevelItem(i)->text(c);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    // ---- The dialogs ----

    // "address|port" of the listen list.
    static QStringList entries(const ServiceDlg *dlg)
    {
        return listed(dlg->m_serviceList->m_list, 2);
    }
    static void selectEntry(ServiceDlg *dlg, int i)
    {
        VListView *list = dlg->m_serviceList->m_list;
        list->clearSelection();
        if (i >= 0) {
            list->topLevelItem(i)->setSelected(true);
            list->setCurrentItem(list->topLevelItem(i), 0, QItemSelectionModel::NoUpdate);
        }
    }
    // A port dialog answer: the address item's text ("" keeps it), the port.
    static std::function<void(ServicePortDlg *)> entry(const QString &address, const QString &port)
    {
        return [address, port](ServicePortDlg *d) {
            if (!address.isEmpty())
                d->m_cboAddresses->setCurrentIndex(d->m_cboAddresses->findText(address));
            d->m_edPort->setText(port);
            d->m_btnOK->click();
        };
    }
    // Adds a listen entry in the open service dialog.
    void addEntry(ServiceDlg *dlg, const QString &address, const QString &port)
    {
        portDialog = entry(address, port);
        dlg->m_serviceList->m_btnAdd->click();
    }
    void editEntry(ServiceDlg *dlg, int i, const QString &address, const QString &port)
    {
        selectEntry(dlg, i);
        portDialog = entry(address, port);
        dlg->m_serviceList->m_btnEdit->click();
    }
    static void removeEntry(ServiceDlg *dlg, int i)
    {
        selectEntry(dlg, i);
        dlg->m_serviceList->m_btnRemove->click();
    }

    // Opens the service dialog of the item, lets `fill` drive it and
    // presses OK (when `ok`).
    bool edit(ServiceWnd *wnd, ServiceItem *it, const std::function<void(ServiceDlg *)> &fill, bool ok = true)
    {
        select(wnd, it);
        const int before = serviceDialogs;
        serviceDialog = [fill, ok](ServiceDlg *d) {
            if (fill)
                fill(d);
            if (ok)
                d->m_btnOK->click();
        };
        wnd->slotEdit();
        serviceDialog = nullptr;
        return serviceDialogs == before + 1;
    }

protected:
    void forgetAnswers() override
    {
        serviceDialog = nullptr;
        portDialog = nullptr;
        restartDialog = nullptr;
        otherDialog = nullptr;
        serviceDialogs = portDialogs = restartDialogs = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = qobject_cast<ServiceDlg *>(dialog)) {
            ++serviceDialogs;
            if (serviceDialog)
                serviceDialog(d);
        } else if (auto *d = qobject_cast<ServicePortDlg *>(dialog)) {
            ++portDialogs;
            if (portDialog)
                portDialog(d);
        } else if (auto *d = qobject_cast<ServiceRestartDlg *>(dialog)) {
            ++restartDialogs;
            if (restartDialog)
                restartDialog(d);
        } else if (otherDialog) {
            otherDialog(dialog);
        }
    }
};
