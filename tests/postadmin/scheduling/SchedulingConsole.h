#pragma once

// The scheduling section opened in the console on the in-process stand-in
// server with its sample data, the server's OS code set before the console
// reads its start-up facts, and the dialogs answered by the test.

#include "GFormDialog.h"
#include "GWndTimeInt.h"
#include "ListLookup.h"
#include "MailWindow.h"
#include "SchedulingDlg.h"
#include "SchedulingItem.h"
#include "SchedulingWnd.h"
#include "SectionConsole.h"
#include "VListView.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QStringList>

#include <functional>

class SchedulingConsole : public SectionConsole
{
public:
    SchedulingConsole()
        : SectionConsole({"Scheduler", "TimeIntervals"}, QStringLiteral("\\b(Scheduler|TimeIntervals)\\b"))
    {
    }

    // How the dialogs are answered: the handler may drive the dialog and
    // press OK; a dialog left open counts as cancelled.
    std::function<void(SchedulingDlg *)> dialog;
    std::function<void(GFormDialog<GWndTimeInt> *)> rangeEditor;
    int dialogs = 0;
    int rangeEditors = 0;

    SchedulingWnd *open(int osCode = 131072, bool readOnly = false, bool waitForList = true)
    {
        if (!sim->setInfo(QStringLiteral("OsCode"), QString::number(osCode)))
            return nullptr;
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<SchedulingWnd *>(console->openSection(7));
        if (!wnd)
            return nullptr;
        if (waitForList && !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    static SchedulingItem *item(SchedulingWnd *wnd, int i)
    {
        return dynamic_cast<SchedulingItem *>(wnd->m_list->topLevelItem(i));
    }
    // The item whose time cell starts with the text.
    static SchedulingItem *item(SchedulingWnd *wnd, const QString &time)
    {
        for (int i = 0; i < wnd->m_list->topLevelItemCount(); ++i)
            if (wnd->m_list->topLevelItem(i)->text(0).startsWith(time))
                return item(wnd, i);
        return nullptr;
    }
    static void select(SchedulingWnd *wnd, QTreeWidgetItem *it)
    {
        wnd->m_list->clearSelection();
        it->setSelected(true);
        wnd->m_list->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
    }
    // The header's section with this title, or -1.
    static int column(const SchedulingWnd *wnd, const QString &title)
    {
        return ListLookup::column(wnd->m_list, title);
    }

protected:
    void forgetAnswers() override
    {
        sim->resetInfo();
        dialog = nullptr;
        rangeEditor = nullptr;
        dialogs = 0;
        rangeEditors = 0;
    }

    void answerModal(QDialog *d) override
    {
        if (auto *dlg = dynamic_cast<SchedulingDlg *>(d)) {
            ++dialogs;
            if (dialog)
                dialog(dlg);
        } else if (auto *editor = dynamic_cast<GFormDialog<GWndTimeInt> *>(d)) {
            ++rangeEditors;
            if (rangeEditor)
                rangeEditor(editor);
        }
    }
};
