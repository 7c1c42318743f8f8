#pragma once

// The Domains section opened in the console on the in-process stand-in
// server with its sample data, for the tests of the domain dialog's
// Directory Service tab: the domain dialog driven by the test, the boxes
// answered through the dialog seam, and what the server saw.

#include "DBRow.h"
#include "DBTable.h"
#include "DomainDlg.h"
#include "DomainItem.h"
#include "DomainState.h"
#include "DomainWnd.h"
#include "ListLookup.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SimDomains.h"
#include "VListView.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QTest>

#include <functional>
#include <memory>

class DirectoryConsole : public SectionConsole
{
public:
    DirectoryConsole()
        : SectionConsole({"Domain", "Ldap", "LdapTestDirectory", "Misc", "WebmailLogoStore"},
                         QStringLiteral("\\b(Domain|Ldap|LdapTestVpbExtensions)\\b"))
    {
    }
    // The same window with other tables restored and other statements
    // counted as its own.
    DirectoryConsole(QStringList tables, const QString &statements)
        : SectionConsole(std::move(tables), statements)
    {
    }

    // What the domain dialog run through the window does before it closes;
    // without one it is cancelled.
    std::function<void(DomainDlg *)> dialog;
    int dialogs = 0;
    // Any other modal dialog (the add-alias dialog over the domain dialog);
    // without one it is cancelled.
    std::function<void(QDialog *)> otherDialog;

    // The Domains window, loaded; the statements of its load forgotten.
    DomainWnd *open(bool readOnly = false)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<DomainWnd *>(console->openSection(2));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        sim->clearStatements();
        return wnd;
    }

    static DomainItem *item(DomainWnd *wnd, const QString &name)
    {
        return dynamic_cast<DomainItem *>(ListLookup::item(wnd->m_list, name));
    }

    static DBRow *row(DomainWnd *wnd, const QString &name)
    {
        DomainItem *it = item(wnd, name);
        return it ? it->getRow() : nullptr;
    }

    static DomainState *state(DomainWnd *wnd, const QString &name)
    {
        DBRow *r = row(wnd, name);
        return r ? wnd->state(r) : nullptr;
    }

    static DBRow *mapping(DomainWnd *wnd, const QString &name)
    {
        DomainState *s = state(wnd, name);
        return s ? s->mapping : nullptr;
    }

    // Edits the domain through the window's Edit command, the dialog
    // driven by `drive`; true when the dialog was accepted.
    bool edit(DomainWnd *wnd, const QString &name, std::function<void(DomainDlg *)> drive)
    {
        DomainItem *it = item(wnd, name);
        if (!it)
            return false;
        wnd->m_list->clearSelection();
        it->setSelected(true);
        wnd->m_list->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
        wnd->selectionChanged();
        dialog = std::move(drive);
        accepted = false;
        wnd->edit();
        dialog = nullptr;
        return accepted;
    }

    // A dialog of its own (not modal) on the window's row and state,
    // loaded and filled; OK is `dialog->m_btnOK->click()`.
    template <class D = DomainDlg>
    std::unique_ptr<D> openDialog(DomainWnd *wnd, const QString &name)
    {
        DBRow *r = row(wnd, name);
        if (!r)
            return nullptr;
        auto dlg = std::make_unique<D>(wnd, wnd->table(), r, wnd->state(r), false);
        dlg->initDialog(true);
        D *raw = dlg.get();
        if (!waitUntil([raw] { return raw->m_pgGeneral->isEnabled(); }, 5000))
            return nullptr;
        return dlg;
    }

    void addDirectory(const SimFakeDirectory &directory)
    {
        QString error;
        QVERIFY2(addFakeDirectory(sim->engine(), directory, &error), qPrintable(error));
    }

    // The connection tests the server saw, in order.
    QStringList tests() const
    {
        return sent().filter(QStringLiteral("LdapTestVpbExtensions("));
    }

    bool accepted = false;

protected:
    void forgetAnswers() override
    {
        dialog = nullptr;
        dialogs = 0;
        otherDialog = nullptr;
        accepted = false;
    }

    void answerModal(QDialog *d) override
    {
        auto *dlg = dynamic_cast<DomainDlg *>(d);
        if (!dlg) {
            if (otherDialog)
                otherDialog(d);
            return;
        }
        ++dialogs;
        waitUntil([dlg] { return dlg->m_pgGeneral->isEnabled(); }, 5000);
        if (dialog)
            dialog(dlg);
        accepted = dlg->result() == QDialog::Accepted && !dlg->isVisible();
    }
};
