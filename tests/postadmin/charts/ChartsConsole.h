#pragma once

// The Traffic Charts section opened in the console on the in-process
// stand-in server with its sample charts, the dialog seam answered by the
// test, and what the server saw.

#include "GDlgChartAdmin.h"
#include "GWndTimeGraph.h"
#include "GWndTimeGraphInner.h"
#include "SectionConsole.h"
#include "UtKontainer.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QSettings>

#include <functional>

class ChartsConsole : public SectionConsole
{
public:
    ChartsConsole() : SectionConsole({"ChartScale"}, QStringLiteral("\\b(ChartList|ChartData|TimeZone)\\b")) {}

    static constexpr int sectionId = 30;

    // The settings dialog: the handler may drive it and press OK; without
    // one it is closed (rejected) at once.
    std::function<void(GDlgChartAdmin *)> chartDialog;
    int chartDialogs = 0;

    // The section shown with its first chart.
    GWndTimeGraph *open()
    {
        if (!console->open())
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<GWndTimeGraph *>(console->openSection(sectionId));
        if (!wnd || !waitUntil([wnd] { return wnd->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // The section again, in a new console.
    GWndTimeGraph *reopen()
    {
        console->close();
        console.reset();
        console = std::make_unique<ConsoleOnFixture>(*sim);
        return open();
    }

    // The chart settings as stored on disk.
    static QVariant storedSetting(const QString &key)
    {
        kont()->syncSettings();
        QSettings stored(kont()->settingsFile(), QSettings::IniFormat);
        return stored.value(kont()->storeKey(key));
    }

    // Every statement of every session that is not a select.
    QStringList writes() const
    {
        QStringList out;
        for (quint32 session : sim->statementSessions())
            for (const QString &s : sim->statements(session))
                if (!s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                    out << s;
        return out;
    }

protected:
    void forgetAnswers() override
    {
        chartDialog = nullptr;
        chartDialogs = 0;
        kont()->removeReg(QStringLiteral("/Other/TimeGraph"));
    }

    void answerModal(QDialog *dialog) override
    {
        if (auto *d = dynamic_cast<GDlgChartAdmin *>(dialog)) {
            ++chartDialogs;
            if (chartDialog)
                chartDialog(d);
        }
    }
};
