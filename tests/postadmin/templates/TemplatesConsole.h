#pragma once

// The user templates section opened in the console on the in-process
// stand-in server with its sample data, and the dialogs answered by the
// test: the template dialog, the address dialog, the group picker and the
// column chooser.

#include "ListLookup.h"
#include "MailAddressDlg.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SelectGroupDlg.h"
#include "TemplateDlg.h"
#include "TemplateItem.h"
#include "TemplateWnd.h"
#include "UtKontainer.h"
#include "VDlgColumns.h"
#include "VListView.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <functional>

class TemplatesConsole : public SectionConsole
{
public:
    TemplatesConsole() : SectionConsole({"Template", "Smtp", "Group"}, QStringLiteral("\\bTemplate\\b")) {}

    // How the dialogs are answered: the handler may drive the dialog and
    // press OK; a dialog left open counts as cancelled.
    std::function<void(TemplateDlg *)> dialog;
    std::function<void(MailAddressDlg *)> addressDialog;
    std::function<void(SelectGroupDlg *)> groupPicker;
    std::function<void(VDlgColumns *)> columnChooser;
    int dialogs = 0;
    int addressDialogs = 0;
    int groupPickers = 0;
    // Whether the last template dialog was accepted.
    bool accepted = false;

    // The section opened from its tree item, its list filled, the
    // statements so far forgotten.
    TemplateWnd *open(bool readOnly = false)
    {
        auto *wnd = qobject_cast<TemplateWnd *>(openSection(21, readOnly));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        sim->clearStatements();
        return wnd;
    }

    static TemplateItem *item(TemplateWnd *wnd, const QString &name)
    {
        return dynamic_cast<TemplateItem *>(ListLookup::item(wnd->m_list, name));
    }

    // Opens the dialog on the template (empty: Add) and lets `drive` run it;
    // false when no dialog opened.
    bool run(TemplateWnd *wnd, const QString &name, const std::function<void(TemplateDlg *)> &drive)
    {
        dialog = drive;
        const int before = dialogs;
        if (name.isEmpty()) {
            wnd->add();
        } else {
            QTreeWidgetItem *it = ListLookup::item(wnd->m_list, name);
            if (!it)
                return false;
            ListLookup::selectOnly(wnd->m_list, it);
            wnd->selectionChanged();
            wnd->edit();
        }
        dialog = nullptr;
        return dialogs == before + 1;
    }

    // The address dialog's answer: `text` typed into its field, then OK.
    static void type(MailAddressDlg *d, const QString &text)
    {
        d->m_edAddress->setText(text);
        d->m_btnOk->click();
    }

    // The picker's answer: the groups of these names chosen, then OK.
    static void pick(SelectGroupDlg *d, const QStringList &names)
    {
        QTreeWidget *list = d->m_lvGroups;
        list->clearSelection();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem *it = list->topLevelItem(i);
            if (!names.contains(it->text(0)))
                continue;
            list->setCurrentItem(it, 0, QItemSelectionModel::NoUpdate);
            it->setSelected(true);
        }
        d->m_btnOK->click();
    }

protected:
    void forgetAnswers() override
    {
        dialog = nullptr;
        addressDialog = nullptr;
        groupPicker = nullptr;
        columnChooser = nullptr;
        dialogs = addressDialogs = groupPickers = 0;
        accepted = false;
        kont()->save(QLatin1String(mailKontFaxPluginInstalled), false);
    }

    void answerModal(QDialog *d) override
    {
        if (auto *dlg = dynamic_cast<TemplateDlg *>(d)) {
            ++dialogs;
            if (dialog)
                dialog(dlg);
            accepted = !dlg->isVisible() && dlg->result() == QDialog::Accepted;
        } else if (auto *address = dynamic_cast<MailAddressDlg *>(d)) {
            ++addressDialogs;
            if (addressDialog)
                addressDialog(address);
        } else if (auto *picker = dynamic_cast<SelectGroupDlg *>(d)) {
            ++groupPickers;
            if (groupPicker)
                groupPicker(picker);
        } else if (auto *chooser = dynamic_cast<VDlgColumns *>(d)) {
            if (columnChooser)
                columnChooser(chooser);
        }
    }
};
