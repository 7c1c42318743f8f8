#pragma once

// The groups section opened in the console on the in-process stand-in
// server with its sample data; the group dialog, the wizard and the
// pickers they open answered by the test, and what the server saw.

#include "DBRow.h"
#include "DBTable.h"
#include "DomainListConsole.h"
#include "GroupDlg.h"
#include "GroupWiz.h"
#include "GroupWnd.h"
#include "ListLookup.h"
#include "MailAddressDlg.h"
#include "SelectGroupDlg.h"
#include "TUserDirServiceDlg.h"
#include "UserActivateDlgTemp.h"
#include "UserExportDlg.h"
#include "UserLdapDlg.h"
#include "VCheckListItem.h"
#include "VListView.h"
#include "WaitUntil.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>

#include <functional>

class GroupsConsole : public DomainListConsole<GroupsConsole, GroupWnd, 24>
{
public:
    using ActivationPicker = UserActivateDlgTemp<TUserDirServiceDlg>;

    GroupsConsole()
        : DomainListConsole({"Group", "User"}, QStringLiteral("\\b(Group|User|Ldap|AddressBookAdd)\\b"))
    {
    }

    // How the modal dialogs are answered; a dialog left open is cancelled.
    std::function<void(GroupDlg *)> groupDialog;
    std::function<void(GroupWiz *)> groupWizard;
    std::function<void(ActivationPicker *)> activationPicker;
    std::function<void(UserExportDlg *)> publisher;
    // The users the next user pickers choose (one list per picker), and
    // what each picker offered.
    QList<QStringList> pick;
    QList<QStringList> offered;
    // The local parts the next address dialogs enter (one per dialog).
    QStringList addresses;
    // The answer to "local or directory account" (activation when set).
    bool activate = false;
    int choices = 0;
    int publishers = 0;

    static QStringList names(const QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(0);
        return out;
    }
    static bool select(GroupWnd *wnd, const QString &name)
    {
        QTreeWidgetItem *it = ListLookup::item(wnd->m_list, name);
        if (!it)
            return false;
        ListLookup::selectOnly(wnd->m_list, it);
        return true;
    }
    // Edit of one group, the dialog driven by `drive` (which presses OK).
    void edit(GroupWnd *wnd, const QString &name, std::function<void(GroupDlg *)> drive)
    {
        groupDialog = std::move(drive);
        if (select(wnd, name))
            wnd->edit();
    }

    // A user row of the window's cache.
    static DBRow *user(GroupWnd *wnd, const QString &domain, const QString &name)
    {
        const GroupWnd::UGTables *rec = wnd->record(domain);
        return rec ? rec->users->findRow(QStringLiteral("Name"), name) : nullptr;
    }

    // The value of a column of the server's row with this name (and domain).
    QString cell(const QString &table, const QString &name, const QString &column,
                 const QString &domain = QStringLiteral("example.com")) const
    {
        const SimResult r = sim->rows(table);
        int nameAt = -1, domainAt = -1, at = -1;
        for (int i = 0; i < r.columns.size(); ++i) {
            if (r.columns.at(i).name == QLatin1String("Name"))
                nameAt = i;
            if (r.columns.at(i).name == QLatin1String("Domain"))
                domainAt = i;
            if (r.columns.at(i).name == column)
                at = i;
        }
        for (const QVariantList &row : r.rows)
            if (row.value(nameAt).toString() == name
                && row.value(domainAt).toString().compare(domain, Qt::CaseInsensitive) == 0)
            {
                if (at < 0)
                    return QStringLiteral("<no column>");
                const QVariant v = row.value(at);
                return v.typeId() == QMetaType::QStringList ? v.toStringList().join(u',') : v.toString();
            }
        return QStringLiteral("<none>");
    }

protected:
    void forgetAnswers() override
    {
        groupDialog = nullptr;
        groupWizard = nullptr;
        activationPicker = nullptr;
        publisher = nullptr;
        pick.clear();
        offered.clear();
        addresses.clear();
        activate = false;
        choices = publishers = 0;
    }

    void answerModal(QDialog *d) override
    {
        if (auto *dlg = dynamic_cast<GroupDlg *>(d)) {
            if (groupDialog)
                groupDialog(dlg);
        } else if (auto *wiz = dynamic_cast<GroupWiz *>(d)) {
            if (groupWizard)
                groupWizard(wiz);
        } else if (auto *picker = dynamic_cast<SelectGroupDlg *>(d)) {
            offered << names(picker->m_lvGroups);
            const QStringList chosen = pick.isEmpty() ? QStringList() : pick.takeFirst();
            picker->m_lvGroups->clearSelection();
            for (const QString &name : chosen)
                if (QTreeWidgetItem *it = ListLookup::item(picker->m_lvGroups, name)) {
                    picker->m_lvGroups->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
                    it->setSelected(true);
                }
            if (!chosen.isEmpty())
                picker->m_btnOK->click();
        } else if (auto *address = dynamic_cast<MailAddressDlg *>(d)) {
            if (addresses.isEmpty())
                return;
            address->m_edAddress->setText(addresses.takeFirst());
            address->m_btnOk->click();
        } else if (auto *a = dynamic_cast<ActivationPicker *>(d)) {
            if (activationPicker && waitUntil([a] { return a->m_lvUsers->isEnabled(); }))
                activationPicker(a);
        } else if (auto *p = dynamic_cast<UserExportDlg *>(d)) {
            ++publishers;
            if (publisher)
                publisher(p);
        } else if (auto *choice = d->findChild<QRadioButton *>(QStringLiteral("m_rbActivate"))) {
            ++choices;
            if (activate)
                choice->setChecked(true);
            else
                d->findChild<QRadioButton *>(QStringLiteral("m_rbCreate"))->setChecked(true);
            d->accept();
        }
    }
};
