#pragma once

// The users section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test (file
// dialogs with `saveFile`), and what the server saw.

#include "DBRow.h"
#include "DBTable.h"
#include "DomainListConsole.h"
#include "FindUserDlg.h"
#include "MailWindow.h"
#include "SelectGroupDlg.h"
#include "SimFolders.h"
#include "TUserDirServiceDlg.h"
#include "TUserImportDlg.h"
#include "UserActivateDlgTemp.h"
#include "UserDlg.h"
#include "UserExportDlg.h"
#include "UserFolderDlg.h"
#include "UserImportLoginDlg.h"
#include "UserItem.h"
#include "UserRestoreMsgsResultDlg.h"
#include "UserStatisticDlg.h"
#include "UserStatisticItem.h"
#include "UserWiz.h"
#include "UserWnd.h"
#include "UtKontainer.h"
#include "VCheckListItem.h"
#include "VListView.h"
#include "VListViewItem.h"
#include "WaitUntil.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <functional>

class UsersConsole : public DomainListConsole<UsersConsole, UserWnd, 23>
{
public:
    UsersConsole()
        : DomainListConsole({"User", "Group", "Domain", "MailStoreFolder", "MailStoreLogin", "FolderAcl"},
                         QStringLiteral("\\b(Domain|Ldap|get_auth_types|Template|Info|BackendServer|Misc|Smtp|"
                                        "User|Group|ShowUserStats|RestoreMsgs|FolderGetAcl|FolderSetAcl|DeleteUserFld|MoveUserToFld|AddressBookAdd)\\b"))
    {
    }

    // How the modal dialogs are answered (each may drive its dialog).
    std::function<void(UserStatisticDlg *)> statisticDialog;
    std::function<void(UserRestoreMsgsResultDlg *)> restoreDialog;
    std::function<void(UserDlg *)> userDialog;
    std::function<void(UserWiz *)> userWizard;
    std::function<void(SelectGroupDlg *)> groupPicker;
    // The folder question of each removed user, in order; one left out is
    // cancelled.
    QList<std::function<void(UserFolderDlg *)>> folderDialogs;
    std::function<void(FindUserDlg *)> userPicker;
    // Every other modal dialog (directory login and pickers, the choice
    // between a local and a directory account).
    std::function<void(QDialog *)> otherDialog;
    int statisticDialogs = 0;
    int restoreDialogs = 0;
    int userDialogs = 0;
    int userWizards = 0;
    int groupPickers = 0;
    int folderDialogCount = 0;
    // The class of every modal dialog opened, in order.
    QStringList modalClasses;
    int userPickers = 0;
    // The file a save dialog answers ("" cancels).
    QString saveFile;

    // Before each test: SectionConsole::init(), then file dialogs answered;
    // the window opens on example.com.
    void prepare()
    {
        DomainListConsole::prepare();
        kont()->saveReg(QStringLiteral("Other/dfl/seldomain"), QStringLiteral("example.com"));
        saveFile.clear();
        auto previous = seam->answer;
        seam->answer = [this, previous](const UtDialogRequest &r) {
            if (r.kind != UtDialogRequest::SaveFile)
                return previous(r);
            UtDialogAnswer a;
            a.accepted = !saveFile.isEmpty();
            a.text = saveFile;
            return a;
        };
    }

    // The window opened with `domain` chosen, the statements of its fill
    // forgotten; null when it did not open or list the domain.
    UserWnd *openOn(const QString &domain)
    {
        UserWnd *wnd = open();
        if (!wnd || !choose(wnd, domain))
            return nullptr;
        sim->clearStatements();
        return wnd;
    }

    // After a test that changed the login's own settings or the stand-in's
    // Misc table: SectionConsole::cleanup(), then both back as they were.
    bool cleanupAll()
    {
        cleanup();
        kont()->save(QLatin1String(utKontUser), QString());
        return sim->engine().resetTable(QStringLiteral("Misc"));
    }

    // Types into a line edit as the administrator does: focus first (a
    // placeholder goes), then the keys.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(edit, &in);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }
    static void chooseIndex(QComboBox *box, int index)
    {
        box->setCurrentIndex(index);
        emit box->activated(index);
    }

    // The login names shown, in list order.
    static QStringList names(const UserWnd *wnd)
    {
        QStringList out;
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            out << wnd->m_list->topLevelItem(i)->text(0);
        return out;
    }
    static QTreeWidgetItem *item(const UserWnd *wnd, const QString &name)
    {
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            if (wnd->m_list->topLevelItem(i)->text(0) == name)
                return wnd->m_list->topLevelItem(i);
        return nullptr;
    }
    // Selects exactly these users (by login name).
    static void select(UserWnd *wnd, const QStringList &logins)
    {
        wnd->m_list->clearSelection();
        for (const QString &name : logins)
            if (QTreeWidgetItem *it = item(wnd, name))
                it->setSelected(true);
    }
    // A user added in the window (not on the server yet).
    static QTreeWidgetItem *addLocal(UserWnd *wnd, const QString &name)
    {
        DBRow *row = wnd->table()->append();
        row->set("Name", name);
        row->set("Domain", wnd->currentDomain());
        VBaseListItem *it = wnd->createItem(row);
        it->show();
        return it;
    }
    // The popup's entries, "text/id" or "-".
    static QStringList popup(const UserWnd *wnd)
    {
        QStringList out;
        for (QAction *a : wnd->m_list->popup()->actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text() + u'/' + a->data().toString());
        return out;
    }
    static bool popupEnabled(const UserWnd *wnd, int id)
    {
        QAction *a = wnd->m_list->popupAction(id);
        return a && a->isEnabled();
    }

    // Ticks the directory entries of these names in a picker.
    template <class P>
    static void tickEntries(P *picker, const QStringList &names)
    {
        for (int i = 0; i < picker->m_lvUsers->topLevelItemCount(); ++i)
            if (auto *it = dynamic_cast<VCheckListItem *>(picker->m_lvUsers->topLevelItem(i)))
                if (names.contains(it->text(0)))
                    it->setCheckState(0, Qt::Checked);
    }
    // Add in a domain mapped to the directory service answered: a local
    // account (the wizard then runs), or the activation of these entries.
    void answerMappedAdd(bool activate, const QStringList &entries = {})
    {
        otherDialog = [activate, entries](QDialog *d) {
            if (auto *b = d->findChild<QRadioButton *>(activate ? QStringLiteral("m_rbActivate")
                                                                : QStringLiteral("m_rbCreate"))) {
                b->setChecked(true);
                d->accept();
            } else if (auto *p = dynamic_cast<UserActivateDlgTemp<TUserDirServiceDlg> *>(d)) {
                if (!waitUntil([p] { return p->m_lvUsers->isEnabled(); }))
                    return;
                tickEntries(p, entries);
                p->m_btnOK->click();
            }
        };
    }

    // Import answered: the login dialog given the sample directory's
    // server and login (`logins` counts it), then these entries ticked in
    // the picker.
    void answerImport(const QStringList &entries, int *logins = nullptr)
    {
        otherDialog = [entries, logins](QDialog *d) {
            if (auto *login = dynamic_cast<UserImportLoginDlg *>(d)) {
                if (logins)
                    ++*logins;
                if (!waitUntil([login] { return login->m_btnOK->isEnabled(); }))
                    return;
                const int kind = login->adsPosition();
                login->m_cboFrom->setCurrentIndex(kind);
                login->slotFromActivated(kind);
                login->m_cboBaseDn->setEditText(QStringLiteral("corp.example.net"));
                login->m_cboServer->setEditText(QStringLiteral("dc1.corp.example.net"));
                login->m_edUser->setText(QStringLiteral("mailadmin"));
                login->m_edPass->setText(QStringLiteral("sample-bind"));
                login->m_chkSecure->setChecked(true);
                login->m_btnOK->click();
                waitUntil([login] { return !login->isVisible() || login->m_btnOK->isEnabled(); });
            } else if (auto *p = dynamic_cast<UserActivateDlgTemp<TUserImportDlg> *>(d)) {
                if (!waitUntil([p] { return p->m_lvUsers->isEnabled(); }))
                    return;
                tickEntries(p, entries);
                p->m_btnOK->click();
            }
        };
    }

    // The rows of a server-only mail store table for a user: "path|items|kept".
    QStringList folders(const QString &user) const
    {
        QStringList out;
        const SimResult r = sim->rows(QStringLiteral("MailStoreFolder"));
        for (const QVariantList &row : r.rows)
            if (row.at(0).toString().compare(user, Qt::CaseInsensitive) == 0)
                out << row.at(1).toString() + u'|' + row.at(3).toString() + u'|' + row.at(4).toString();
        out.sort();
        return out;
    }

    // The server's User row of a login name (in that domain, when one is
    // given): column -> text (lists joined by commas); empty without one.
    static QMap<QString, QString> serverUser(AdminSimFixture &sim, const QString &name,
                                             const QString &domain = QString())
    {
        const SimResult r = sim.rows(QStringLiteral("User"));
        for (const QVariantList &row : r.rows) {
            if (row.at(0).toString() != name || (!domain.isEmpty() && row.at(1).toString() != domain))
                continue;
            QMap<QString, QString> v;
            for (int c = 0; c < r.columns.size(); ++c) {
                const QVariant &cell = row.at(c);
                v.insert(r.columns.at(c).name, cell.typeId() == QMetaType::QStringList
                                                   ? cell.toStringList().join(u',')
                                                   : cell.toString());
            }
            return v;
        }
        return {};
    }

    // Administration rights on the global and the domain's public folder,
    // as the server holds them; whether an address holds any of them.
    bool grantPublicRights(const QString &address)
    {
        for (const char *folder : {"#public", "#public@example.com"})
            if (!SimFolders::setAcl(sim->engine(), QString::fromLatin1(folder), address, "lrswicda", "0"))
                return false;
        return true;
    }
    bool holdsPublicRights(const QString &address)
    {
        for (const char *folder : {"#public", "#public@example.com"})
            for (const SimFolders::Entry &e : SimFolders::acl(sim->engine(), QString::fromLatin1(folder)))
                if (e.user == address)
                    return true;
        return false;
    }

    // Every cell of a list, rows joined by "|".
    static QStringList cells(const QTreeWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QStringList row;
            for (int c = 0; c < list->columnCount(); ++c)
                row << list->topLevelItem(i)->text(c);
            out << row.join(u'|');
        }
        return out;
    }

protected:
    void forgetAnswers() override
    {
        statisticDialog = nullptr;
        restoreDialog = nullptr;
        userDialog = nullptr;
        userWizard = nullptr;
        groupPicker = nullptr;
        folderDialogs.clear();
        userPicker = nullptr;
        otherDialog = nullptr;
        modalClasses.clear();
        statisticDialogs = restoreDialogs = userDialogs = userWizards = groupPickers = folderDialogCount = userPickers = 0;
        // The folder question's memory of the program run starts afresh.
        UserFolderDlg::lastCheck = UserFolderAction::Leave;
        UserFolderDlg::lastUser.clear();
    }

    void answerModal(QDialog *dialog) override
    {
        // The publishing dialog has no meta object of its own.
        modalClasses << (dynamic_cast<UserExportDlg *>(dialog) ? QStringLiteral("UserExportDlg")
                                                               : QString::fromLatin1(dialog->metaObject()->className()));
        if (auto *d = qobject_cast<UserStatisticDlg *>(dialog)) {
            ++statisticDialogs;
            if (statisticDialog)
                statisticDialog(d);
        } else if (auto *d = qobject_cast<UserRestoreMsgsResultDlg *>(dialog)) {
            ++restoreDialogs;
            if (restoreDialog)
                restoreDialog(d);
        } else if (auto *d = qobject_cast<UserDlg *>(dialog)) {
            ++userDialogs;
            if (userDialog)
                userDialog(d);
        } else if (auto *d = qobject_cast<UserWiz *>(dialog)) {
            ++userWizards;
            if (userWizard)
                userWizard(d);
        } else if (auto *d = qobject_cast<UserFolderDlg *>(dialog)) {
            ++folderDialogCount;
            if (!folderDialogs.isEmpty())
                folderDialogs.takeFirst()(d);
        } else if (auto *d = dynamic_cast<FindUserDlg *>(dialog)) {
            ++userPickers;
            if (userPicker)
                userPicker(d);
        } else if (auto *d = dynamic_cast<SelectGroupDlg *>(dialog)) {
            ++groupPickers;
            if (groupPicker)
                groupPicker(d);
        } else if (otherDialog) {
            otherDialog(dialog);
        }
    }
};
