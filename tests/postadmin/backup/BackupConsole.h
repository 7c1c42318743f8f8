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

#include "TestMain.h"
#include "UtDebugFile.h"
#include "UtDebugHTMLFile.h"
#include "UtDebugObject.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <functional>
#include <memory>

// The debug text and HTML files switched on while it lives (as
// tests/db/tst_secrets.cpp); faults() closes them and says which one lacks
// `present` or holds `absent`.
class BackupDebugFiles
{
public:
    explicit BackupDebugFiles(const QString &name)
        : m_textPath(vardoTestHome() + u'/' + name + QStringLiteral(".txt")),
          m_htmlPath(vardoTestHome() + u'/' + name + QStringLiteral(".html")),
          m_text(std::make_unique<UtDebugFile>(m_textPath)),
          m_html(std::make_unique<UtDebugHTMLFile>(m_htmlPath))
    {
        m_text->setDebugEnabled(true);
        m_html->setDebugEnabled(true);
        UtDebugObject::s_instance->setForward(true);
    }

    QStringList faults(const QString &present, const QString &absent)
    {
        m_text.reset();
        m_html.reset();
        QStringList found;
        for (const QString &path : {m_textPath, m_htmlPath}) {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly)) {
                found << path + QStringLiteral(": not written");
                continue;
            }
            const QString out = QString::fromUtf8(f.readAll());
            if (!out.contains(present))
                found << path + QStringLiteral(": no ") + present;
            if (out.contains(absent))
                found << path + QStringLiteral(": holds ") + absent;
        }
        return found;
    }

private:
    QString m_textPath;
    QString m_htmlPath;
    std::unique_ptr<UtDebugFile> m_text;
    std::unique_ptr<UtDebugHTMLFile> m_html;
};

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
