// The server's logs opened from the central window's Logs folder on the
// stand-in server with sample data: the window class, the last lines of a
// log, an unknown log and a failing size query; the output settings, the
// highlighting rules and the debug-message categories opened from the
// windows' menus, with the write and the read-only login.

#include "TestMain.h"

#include "AdminSimFixture.h"
#include "ConsoleOnFixture.h"
#include "AlertRecorder.h"
#include "DBTable.h"
#include "FDlgLogEvent.h"
#include "FDlgLogRegExp.h"
#include "FDlgLogRegExpEdit.h"
#include "FDlgLogSearch.h"
#include "FDlgLogSettings.h"
#include "FLogRegExpItem.h"
#include "FWndLogRegExp.h"
#include "LogEventItem.h"
#include "FLogFind.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FWindow.h"
#include "FWndLog.h"
#include "LogDebugWnd.h"
#include "MailWindow.h"
#include "SeamRecorder.h"
#include "SimLogs.h"
#include "WaitUntil.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTreeWidget>

#include <functional>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logwindows {

class TestLogWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<AdminSimFixture> m_sim;
    // Declared after the server, so that it is destroyed before it even when cleanupTestCase()
    // does not run: members go in reverse order.
    std::unique_ptr<ConsoleOnFixture> m_console;
    std::unique_ptr<SeamRecorder> m_boxes;

    // The node of a log in the Logs folder, by its title.
    FMainTreeItem *logItem(const QString &name) const
    {
        FMainTree *tree = m_console->tree();
        // Log nodes get running ids that go on rising with each new console in the process, so a
        // title has no fixed id and the range after the folder is scanned. It covers 199 ids, from
        // LogFolderId + 1 to LogFolderId + 199, and has to hold the numbers used up by the
        // reconnections of reopen() as well.
        for (int id = FWindow::LogFolderId + 1; id < FWindow::LogFolderId + 200; ++id) {
            FMainTreeItem *item = tree->findTreeItem(id);
            if (item && item->text(0) == name)
                return item;
        }
        return nullptr;
    }

    // Null means either that the tree has no such node or that the section opened is no FWndLog. A
    // LogDebugWnd passes the cast, being derived from it. The window may still be loading on
    // return, so callers wait for settled() or use openReady().
    FWndLog *openLog(const QString &name)
    {
        FMainTreeItem *item = logItem(name);
        if (!item)
            return nullptr;
        return qobject_cast<FWndLog *>(m_console->openSection(item->id()));
    }

    // Gathers the statements of every session, so a test need not know which connection a window
    // used. The list runs session by session, so its order is the order in time only within one
    // session.
    QStringList sent() const
    {
        QStringList all;
        for (quint32 session : m_sim->statementSessions())
            all += m_sim->statements(session);
        return all;
    }

    // True when the view is idle and each line in its visible part is in the buffer. An empty log
    // counts as settled: with lineCount() 0 the last line is -1 and the loop does not run.
    static bool settled(const FWndLog *view)
    {
        if (view->isBusy() || !view->pendingTables().isEmpty())
            return false;
        const int h = view->lineHeight();
        const int top = view->contentsY() / h;
        const int bottom = std::min(view->lineCount() - 1, (view->contentsY() + view->visibleHeight() - 1) / h);
        for (int n = top; n <= bottom; ++n) {
            if (!view->buffer().exists(n))
                return false;
        }
        return true;
    }

    // The modal dialogs of the windows are driven by `drive` (per class);
    // boxes are answered with OK.
    void answerModals(std::function<void(QDialog *)> drive)
    {
        // The recorder calls this while the window waits for its dialog. `drive` clicks the
        // buttons, and the dialog's own result is then handed back, so OK or Cancel in `drive`
        // decides how the window goes on. A dialog `drive` leaves alone keeps the result 0, which
        // is a rejection. Most drivers refer to locals of their test, so init() drops the answer
        // before the next one.
        m_boxes->answer = [drive](const UtDialogRequest &r) {
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            if (r.dialog) {
                drive(r.dialog);
                a.result = r.dialog->result();
            }
            return a;
        };
    }

    QStringList sentMatching(const QString &pattern) const
    {
        // The pattern is searched for anywhere in the statement unless it is anchored: "LogCtrl"
        // finds "select LogCtrl('mail', 10, ...)", while "^update LogHighlighting" leaves out the
        // selects on that table.
        const QRegularExpression re(pattern);
        QStringList out;
        for (const QString &statement : sent()) {
            if (re.match(statement).hasMatch())
                out << statement;
        }
        return out;
    }

    // Reads the Log table from the engine, past the window, so it shows what was really saved. A
    // log can have several rows, one per stream. Each becomes its first six cells joined by a bar,
    // with the log name first, and sorting makes the result independent of the row order.
    QStringList storedStreams(const QString &log)
    {
        const SimResult all = m_sim->rows(QStringLiteral("Log"));
        QStringList out;
        for (const QVariantList &row : all.rows) {
            QStringList cells;
            for (const QVariant &v : row)
                cells << v.toString();
            if (cells.value(0) == log)
                out << cells.mid(0, 6).join(u'|');
        }
        out.sort();
        return out;
    }

    // A log window whose streams and rules have loaded.
    FWndLog *openReady(const QString &name)
    {
        FWndLog *view = openLog(name);
        if (!view)
            return nullptr;
        // The menu entries work on the streams and the rules, which are loaded apart from the
        // lines, so a settled view alone is not enough. The pointers are tested first because the
        // tables may not exist yet just after opening. A timeout gives null.
        const bool ready = waitUntil([&] {
            return view->logTable() && view->logTable()->isLoaded() && view->regExpTable()
                   && view->regExpTable()->isLoaded() && settled(view);
        });
        return ready ? view : nullptr;
    }

    // Reconnects the console with the write or the read-only login.
    bool reopen(bool readOnly)
    {
        // The old console has to go first. Without this line make_unique would build the new one
        // while the old still lived, and two consoles would be connected at once. Window pointers
        // taken before the call are dead after it.
        m_console.reset();
        m_console = std::make_unique<ConsoleOnFixture>(*m_sim);
        QString error;
        if (!m_console->open(readOnly, &error))
            return false;
        // The log nodes can arrive after open() has returned, so the "spam" node serves as the
        // sign that the Logs folder is filled.
        return waitUntil([&] { return logItem(QStringLiteral("spam")) != nullptr; });
    }

private slots:
    // The order matters: the server has to run and hold its sample data before the console reads
    // the log list, and the recorder exists before the console opens. The comparison of names
    // makes sure that the Logs folder will offer what the tests look for.
    void initTestCase()
    {
        m_sim = std::make_unique<AdminSimFixture>();
        QString error;
        QVERIFY2(m_sim->start(&error), qPrintable(error));
        QVERIFY2(m_sim->engine().fillSampleData(&error), qPrintable(error));
        QCOMPARE(m_sim->engine().logNames(), SimLogs::sampleLogNames());
        m_boxes = std::make_unique<SeamRecorder>();
        m_console = std::make_unique<ConsoleOnFixture>(*m_sim);
        QVERIFY2(m_console->open(false, &error), qPrintable(error));
        QVERIFY(waitUntil([&] { return logItem(QStringLiteral("spam")) != nullptr; }));
    }

    void cleanupTestCase()
    {
        // The console goes first, while the recorder and the server it was working with still
        // exist.
        m_console.reset();
        m_boxes.reset();
        m_sim.reset();
    }

    // Undoes what a test may have left: faults, a shortened list of logs, edited rows in Log and
    // LogHighlighting, recorded boxes and the answer function. The console stays open from test to
    // test, so its windows are not built anew here.
    void init()
    {
        m_sim->clearFaults();
        m_sim->clearStatements();
        m_boxes->requests.clear();
        m_sim->engine().setLogNames(SimLogs::sampleLogNames());
        QString error;
        QVERIFY2(m_sim->refillSample({"Log", "LogHighlighting"}, &error), qPrintable(error));
        // Cleared once more after the refill, so that a test starts with an empty record whatever
        // the refill added to it.
        m_sim->clearStatements();
        m_boxes->answer = {};
    }


    void mailShowsItsLastLines()
    {
        const std::optional<SimLogs::Info> info = SimLogs::info(m_sim->engine(), QStringLiteral("mail"));
        // The page checked below starts at count - 100, so a log of 100 lines or fewer would not
        // show that the start of a longer log is skipped.
        QVERIFY(info && info->count > 100);
        FWndLog *view = openLog(QStringLiteral("mail"));
        QVERIFY(view);
        QCOMPARE(QString::fromLatin1(view->metaObject()->className()), QStringLiteral("FWndLog"));
        QCOMPARE(view->logName(), QStringLiteral("mail"));
        // Settled alone would also hold for a view standing somewhere else in the log, so the last
        // line itself has to be in the buffer. Lines count from 0, which makes it count - 1.
        QVERIFY(waitUntil([&] { return settled(view) && view->buffer().exists(int(info->count) - 1); }));
        QCOMPARE(view->lineCount(), int(info->count));
        QCOMPARE(view->contentsY(), view->verticalScrollBar()->maximum());
        const QList<QByteArray> last = SimLogs::lines(m_sim->engine(), QStringLiteral("mail"), info->count - 1, 1);
        QCOMPARE(view->getLine(int(info->count) - 1), QString::fromUtf8(last.first()));
        const QString page = QStringLiteral("select LogData(\"mail\", %1, 100)").arg(info->count - 100);
        QVERIFY2(sent().contains(QStringLiteral("select LogList(\"mail\")")), qPrintable(sent().join(u'\n')));
        QVERIFY(sent().contains(page));
        QVERIFY(m_boxes->requests.isEmpty());
    }

    void debugOpensItsOwnWindow()
    {
        FWndLog *view = openLog(QStringLiteral("debug"));
        QVERIFY(view);
        // The class name is compared because openLog() accepts any FWndLog, and a plain one would
        // pass unnoticed.
        QCOMPARE(QString::fromLatin1(view->metaObject()->className()), QStringLiteral("LogDebugWnd"));
        QVERIFY(qobject_cast<LogDebugWnd *>(view));
        QVERIFY(waitUntil([&] { return settled(view); }));
        QVERIFY(view->lineCount() > 0);
    }

    void sizeWithoutRowsShowsAnEmptyLog()
    {
        // The server no longer lists the log the tree shows.
        QStringList names = SimLogs::sampleLogNames();
        names.removeAll(QStringLiteral("spam"));
        m_sim->engine().setLogNames(names);
        FWndLog *view = openLog(QStringLiteral("spam"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return !view->isBusy(); }));
        // An idle view might still send a late request or show a late box. The extra 200 ms give
        // either of them time to appear before the checks that expect nothing.
        pumpFor(200);
        // Zero means that the size query was answered without a row for this log. A failed query
        // gives -1 instead, as failingSizeQueryWarns() checks, and the two must stay apart.
        QCOMPARE(view->lineCount(), 0);
        QCOMPARE(view->contentsHeight(), 0LL);
        QVERIFY(view->buffer().isEmpty());
        QVERIFY(m_boxes->requests.isEmpty());
        QVERIFY(!sent().join(u'\n').contains(QStringLiteral("LogData")));
    }

    void failingSizeQueryWarns()
    {
        // The pattern names the log with its quotes and brackets, so the size query of this one
        // window fails, while a LogList call without that argument still works.
        m_sim->failOn(QStringLiteral("LogList\\(\"warning\"\\)"), 301, 0, 1);
        FWndLog *view = openLog(QStringLiteral("warning"));
        QVERIFY(view);
        QVERIFY(waitUntil([&] { return !m_boxes->requests.isEmpty(); }));
        pumpFor(200);
        // Compared after the pause, so that a second box for the same error would be counted too.
        QCOMPARE(m_boxes->requests.size(), 1);
        QCOMPARE(m_boxes->requests.first().icon, QMessageBox::Warning);
        const QString server = view->sizeTable()->errorText();
        QVERIFY(!server.isEmpty());
        // The box shows the server's text escaped, so the raw text would not be found in it if it
        // held characters such as < or &.
        QVERIFY(m_boxes->requests.first().text.contains(UtDialogs::escape(server)));
        QCOMPARE(view->lineCount(), -1);
    }

    void tailSearchAndClearReachTheServer()
    {
        FWndLog *view = openLog(QStringLiteral("security"));
        QVERIFY(view);
        // The tail timer has to run before lines are appended, since it is what makes the view
        // look for new ones.
        QVERIFY(waitUntil([&] { return settled(view) && view->tailTimer().isActive(); }));
        const int count = view->lineCount();
        m_sim->clearStatements();
        // Tail.
        QVERIFY(m_sim->appendLog(QStringLiteral("security"), {"appended one", "appended two"}));
        // The new lines get the numbers count and count + 1. With 500 lines before, they are 500
        // and 501, and the view asks for exactly these two with LogData("security", 500, 2)
        // instead of reading its page again.
        QVERIFY(waitUntil([&] { return view->lineCount() == count + 2 && view->buffer().exists(count + 1); }));
        QCOMPARE(view->getLine(count + 1), QStringLiteral("appended two"));
        QVERIFY(sent().contains(QStringLiteral("select LogData(\"security\", %1, 2)").arg(count)));
        // Search, on the server: the first line is long out of the cache.
        const QByteArray first = SimLogs::lines(m_sim->engine(), QStringLiteral("security"), 0, 1).value(0);
        const QString text = QString::fromUtf8(first.left(22));
        // Emitting the view's own signal opens the search as the window itself would. The dialog
        // belongs to the static s_logFind, so it is not tied to this one view.
        emit view->signalFindFirst(false, text);
        FDlgLogSearch *dialog = FWndLog::s_logFind->dialog();
        QVERIFY(dialog);
        dialog->setStartFrom(FDlgLogSearch::StartLog);
        dialog->slotFind();
        // Both conditions are needed: the search may end before the found place has been selected,
        // and a selection alone does not say that the dialog has finished.
        QVERIFY(waitUntil([&] { return !dialog->isSearching() && !view->selection().isEmpty(); }));
        QCOMPARE(view->selection().charPos().top(), 0);
        QVERIFY(sent().contains(QStringLiteral("select LogSearch(\"security\", \"%1\", 0, 0)").arg(text)));
        // The dialog is shared through the static s_logFind, so it is put away here and does not
        // stay on screen for the tests that follow.
        dialog->hide();
        // Clear.
        m_boxes->answer = [](const UtDialogRequest &) {
            // Clearing asks first and goes on with Yes. The OK that answerModals() gives to boxes
            // is a different button.
            UtDialogAnswer a;
            a.button = QMessageBox::Yes;
            return a;
        };
        view->slotClearLog(true);
        QVERIFY(waitUntil([&] { return view->lineCount() == 0 && !view->isBusy(); }));
        m_boxes->answer = {};
        QVERIFY(sent().contains(QStringLiteral("select LogCtrl(\"security\", 1)")));
        // Asked of the engine, because an empty view would not prove that the server's log was
        // emptied.
        QCOMPARE(SimLogs::info(m_sim->engine(), QStringLiteral("security"))->count, 0);
    }
    // Each row names an edit made in the dialog, the exact list of LogCtrl statements it may
    // cause, and one row the Log table must hold afterwards in the form storedStreams() gives.
    void logSettingsThroughTheWindow_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("stored");
        // OK without an edit must send nothing, so the list of statements is empty and the stored
        // stream keeps its values.
        QTest::newRow("unchanged") << "security" << "" << QStringList{}
                                   << "security|file:///var/log/postbay/security.log|0|5|2|10485760";
        // Switching the file off does not delete its stream. The row stays with its path and
        // limits, and its flags change from 0 to 131072.
        QTest::newRow("file off")
            << "security" << "fileOff"
            << QStringList{"select LogCtrl('security', 6, 'file:///var/log/postbay/security.log', 131072)"}
            << "security|file:///var/log/postbay/security.log|131072|5|2|10485760";
        QTest::newRow("syslog on")
            << "mail" << "syslogOn"
            << QStringList{"select LogCtrl('mail', 7, 'syslog://16:4@logs.example.com:1514', 0, 0, 0, 0)"}
            << "mail|syslog://16:4@logs.example.com:1514|0|0|0|0";
        // The dialog takes the size in units of 1024 bytes and the server stores bytes: 2048 *
        // 1024 = 2097152.
        QTest::newRow("size")
            << "mail" << "size"
            << QStringList{"select LogCtrl('mail', 10, 'file:///var/log/postbay/mail.log', 2097152)"}
            << "mail|file:///var/log/postbay/mail.log|0|5|2|2097152";
    }
    void logSettingsThroughTheWindow()
    {
        QFETCH(QString, log);
        QFETCH(QString, edit);
        QFETCH(QStringList, statements);
        QFETCH(QString, stored);
        FWndLog *view = openReady(log);
        QVERIFY(view);
        QAction *entry = view->menuAction(FWndLog::IdLogSettings);
        // The entry is disabled until the window has what the dialog needs, and triggering a
        // disabled action does nothing.
        QVERIFY(waitUntil([&] { return entry->isEnabled(); }));
        int opened = 0;
        answerModals([&](QDialog *d) {
            auto *dialog = qobject_cast<FDlgLogSettings *>(d);
            if (!dialog)
                return;
            ++opened;
            if (edit == "fileOff") {
                // A click, unlike setChecked(), also sends the clicked signal, so the dialog
                // reacts as it would to a user.
                dialog->m_chkFile->click();
            } else if (edit == "syslogOn") {
                dialog->m_chkSyslog->click();
                dialog->m_ledSyslogServer->setText(QStringLiteral("logs.example.com:1514"));
                dialog->m_cboFacility->setCurrentIndex(16);
                dialog->m_cboSeverity->setCurrentIndex(4);
            } else if (edit == "size") {
                dialog->m_spnSize->setValue(2048);
            }
            dialog->m_pbtnOK->click();
        });
        // Cleared right before the trigger, so that the queries that loaded the window are not in
        // the record.
        m_sim->clearStatements();
        entry->trigger();
        // Shows that the dialog really came up once. Without it the "unchanged" row would also
        // pass if nothing had opened. The checks can follow the trigger directly because it
        // returns after the modal dialog has ended.
        QCOMPARE(opened, 1);
        QCOMPARE(sentMatching(QStringLiteral("LogCtrl")), statements);
        QVERIFY2(storedStreams(log).contains(stored), qPrintable(storedStreams(log).join(u'\n')));
        QCOMPARE(m_boxes->count(UtDialogRequest::Message), 0);
    }

    // A refused save shows the server's error and offers the settings
    // again; cancelled then, the window reads the streams again.
    void refusedLogSettingsReadTheStreamsAgain()
    {
        FWndLog *view = openReady(QStringLiteral("security"));
        QVERIFY(view);
        QAction *entry = view->menuAction(FWndLog::IdLogSettings);
        QVERIFY(waitUntil([&] { return entry->isEnabled(); }));
        int shown = 0;
        answerModals([&shown](QDialog *d) {
            auto *dialog = qobject_cast<FDlgLogSettings *>(d);
            // Only the first showing is edited and confirmed. The second is left untouched, so its
            // result stays a rejection and the window takes it as cancelled.
            if (dialog && ++shown == 1) {
                dialog->m_chkFile->click();
                dialog->m_pbtnOK->click();
            }
        });
        m_sim->failOn(QStringLiteral("LogCtrl"), 302, 0, 1);
        m_sim->clearStatements();
        entry->trigger();
        // The dictionary is built again once the new table has loaded.
        QVERIFY(waitUntil([&] {
            return view->logTable() && view->logTable()->isLoaded() && view->logDict().find(QStringLiteral("security"))
                   && entry->isEnabled();
        }));
        QCOMPARE(shown, 2);
        QCOMPARE(m_boxes->count(UtDialogRequest::Message), 1);
        // Exactly one full read of the streams must follow the cancelled dialog. Statements were
        // cleared before the trigger, so the window's first load is not counted.
        QVERIFY(sentMatching(QStringLiteral("^select LogName, StreamURL.* from Log$")).size() == 1);
        QVERIFY(storedStreams(QStringLiteral("security")).contains(
            QStringLiteral("security|file:///var/log/postbay/security.log|0|5|2|10485760")));
        // The window shows the server's state again.
        LogDict::DBRowsCpy *streams = view->logDict().find(QStringLiteral("security"));
        QVERIFY(streams && streams->file());
        // The refused edit had set the flags in the window's copy. Reading 0 here shows that the
        // copy was replaced and that the next opening will not offer a state the server does not
        // have.
        QCOMPARE(streams->file()->text("StreamFlags"), QStringLiteral("0"));
    }

    void highlightingThroughTheWindow()
    {
        FWndLog *view = openReady(QStringLiteral("mail"));
        QVERIFY(view);
        QAction *entry = view->menuAction(FWndLog::IdRegExp);
        QVERIFY(waitUntil([&] { return entry->isEnabled(); }));
        // The first line wholly in view.
        const int top = view->contentsY() / view->lineHeight() + 1;
        const QString line = view->getLine(top);
        QVERIFY(!line.isEmpty());
        // The beginning of that very line becomes the rule's text, so the rule is sure to match a
        // line that can be seen and its colour can be looked up on the screen.
        const QString condition = line.left(12);
        answerModals([&](QDialog *d) {
            // One driver serves both dialogs. The click on Edit below opens the rule dialog while
            // the list dialog is still being driven, so this function is entered a second time
            // from within itself.
            if (auto *rule = qobject_cast<FDlgLogRegExpEdit *>(d)) {
                rule->m_edRegExp->setText(condition);
                rule->m_chkIsRegExp->setChecked(false);
                rule->m_cboColor->setCurrentIndex(5);
                rule->m_btnOk->click();
                return;
            }
            auto *rules = qobject_cast<FDlgLogRegExp *>(d);
            if (!rules)
                return;
            FWndLogRegExp *list = rules->list();
            list->selectItem(static_cast<VBaseListItem *>(list->m_list->topLevelItem(0)));
            list->m_btnEdit->click();
            rules->m_btnOk->click();
        });
        m_sim->clearStatements();
        entry->trigger();
        // The list of rules and the editor opened from it.
        QCOMPARE(m_boxes->count(UtDialogRequest::Modal), 2);
        const QStringList changes = sentMatching(QStringLiteral("^update LogHighlighting"));
        // One rule was edited, so one update may go out; the other rules must not be written
        // again.
        QCOMPARE(changes.size(), 1);
        QVERIFY2(changes.first().contains(QStringLiteral("#ffccff")), qPrintable(changes.first()));
        QVERIFY(!view->regExpTable()->isChanged());
        QCOMPARE(view->rules().first().color, QColor(255, 204, 255));
        QCOMPARE(view->rules().first().condition, condition);
        // The line is painted in the new colour.
        QVERIFY(waitUntil([&] {
            const QImage grab = view->viewport()->grab().toImage();
            const int y = (top * view->lineHeight() - view->contentsY()) * grab.height() / view->viewport()->height()
                          + 2;
            return grab.pixelColor(grab.width() - 3, y) == QColor(255, 204, 255);
        }));
        QCOMPARE(m_boxes->count(UtDialogRequest::Message), 0);
    }

    void highlightingCancelledSendsNothing()
    {
        FWndLog *view = openReady(QStringLiteral("mail"));
        QVERIFY(view);
        QAction *entry = view->menuAction(FWndLog::IdRegExp);
        QVERIFY(waitUntil([&] { return entry->isEnabled(); }));
        const int rules = int(view->regExpTable()->rows().size());
        answerModals([](QDialog *d) {
            if (auto *dialog = qobject_cast<FDlgLogRegExp *>(d)) {
                FWndLogRegExp *list = dialog->list();
                list->selectItem(static_cast<VBaseListItem *>(list->m_list->topLevelItem(0)));
                // The rule disappears from the dialog's list. Cancel must keep that from reaching
                // the window's table, hence the check of the row count and of isChanged() besides
                // the one for statements.
                list->m_btnRemove->click();
                dialog->m_btnCancel->click();
            }
        });
        m_sim->clearStatements();
        entry->trigger();
        QVERIFY(sentMatching(QStringLiteral("LogHighlighting")).isEmpty());
        QVERIFY(!view->regExpTable()->isChanged());
        QCOMPARE(int(view->regExpTable()->rows().size()), rules);
    }

    void categoriesThroughTheDebugWindow()
    {
        FWndLog *view = openReady(QStringLiteral("debug"));
        QVERIFY(view);
        QAction *entry = view->menuAction(FWndLog::IdMessages);
        QVERIFY(entry);
        QStringList shown;
        answerModals([&](QDialog *d) {
            auto *dialog = qobject_cast<FDlgLogEvent *>(d);
            if (!dialog)
                return;
            shown.clear();
            for (int i = 0; i < dialog->m_lvEvent->topLevelItemCount(); ++i) {
                QTreeWidgetItem *group = dialog->m_lvEvent->topLevelItem(i);
                shown << group->text(0);
                for (int j = 0; j < group->childCount(); ++j) {
                    auto *c = static_cast<LogEventItem *>(group->child(j));
                    // The state is written down before it is switched, so the list holds what the
                    // dialog showed on opening: "103 0" is category 103, off. Group titles stand
                    // between the categories and count towards the 15 entries.
                    shown << QStringLiteral("%1 %2").arg(c->id()).arg(c->isOn());
                    if (c->id() == 103 || c->id() == 101)
                        c->setOn(!c->isOn());
                }
            }
            dialog->m_btnOk->click();
        });
        m_sim->clearStatements();
        entry->trigger();
        QCOMPARE(shown.size(), 15);
        QCOMPARE(shown.first(), QStringLiteral("SMTP server"));
        QVERIFY(shown.contains(QStringLiteral("103 0")));
        // The order is part of the check: the states are queried on opening, then 101 is switched
        // off with '4' and 103 on with '3'. The categories that were not touched send nothing.
        QCOMPARE(sentMatching(QStringLiteral("LogEvent|LogCtrl")),
                 QStringList({"select LogEvent('debug')", "select LogCtrl('debug', '4', '101')",
                              "select LogCtrl('debug', '3', '103')"}));
        // The next opening shows the new states; Cancel there sends nothing.
        answerModals([&](QDialog *d) {
            auto *dialog = qobject_cast<FDlgLogEvent *>(d);
            if (!dialog)
                return;
            shown.clear();
            for (int i = 0; i < dialog->m_lvEvent->topLevelItemCount(); ++i) {
                QTreeWidgetItem *group = dialog->m_lvEvent->topLevelItem(i);
                for (int j = 0; j < group->childCount(); ++j) {
                    auto *c = static_cast<LogEventItem *>(group->child(j));
                    shown << QStringLiteral("%1 %2").arg(c->id()).arg(c->isOn());
                    // Every category is switched here, so that a Cancel that saved anything would
                    // show up in the statements.
                    c->setOn(!c->isOn());
                }
            }
            dialog->m_btnCancel->click();
        });
        m_sim->clearStatements();
        entry->trigger();
        QVERIFY(shown.contains(QStringLiteral("103 1")));
        QVERIFY(shown.contains(QStringLiteral("101 0")));
        // The pattern leaves LogEvent out on purpose, since opening the dialog may query the
        // states again; just the changes must be missing.
        QCOMPARE(sentMatching(QStringLiteral("LogCtrl")), QStringList());
        QCOMPARE(m_boxes->count(UtDialogRequest::Message), 0);
    }

    void readOnlyLogin()
    {
        // Gives all rules the same order, a state the dialog repairs when it opens. It is done in
        // the engine before the new login, so the window loads the duplicates.
        QVERIFY(m_sim->engine().updateRows(QStringLiteral("LogHighlighting"), {{"Order", "1"}}));
        QVERIFY(reopen(true));
        // A failing check leaves the test at once, so the write login is restored by a guard;
        // otherwise the tests that follow would run on the read-only console.
        auto restore = qScopeGuard([this] { QVERIFY(reopen(false)); });
        AlertRecorder alerts;
        FWndLog *debug = openReady(QStringLiteral("debug"));
        QVERIFY(debug);
        // With this login the debug window has no entries for the messages and for clearing at
        // all, while the log settings below exist and are disabled.
        QVERIFY(!debug->menuAction(FWndLog::IdMessages));
        QVERIFY(!debug->menuAction(FWndLog::IdClear));
        FWndLog *view = openReady(QStringLiteral("mail"));
        QVERIFY(view);
        pumpFor(200);
        QVERIFY(!view->menuAction(FWndLog::IdLogSettings)->isEnabled());
        QAction *entry = view->menuAction(FWndLog::IdRegExp);
        QVERIFY(waitUntil([&] { return entry->isEnabled(); }));
        QStringList orders;
        // Starts at -1 so that a dialog that did not open fails the comparison with 0.
        int boxesAtOpen = -1;
        answerModals([&](QDialog *d) {
            auto *dialog = qobject_cast<FDlgLogRegExp *>(d);
            if (!dialog)
                return;
            boxesAtOpen = m_boxes->count(UtDialogRequest::Message);
            FWndLogRegExp *list = dialog->list();
            for (int i = 0; i < list->m_list->topLevelItemCount(); ++i)
                orders << QString::number(static_cast<FLogRegExpItem *>(list->m_list->topLevelItem(i))->order());
            dialog->m_btnOk->click();
        });
        m_sim->clearStatements();
        entry->trigger();
        // The repair could not be saved: the debug log says so, no box.
        QCOMPARE(boxesAtOpen, 0);
        // All four rules had the order 1 and are numbered again by their place in the list.
        QCOMPARE(orders, QStringList({"1", "2", "3", "4"}));
        QVERIFY(!alerts.alerts.isEmpty());
        // OK saves the repaired orders and shows the server's refusal.
        QCOMPARE(m_boxes->count(UtDialogRequest::Message), 1);
        QCOMPARE(m_boxes->requests.last().icon, QMessageBox::Warning);
        QVERIFY(!m_boxes->requests.last().text.isEmpty());
        // The refusal comes from the server: the window did send its update with the read-only
        // login.
        QVERIFY(!sentMatching(QStringLiteral("^update LogHighlighting")).isEmpty());
    }
};

VARDO_TEST_MAIN(TestLogWindows)
} // namespace tst_logwindows
#include "tst_logwindows.moc"
