#pragma once

// The SMTP server section opened in the console on the in-process stand-in
// server with its sample data, the dialog seam answered by the test, and
// what the server saw.

#include "AdminSimFixture.h"
#include "ConsoleOnFixture.h"
#include "DBConn.h"
#include "DBCtrl.h"
#include "DBTable.h"
#include "GFormDialog.h"
#include "GWndIPGroup.h"
#include "MailWindow.h"
#include "SeamRecorder.h"
#include "SmtpServerRelayWnd.h"
#include "SmtpServerWnd.h"
#include "StandInTrust.h"
#include "UtDialogs.h"
#include "UtGlobals.h"
#include "UtKontainer.h"
#include "VTab.h"
#include "WaitUntil.h"

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <functional>
#include <memory>

class SmtpConsole
{
public:
    static inline const QStringList tables{"Smtp", "Antispam", "Antibombing", "Relay", "Misc", "IpAccessList"};

    std::unique_ptr<AdminSimFixture> sim;
    std::unique_ptr<ConsoleOnFixture> console;
    std::unique_ptr<SeamRecorder> seam;

    // The address-group editor: may drive it; without a handler it is
    // closed at once.
    std::function<void(GFormDialog<GWndIPGroup> *)> groupEditor;
    int groupEditors = 0;
    // The buttons the boxes are answered with, in order; then `defaultAnswer`.
    QList<QMessageBox::StandardButton> boxAnswers;
    QMessageBox::StandardButton defaultAnswer = QMessageBox::Ok;

    bool start()
    {
        sim = std::make_unique<AdminSimFixture>();
        QString error;
        if (!sim->start(&error)) {
            qWarning("%s", qPrintable(error));
            return false;
        }
        trustStandIn(sim->certificatePath());
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
        return true;
    }

    void init()
    {
        sim->clearFaults();
        for (const QString &t : tables)
            QVERIFY(sim->engine().clearTable(t));
        QString error;
        QVERIFY2(sim->engine().fillSampleData(&error), qPrintable(error));
        groupEditor = nullptr;
        groupEditors = 0;
        boxAnswers.clear();
        defaultAnswer = QMessageBox::Ok;
        seam = std::make_unique<SeamRecorder>();
        seam->answer = [this](const UtDialogRequest &r) { return answer(r); };
        console = std::make_unique<ConsoleOnFixture>(*sim);
    }

    void cleanup()
    {
        if (DBConn *conn = utDB())
            conn->ctrl()->clear();
        console->close();
        console.reset();
        seam.reset();
    }

    UtDialogAnswer answer(const UtDialogRequest &r)
    {
        UtDialogAnswer a;
        if (r.kind == UtDialogRequest::Modal) {
            a.result = QDialog::Rejected;
            if (auto *d = dynamic_cast<GFormDialog<GWndIPGroup> *>(r.dialog)) {
                ++groupEditors;
                if (groupEditor)
                    groupEditor(d);
            }
            return a;
        }
        a.button = boxAnswers.isEmpty() ? defaultAnswer : boxAnswers.takeFirst();
        return a;
    }

    // ---- The console ----

    // The section with its first page loaded (or refused).
    SmtpServerWnd *open(bool readOnly = false, bool waitForPage = true)
    {
        if (!console->open(readOnly))
            return nullptr;
        sim->clearStatements();
        auto *wnd = qobject_cast<SmtpServerWnd *>(console->openSection(3));
        if (!wnd)
            return nullptr;
        if (waitForPage && !waitUntil([wnd] { return wnd->relayPage()->isInitialized(); }))
            return nullptr;
        return wnd;
    }

    // Shows a page and waits for its data.
    static bool show(SmtpServerWnd *wnd, int index)
    {
        wnd->m_tab->setCurrentIndex(index);
        auto *page = wnd->m_tab->page(index);
        return page && waitUntil([page] { return page->isInitialized(); });
    }

    static DBCtrl *ctrl() { return utDB()->ctrl(); }
    void apply() { console->window()->slotApplyClicked(); }
    void reset() { console->window()->slotResetClicked(); }

    int boxes() const { return seam->count(UtDialogRequest::Message) + seam->count(UtDialogRequest::Choice); }
    QStringList boxTexts() const
    {
        QStringList out;
        for (const UtDialogRequest &r : seam->requests)
            if (r.kind == UtDialogRequest::Message || r.kind == UtDialogRequest::Choice)
                out << r.text;
        return out;
    }

    // ---- What the server saw ----

    // Every statement of the section's tables and procedures, in order.
    QStringList sent() const
    {
        static const QRegularExpression ours(
            QStringLiteral("\\b(Smtp|Antispam|Antibombing|Relay|Misc|IpAccessList|GetReportLanguages)\\b"),
            QRegularExpression::CaseInsensitiveOption);
        QStringList out;
        for (quint32 session : sim->statementSessions())
            for (const QString &s : sim->statements(session))
                if (ours.match(s).hasMatch())
                    out << s;
        return out;
    }
    // The same without the selects.
    QStringList changes() const
    {
        QStringList out;
        for (const QString &s : sent())
            if (!s.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive))
                out << s;
        return out;
    }

    // One column of a settings row on the server.
    QString stored(const QString &table, const QString &column) const
    {
        const SimResult r = sim->rows(table);
        for (int c = 0; c < r.columns.size(); ++c)
            if (r.columns.at(c).name.compare(column, Qt::CaseInsensitive) == 0 && !r.rows.isEmpty())
                return r.rows.first().at(c).toString();
        return QStringLiteral("<none>");
    }
    void store(const QString &table, const QString &column, const QString &value)
    {
        QString error;
        QVERIFY2(sim->engine().updateRows(table, {{column, value}}, &error), qPrintable(error));
    }
};
