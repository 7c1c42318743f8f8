#pragma once

// The directory dialogs on the in-process stand-in server with its sample
// data, run the way the users and groups windows run them: a harness
// window with a domain's "User" table (directory rows) and "Group" table,
// the server's "Info" and "Template" tables, the import (login dialog,
// then the import picker), the activation picker, the publishing dialog
// and the apply paths. Modal dialogs are answered through the seam.

#include "AddressBookList.h"
#include "accounts_server.h"
#include "DBCOL.h"
#include "DBConn.h"
#include "DBRow.h"
#include "DBTable.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "TUserDirServiceDlg.h"
#include "Template.h"
#include "TUserImportDlg.h"
#include "UserActivateDlgTemp.h"
#include "UserExportDlg.h"
#include "UserImportLoginDlg.h"
#include "UtGlobals.h"
#include "WaitUntil.h"
#include "tinydb_defs.h"

#include <QComboBox>
#include <QDialog>
#include <QRadioButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

namespace directorytest {

inline const DBCOL groupCols[] = {{TinyDBString, "Name", 1},      {TinyDBString, "Domain", 1},
                                  {TinyDBString, "Description", 0}, {TinyDBInt, "Rights", 0},
                                  {TinyDBIdList, "MailAddress", 0}, {TinyDBIdList, "Authorization", 0},
                                  {TinyDBInt, "$RowSource", 0},     {0, nullptr, 0}};
inline const DBCOL infoCols[] = {{TinyDBInt, "OsCode", 0}, {0, nullptr, 0}};

using ImportPicker = UserActivateDlgTemp<TUserImportDlg>;
using ActivationPicker = UserActivateDlgTemp<TUserDirServiceDlg>;

// The users or groups window of one domain, reduced to what the directory
// dialogs need.
class Harness : public QWidget
{
public:
    explicit Harness(const QString &domain) : m_domain(domain)
    {
        DBConn *conn = utDB();
        m_where = (QStringLiteral("Domain=\"") + dbEscape(domain) + u'"').toUtf8();
        users = std::make_unique<DBTable>(conn, QStringLiteral("User"), accountUserCols, true, true, m_where.constData(),
                                          nullptr, true);
        groups = std::make_unique<DBTable>(conn, QStringLiteral("Group"), groupCols, true, true, m_where.constData(),
                                           nullptr, true);
        info = std::make_unique<DBTable>(conn, QStringLiteral("Info"), infoCols);
        templates = std::make_unique<DBTable>(conn, QStringLiteral("Template"), Template::columns);
    }

    bool load()
    {
        return users->synSelect() && groups->synSelect() && info->synSelect() && templates->synSelect();
    }

    // The Users window's Import: the login dialog, then the picker on a new
    // row; the picker goes before the login dialog.
    bool slotImport(int room = 0)
    {
        imported.clear();
        UserImportLoginDlg login(this, info.get());
        login.initDialog(true);
        if (login.exec() != QDialog::Accepted)
            return false;
        DBRow *row = users->append();
        bool accepted = false;
        {
            ImportPicker picker(this, users.get(), row, templates.get(), m_domain, login.m_importTable,
                                login.m_authType, room, false);
            picker.initDialog(true);
            accepted = picker.exec() == QDialog::Accepted;
            if (accepted) {
                imported.push_back(row);
                const std::vector<DBRow *> more = picker.rowList();
                imported.insert(imported.end(), more.begin(), more.end());
            }
        }
        if (!accepted)
            users->remove(row);
        return accepted;
    }

    // The lists' activation for a domain mapped to a directory service.
    bool activate(bool forGroups)
    {
        DBTable *table = forGroups ? groups.get() : users.get();
        DBRow *row = table->append();
        std::unique_ptr<UserActivatePicker> picker =
            UserActivatePicker::create(this, table, row, nullptr, m_domain, forGroups);
        if (!picker) {
            table->remove(row);
            return false;
        }
        picker->initDialog(true);
        if (picker->exec() != QDialog::Accepted) {
            picker.reset();
            table->remove(row);
            return false;
        }
        activated = {row};
        const std::vector<DBRow *> more = picker->rowList();
        activated.insert(activated.end(), more.begin(), more.end());
        return true;
    }

    // The Publish command with these rows.
    void slotExport(const QList<DBRow *> &rows, bool forGroups)
    {
        UserExportDlg dlg(this, &rows, m_domain, forGroups);
        dlg.initDialog(true);
        dlg.exec();
    }

    // The windows' apply: the table's changes, then the queued rows
    // published into the default folder.
    bool apply(DBTable *table) { return table->synSave(); }

    QList<bool> publishQueued(const QList<DBRow *> &rows, bool forGroups, bool perDomain)
    {
        const QString folder = forGroups || !perDomain ? AddressBookList::defaultAddressBook
                                                       : AddressBookList::defaultAddressBookDomain.arg(m_domain);
        QList<bool> out;
        for (DBRow *row : rows)
            out << (forGroups ? UserExportDlg::exportGroup(row, folder, nullptr)
                              : UserExportDlg::exportUser(row, folder, nullptr));
        return out;
    }

    DBRow *user(const QString &name) const { return users->findRow(QStringLiteral("Name"), name); }
    DBRow *group(const QString &name) const { return groups->findRow(QStringLiteral("Name"), name); }

    std::unique_ptr<DBTable> users;
    std::unique_ptr<DBTable> groups;
    std::unique_ptr<DBTable> info;
    std::unique_ptr<DBTable> templates;
    std::vector<DBRow *> imported;
    std::vector<DBRow *> activated;

private:
    QString m_domain;
    QByteArray m_where;
};

} // namespace directorytest

class DirectoryConsole : public SectionConsole
{
public:
    DirectoryConsole()
        : SectionConsole({"User", "Group", "Template", "Misc", "LdapTestDirectory", "LdapTestDirectoryEntry",
                          "AddressBookEntry"},
                         QStringLiteral("Import(Nt|Ads|Ed)Users|LdapGetDefaultFilter|AddressBook|\\bUser\\b|\\bGroup\\b"))
    {
    }

    // How the dialogs are answered; a dialog left open counts as cancelled.
    std::function<void(UserImportLoginDlg *)> login;
    std::function<void(directorytest::ImportPicker *)> importPicker;
    std::function<void(directorytest::ActivationPicker *)> activationPicker;
    std::function<void(UserExportDlg *)> publisher;
    int logins = 0;

    // The console connected and built (no section opened), the harness on
    // `domain` loaded.
    std::unique_ptr<directorytest::Harness> open(const QString &domain, bool readOnly = false)
    {
        if (!console->open(readOnly))
            return nullptr;
        auto h = std::make_unique<directorytest::Harness>(domain);
        if (!h->load())
            return nullptr;
        sim->clearStatements();
        return h;
    }

    // Waits until a dialog that loads has enabled its OK.
    static bool loaded(QWidget *ok) { return waitUntil([ok] { return ok->isEnabled(); }); }

    // The login dialog filled for a directory kind, then OK; waits until it
    // closed or its controls came back (an error).
    static void fill(UserImportLoginDlg *d, int kind, const QString &domain, const QString &server,
                     const QString &user, const QString &password, bool secure = true)
    {
        if (!loaded(d->m_btnOK))
            return;
        d->m_cboFrom->setCurrentIndex(kind);
        d->slotFromActivated(kind);
        d->m_cboBaseDn->setEditText(domain);
        d->m_cboServer->setEditText(server);
        d->m_edUser->setText(user);
        d->m_edPass->setText(password);
        d->m_chkSecure->setChecked(secure);
        d->m_btnOK->click();
        waitUntil([d] { return !d->isVisible() || d->m_btnOK->isEnabled(); });
    }

    // The accounts the picker lists, in list order.
    template <class P>
    static QStringList listed(P *picker)
    {
        QStringList out;
        for (int i = 0; i < picker->m_lvUsers->topLevelItemCount(); ++i)
            out << picker->m_lvUsers->topLevelItem(i)->text(0);
        return out;
    }

    template <class P>
    static VCheckListItem *entry(P *picker, const QString &name)
    {
        for (int i = 0; i < picker->m_lvUsers->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = picker->m_lvUsers->topLevelItem(i);
            if (it->text(0) == name)
                return dynamic_cast<VCheckListItem *>(it);
        }
        return nullptr;
    }

    // One column of the row named `name` of a server table's rows;
    // "<none>" without such a row.
    static QString cell(const SimResult &r, const QString &name, const QString &column)
    {
        int nameAt = -1, at = -1;
        for (int i = 0; i < r.columns.size(); ++i) {
            if (r.columns.at(i).name == QLatin1String("Name"))
                nameAt = i;
            if (r.columns.at(i).name.compare(column, Qt::CaseInsensitive) == 0)
                at = i;
        }
        for (const QVariantList &row : r.rows)
            if (row.value(nameAt).toString() == name)
                return row.value(at).toString();
        return QStringLiteral("<none>");
    }

    // The form's search box.
    static QLineEdit *search(directorytest::ImportPicker *p) { return static_cast<TUserImportDlg *>(p)->m_edSearch; }

    // Checks the entries of these names as a click does.
    template <class P>
    static void check(P *picker, const QStringList &names, bool on = true)
    {
        for (const QString &name : names)
            if (VCheckListItem *it = entry(picker, name))
                it->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    }

protected:
    void forgetAnswers() override
    {
        login = nullptr;
        importPicker = nullptr;
        activationPicker = nullptr;
        publisher = nullptr;
        logins = 0;
    }

    void answerModal(QDialog *d) override
    {
        if (auto *dlg = dynamic_cast<UserImportLoginDlg *>(d)) {
            ++logins;
            if (login)
                login(dlg);
        } else if (auto *p = dynamic_cast<directorytest::ImportPicker *>(d)) {
            if (importPicker && waitUntil([p] { return p->m_lvUsers->isEnabled(); }))
                importPicker(p);
        } else if (auto *a = dynamic_cast<directorytest::ActivationPicker *>(d)) {
            if (activationPicker && waitUntil([a] { return a->m_lvUsers->isEnabled(); }))
                activationPicker(a);
        } else if (auto *activate = d->findChild<QRadioButton *>(QStringLiteral("m_rbActivate"))) {
            // A list's add in a mapped domain: activation chosen.
            activate->setChecked(true);
            d->accept();
        } else if (auto *e = dynamic_cast<UserExportDlg *>(d)) {
            if (publisher && loaded(e->m_btnExport))
                publisher(e);
        }
    }
};
