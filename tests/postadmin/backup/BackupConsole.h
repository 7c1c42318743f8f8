#pragma once

// The Backup section opened in the console on the in-process stand-in
// server with its sample data, the backup run reset, its dialogs answered
// by the test, and what the server saw.

#include "ArchivingWnd.h"
#include "BackupScheduleAdvancedDlg.h"
#include "BackupScheduleDirDlg.h"
#include "BackupScheduleDlg.h"
#include "BackupScheduleWnd.h"
#include "BackupWnd.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SimBackup.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QDir>
#include <QTimer>

#include <functional>

class BackupConsole : public SectionConsole
{
public:
    BackupConsole()
        : SectionConsole({"StoreBackupSchedule", "StoreBackup", "Directories", "Backup"},
                         QStringLiteral("\\b(StoreBackupSchedule|StoreBackup|Directories|Backup|GetCurrentBackup|"
                                        "StoreBackupCreate|ListDir)\\b"))
    {
    }

    // The dialogs the section opened, and what the test does with each
    // (accept() it to press OK); without a handler they are cancelled.
    std::function<void(QDialog *)> dialog;
    int dialogs = 0;

    void init()
    {
        SectionConsole::init();
        SimBackup::reset(sim->engine());
    }

    // The folder ListDir shows, with these directories (slash paths).
    bool makeDirectories(const QStringList &paths) const
    {
        for (const QString &path : paths) {
            if (!QDir().mkpath(sim->dataPath() + QStringLiteral("/listdir") + path))
                return false;
        }
        return true;
    }

    // The section with its first page loaded (or refused).
    BackupWnd *openSection(bool readOnly = false)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<BackupWnd *>(SectionConsole::openSection(5));
        if (!wnd || !waitUntil([wnd] { return wnd->m_tab->page(0)->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // The Backup tab shown and filled; `wnd` gets the section.
    BackupScheduleWnd *openBackup(BackupWnd **wnd = nullptr, bool readOnly = false)
    {
        BackupWnd *section = openSection(readOnly);
        if (wnd)
            *wnd = section;
        if (!section)
            return nullptr;
        section->m_tab->setCurrentIndex(1);
        BackupScheduleWnd *page = section->backupPage();
        if (!waitUntil([page] { return page->isInitialized(); }))
            return nullptr;
        return page;
    }

    // One poll, as the timer's tick runs it.
    static bool tick(BackupScheduleWnd *page)
    {
        return QMetaObject::invokeMethod(page->timer(), "timeout", Qt::DirectConnection);
    }

protected:
    void forgetAnswers() override
    {
        dialog = nullptr;
        dialogs = 0;
    }

    void answerModal(QDialog *d) override
    {
        ++dialogs;
        if (dialog)
            dialog(d);
    }
};
