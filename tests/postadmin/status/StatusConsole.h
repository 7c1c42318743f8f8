#pragma once

// The status sections (active connections, fax calls, Xsan cluster) opened
// in the console on the in-process stand-in server with its sample data,
// the dialog seam answered by the test, and what the server saw.

#include "ActiveConnectionsGeneralWnd.h"
#include "ActiveConnectionsWebWnd.h"
#include "ActiveConnectionsWnd.h"
#include "FaxServerCallsWnd.h"
#include "MailWindow.h"
#include "SectionConsole.h"
#include "SimBuiltins.h"
#include "UtKontainer.h"
#include "VTab.h"
#include "WaitUntil.h"
#include "XsanStatusWnd.h"

#include <QMenu>
#include <QSettings>

class StatusConsole : public SectionConsole
{
public:
    StatusConsole()
        : SectionConsole({"StatusConnection", "StatusWebSession", "StatusFaxCall"},
                         QStringLiteral("\\b(show_connections|showWebSessions|FAX:GetCurrentCalls|ShowClusterStatus)\\b"))
    {
    }

    static constexpr int connectionsId = 29;
    static constexpr int faxCallsId = 32;
    static constexpr int xsanId = 33;

    // The auto-refresh entries of the lists are forgotten, the sample
    // cluster members back.
    void init()
    {
        sim->engine().setClusterMembers(SimBuiltins::sampleClusterMembers());
        sim->setClusterStatusKnown(true);
        for (const char *list : {"connections", "connectionsweb", "faxservercalls", "xsanstatus"})
            kont()->removeReg(QStringLiteral("/Autorefresh/") + QLatin1String(list));
        SectionConsole::init();
    }

    // The list's first load has ended (rows shown or failed).
    template <class W>
    static bool loaded(W *list)
    {
        return list && waitUntil([list] { return !list->isRefreshing() && list->isEnabled(); });
    }

    // The console open, then the section's window with its first list loaded.
    ActiveConnectionsWnd *openConnections()
    {
        if (!console->open())
            return nullptr;
        sim->clearStatements();
        return showConnections();
    }
    // The section opened again (the console already open).
    ActiveConnectionsWnd *showConnections()
    {
        auto *wnd = qobject_cast<ActiveConnectionsWnd *>(console->openSection(connectionsId));
        return wnd && loaded(wnd->connectionsPage()) ? wnd : nullptr;
    }
    static bool showSessions(ActiveConnectionsWnd *wnd)
    {
        wnd->m_tab->setCurrentIndex(1);
        return loaded(wnd->sessionsPage());
    }
    template <class W>
    W *open(int id)
    {
        if (!console->open())
            return nullptr;
        sim->clearStatements();
        return show<W>(id);
    }
    template <class W>
    W *show(int id)
    {
        auto *wnd = qobject_cast<W *>(console->openSection(id));
        return wnd && loaded(wnd) ? wnd : nullptr;
    }

    // The list's context menu as the seam saw it; null when none came.
    QMenu *popup(VListView *list)
    {
        const qsizetype before = seam->requests.size();
        emit list->customContextMenuRequested(QPoint(2, 2));
        if (seam->requests.size() != before + 1 || seam->requests.last().kind != UtDialogRequest::Popup)
            return nullptr;
        return seam->requests.last().menu;
    }

    // The entries of a menu as texts, separators as "-", submenus with
    // their entries in brackets.
    static QStringList entries(const QMenu *menu)
    {
        QStringList out;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                out << QStringLiteral("-");
            else if (a->menu())
                out << a->text() + QStringLiteral(" [") + entries(a->menu()).join(QStringLiteral(", "))
                           + QStringLiteral("]");
            else
                out << a->text();
        }
        return out;
    }

    // The stored auto-refresh choice of a list as the settings file holds it.
    static QVariant storedChoice(const QString &list)
    {
        kont()->syncSettings();
        QSettings file(kont()->settingsFile(), QSettings::IniFormat);
        return file.value(kont()->storeKey(QStringLiteral("/Autorefresh/") + list));
    }

    // The statements of the section that are no selects: none may come.
    QStringList writes() const { return changes(); }
};
