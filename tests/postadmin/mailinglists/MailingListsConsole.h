#pragma once

// The mailing lists section opened in the console on the in-process
// stand-in server with its sample data, the dialog seam answered by the
// test, and what the server saw.

#include "DBRow.h"
#include "DBTable.h"
#include "DomainListConsole.h"
#include "FindUserDlg.h"
#include "ListLookup.h"
#include "MailAddressDlg.h"
#include "MailWindow.h"
#include "MailingListDlg.h"
#include "MailingListItem.h"
#include "MailingListWiz.h"
#include "MailingListWnd.h"
#include "VListView.h"
#include "WaitUntil.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QPair>
#include <QStringList>

#include <functional>

class MailingListsConsole : public DomainListConsole<MailingListsConsole, MailingListWnd, 26>
{
public:
    MailingListsConsole()
        : DomainListConsole({"MailingList", "MailingListMember", "FolderAcl", "Nntp"},
                         QStringLiteral("\\b(MailingList|GetReportLanguages|Nntp|MList\\w+|FolderGetAcl|FolderSetAcl)\\b"))
    {
    }

    // How the modal dialogs are answered (each may drive and accept its dialog).
    std::function<void(MailingListDlg *)> dialog;
    std::function<void(MailingListWiz *)> wizard;
    // How the user and group picker is answered.
    std::function<void(FindUserDlg *)> picker;
    // The address dialog's answers in order (address, full name); none left rejects.
    QList<QPair<QString, QString>> addresses;
    int dialogs = 0;
    int wizards = 0;

    // Opens the section on the domain of the sample lists.
    MailingListWnd *open(bool readOnly = false)
    {
        MailingListWnd *wnd = DomainListConsole::open(readOnly);
        return wnd && choose(wnd, QStringLiteral("example.com")) ? wnd : nullptr;
    }
    // Its per-list tables are made too.
    static bool ready(MailingListWnd *wnd) { return wnd->tablesReady(); }
    static QStringList names(const MailingListWnd *wnd)
    {
        QStringList out;
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            out << wnd->m_list->topLevelItem(i)->text(0);
        out.sort();
        return out;
    }
    static MailingListItem *item(const MailingListWnd *wnd, const QString &name)
    {
        return dynamic_cast<MailingListItem *>(ListLookup::item(wnd->m_list, name));
    }
    static void select(MailingListWnd *wnd, const QString &name)
    {
        if (QTreeWidgetItem *it = item(wnd, name))
            ListLookup::selectOnly(wnd->m_list, it);
        else
            wnd->m_list->clearSelection();
    }
    // Opens the list's dialog through Edit.
    static void edit(MailingListWnd *wnd, const QString &name)
    {
        select(wnd, name);
        wnd->m_btnEdit->click();
    }
    // The dialog has its tables and its controls are on.
    static bool loaded(MailingListDlg *d)
    {
        return waitUntil([d] { return d->m_btnOK->isEnabled(); });
    }
    // Every cell of a list, rows joined by "|", sorted.
    static QStringList cells(const QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList row;
            for (int c = 0; c < list->columnCount(); ++c)
                row << list->topLevelItem(i)->text(c);
            out << row.join(u'|');
        }
        out.sort();
        return out;
    }
    static void selectEntry(QTreeWidget *list, const QString &first)
    {
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == first)
                list->topLevelItem(i)->setSelected(true);
    }

    // The list's entries of a kind on the server, "email|full name", sorted.
    QStringList membersOnServer(const QString &list, const QString &kind) const
    {
        QStringList out;
        const SimResult r = sim->rows(QStringLiteral("MailingListMember"));
        for (const QVariantList &row : r.rows)
            if (row.at(0).toString() == list && row.at(2).toString() == kind)
                out << row.at(3).toString() + u'|' + row.at(4).toString();
        out.sort();
        return out;
    }
    // The archive access list of a list on the server, "user|rights", sorted.
    QStringList readersOnServer(const QString &list, const QString &domain = QStringLiteral("example.com")) const
    {
        QStringList out;
        const QString folder = QStringLiteral("#lists/%1/%2/archive").arg(domain, list);
        const SimResult r = sim->rows(QStringLiteral("FolderAcl"));
        for (const QVariantList &row : r.rows)
            if (row.at(0).toString() == folder)
                out << row.at(1).toString() + u'|' + row.at(2).toString();
        out.sort();
        return out;
    }
    // A column of one list's row on the server.
    QString listColumn(const QString &list, const QString &column) const
    {
        const SimResult r = sim->rows(QStringLiteral("MailingList"));
        int name = -1, at = -1;
        for (int c = 0; c < r.columns.size(); ++c) {
            if (r.columns.at(c).name == QLatin1String("Name"))
                name = c;
            if (r.columns.at(c).name == column)
                at = c;
        }
        for (const QVariantList &row : r.rows)
            if (row.at(name).toString() == list)
                return row.at(at).toString();
        return QStringLiteral("<none>");
    }

protected:
    void forgetAnswers() override
    {
        dialog = nullptr;
        wizard = nullptr;
        addresses.clear();
        picker = nullptr;
        dialogs = wizards = 0;
    }

    void answerModal(QDialog *d) override
    {
        if (auto *dlg = dynamic_cast<MailingListDlg *>(d)) {
            ++dialogs;
            if (dialog)
                dialog(dlg);
        } else if (auto *wiz = dynamic_cast<MailingListWiz *>(d)) {
            ++wizards;
            if (wizard)
                wizard(wiz);
        } else if (auto *find = dynamic_cast<FindUserDlg *>(d)) {
            if (picker)
                picker(find);
        } else if (auto *address = dynamic_cast<MailAddressDlg *>(d)) {
            if (addresses.isEmpty())
                return;
            const auto [email, fullName] = addresses.takeFirst();
            address->m_edAddress->setText(email);
            address->m_edName->setText(fullName);
            address->accept();
        }
    }
};
