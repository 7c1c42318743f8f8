/*
 * Answers the section's modal dialogs with callbacks a test sets beforehand, and turns what the
 * list, the dialogs and the server's Alias table hold into plain strings to compare. answerModal()
 * picks the callback by the dialog's class; forgetAnswers() empties the callbacks and counters so
 * that one test's answers don't reach the next. The static helpers work on the window or dialog
 * handed to them, while serverAliases() and addAlias() go to the sim directly, past the window.
 */
#pragma once

// The aliases section opened in the console on the in-process stand-in
// server with its sample data, its dialogs answered by the test, and what
// the server saw.

#include "AliasCheckAddressDlg.h"
#include "AliasDlg.h"
#include "AliasWnd.h"
#include "DBTable.h"
#include "DomainListConsole.h"
#include "FindUserDlg.h"
#include "ListLookup.h"
#include "MailWindow.h"
#include "VListView.h"
#include "WaitUntil.h"

#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QStringList>

#include <functional>

class AliasesConsole : public DomainListConsole<AliasesConsole, AliasWnd, 25>
{
public:
    AliasesConsole()
        : DomainListConsole({"Alias", "Misc"}, QStringLiteral("\\b(Alias|Misc|ProgramList|FolderList|check_alias)\\b"))
    {
    }

    // How the modal dialogs are answered (each may drive its dialog).
    std::function<void(AliasDlg *)> aliasDialog;
    std::function<void(AliasCheckAddressDlg *)> checkDialog;
    std::function<void(FindUserDlg *)> pickerDialog;
    int aliasDialogs = 0;
    int checkDialogs = 0;

    // Every row of the list as "alias|deliver to|description", sorted.
    static QStringList cells(const AliasWnd *wnd)
    {
        QStringList out;
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *it = wnd->m_list->topLevelItem(i);
            out << it->text(0) + u'|' + it->text(1) + u'|' + it->text(2);
        }
        out.sort();
        return out;
    }
    // The row showing this alias and target.
    static QTreeWidgetItem *row(const AliasWnd *wnd, const QString &alias, const QString &shownTarget)
    {
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = wnd->m_list->topLevelItem(i);
            // A null target, as from QString(), matches any target, so the first row of that alias
            // wins. An alias with several targets, such as "info", needs the target too.
            if (it->text(0) == alias && (shownTarget.isNull() || it->text(1) == shownTarget))
                return it;
        }
        return nullptr;
    }
    static void select(AliasWnd *wnd, const QList<QTreeWidgetItem *> &items)
    {
        // Selecting adds to what is already selected, so the old selection goes first. The items
        // must not be null; a result of row() that found nothing would be dereferenced here.
        wnd->m_list->clearSelection();
        for (QTreeWidgetItem *it : items)
            it->setSelected(true);
    }

    // The aliases on the server: "lhs|rhs|domain|description", sorted.
    QStringList serverAliases() const
    {
        // An empty description still leaves its separator, so such a row ends in a bar:
        // "q|bare|example.com|".
        QStringList out;
        const SimResult r = sim->rows(QStringLiteral("Alias"));
        for (const QVariantList &v : r.rows)
            out << v.at(0).toString() + u'|' + v.at(1).toString() + u'|' + v.at(2).toString() + u'|'
                    + v.at(3).toString();
        out.sort();
        return out;
    }
    bool addAlias(const QString &lhs, const QString &rhs, const QString &domain = QStringLiteral("example.com"),
                  const QString &description = QString())
    {
        // Writes into the engine, not through the window. Call it before the window opens, because
        // the window then lists from the rows it loaded.
        QString error;
        const bool ok = sim->engine().insertRow(QStringLiteral("Alias"), {{QStringLiteral("Lhs"), lhs},
                                                                          {QStringLiteral("Rhs"), rhs},
                                                                          {QStringLiteral("Domain"), domain},
                                                                          {QStringLiteral("Description"), description}},
                                                &error);
        if (!ok)
            qWarning("%s", qPrintable(error));
        return ok;
    }

    // The alias dialog once its folder list arrived (or failed).
    static bool filled(AliasDlg *dlg)
    {
        return waitUntil([dlg] {
            // The second half ends the wait when the folder list failed, since the fields stay
            // disabled then.
            return dlg->m_edAlias->isEnabled()
                || (dlg->folderListTable()->errorCode() != 0 && !dlg->folderListTable()->isLoaded());
        });
    }
    static bool checked(AliasCheckAddressDlg *dlg)
    {
        // After a failed check the list stays disabled, so wait for the warning box there instead.
        return waitUntil([dlg] { return dlg->m_lstTarget->isEnabled(); });
    }
    static QStringList lines(const QListWidget *list)
    {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static bool chooseKind(AliasDlg *dlg, const QString &label)
    {
        const int i = dlg->m_cboDeliverTo->findText(label);
        if (i < 0)
            return false;
        dlg->m_cboDeliverTo->setCurrentIndex(i);
        // QComboBox emits activated() for a user's choice only, not for setCurrentIndex(), so it
        // is emitted by hand.
        emit dlg->m_cboDeliverTo->activated(i);
        return true;
    }

protected:
    void forgetAnswers() override
    {
        aliasDialog = nullptr;
        checkDialog = nullptr;
        pickerDialog = nullptr;
        aliasDialogs = checkDialogs = 0;
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = qobject_cast<AliasDlg *>(dialog)) {
            ++aliasDialogs;
            if (aliasDialog)
                aliasDialog(d);
        } else if (auto *d = dynamic_cast<FindUserDlg *>(dialog)) {
            if (pickerDialog)
                pickerDialog(d);
        } else if (auto *d = qobject_cast<AliasCheckAddressDlg *>(dialog)) {
            // Counted even when no callback is set, so a test can also prove that a dialog did or
            // didn't appear.
            ++checkDialogs;
            if (checkDialog)
                checkDialog(d);
        }
    }
};
