// The dialogs of the log windows against the stand-in server with sample
// data: the output settings of a log's streams, the highlighting rules and
// the debug-message categories.

#include "TestMain.h"

#include "AlertRecorder.h"
#include "CColorItem.h"
#include "DBConn.h"
#include "DBRow.h"
#include "FDlgLogEvent.h"
#include "FDlgLogRegExp.h"
#include "FDlgLogRegExpEdit.h"
#include "FDlgLogSettings.h"
#include "FLogRegExpItem.h"
#include "FLogTable.h"
#include "FWndLogRegExp.h"
#include "FormServer.h"
#include "LogDict.h"
#include "LogEventItem.h"
#include "SimLogs.h"
#include "UtKontainer.h"
#include "UtUtils.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QSettings>
#include <QTabWidget>
#include <QTreeWidget>

#include <functional>

#include <memory>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logdialogs {

namespace {

// The stand-in's stream rows as "LogName|StreamURL|StreamFlags|RotateCount|RotateFlags|MaxSize".
QStringList streamTexts(FormServer &server, const QString &log)
{
    // The log name is compared whole, so one log's name never picks up rows of another that merely
    // begins with it. Only the first six columns are kept; whatever the server stores after them
    // stays out of the comparison.
    QStringList out;
    for (const QString &row : server.rowTexts(QStringLiteral("Log"))) {
        if (row.section(u'|', 0, 0) == log)
            out << row.section(u'|', 0, 5);
    }
    return out;
}

// A local table of stream rows given as "log|url|flags|count|rotate|size".
std::unique_ptr<FLogTable> localTable(const QStringList &rows)
{
    // Made without a connection, unlike the table in loadStreams, so these rows exist in memory
    // only and a test reads the dialog's result straight from them.
    auto table = std::make_unique<FLogTable>(nullptr);
    for (const QString &text : rows) {
        const QStringList v = text.split(u'|');
        DBRow *row = table->append();
        row->set("LogName", v.value(0));
        row->set("StreamURL", v.value(1));
        row->set("StreamFlags", v.value(2));
        row->set("RotateCount", v.value(3));
        row->set("RotateFlags", v.value(4));
        row->set("MaxSize", v.value(5));
        // Not taken from the text, so every local row starts with the same value here.
        row->set("NextRotate", QStringLiteral("0"));
    }
    return table;
}

QStringList rowTexts(const FLogTable &table)
{
    // Every column of every row is taken, including those the six-field texts of the tests don't
    // name, so comparing two such lists shows any write to the table at all.
    QStringList out;
    for (const auto &row : table.rows()) {
        QStringList cells;
        for (int i = 0; i < row->count(); ++i)
            cells << row->text(i);
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

// Drives the log dialogs against one simulated server that lives for the whole run. Before each
// test, and each data row of one, init() refills the rows the tests alter and installs a new
// recorder for message boxes and modal dialogs. A typical test loads a table, opens a dialog on
// its rows, works the controls, accepts, and then compares the table, the statements the server
// received and the recorded requests. Dialogs for streams and rules only change the table, and
// synSave() sends the changes; the category dialog sends its own calls on accept.
class TestLogDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<FormServer> m_server;
    // Holds what the dialogs asked of the user, and answers it. It is made anew in init(), so
    // counts such as requests.size() cover the running test alone.
    std::unique_ptr<SeamRecorder> m_seam;

    // Statements are gathered session by session, so the list is in time order only within a
    // session. Tests call clearStatements() just before the step they look at, otherwise the
    // loading selects would be in the list too.
    QStringList sent() const
    {
        QStringList all;
        for (quint32 session : m_server->sim.statementSessions())
            all += m_server->sim.statements(session);
        return all;
    }

    // The stream table as the log window loads it, with its dictionary.
    std::unique_ptr<FLogTable> loadStreams(LogDict &dict)
    {
        // The dictionary's entries point at rows of this table. The dialogs write through those
        // pointers and table->synSave() sends the result, so the table has to live as long as the
        // entries are used. A failed select gives null, which callers check first.
        auto table = std::make_unique<FLogTable>(utDB());
        if (!table->synSelect())
            return nullptr;
        dict.setRowsDict(*table);
        return table;
    }

private slots:
    // The rule dialog is answered by `drive`; boxes with OK.
    void answerRules(std::function<void(FDlgLogRegExpEdit *)> drive)
    {
        // The answer is kept and called later, when a dialog opens, so `drive` is captured by
        // copy. A message box is no FDlgLogRegExpEdit, the cast gives null, and the box gets the
        // OK set above.
        m_seam->answer = [drive](const UtDialogRequest &r) {
            UtDialogAnswer a;
            a.button = QMessageBox::Ok;
            if (auto *dialog = qobject_cast<FDlgLogRegExpEdit *>(r.dialog)) {
                // The driver has to end the dialog by a click on one of its buttons, since the
                // dialog's own result is handed back as the answer. Without a click it stays 0,
                // which counts as rejected.
                drive(dialog);
                a.result = dialog->result();
            }
            return a;
        };
    }

    // QtTest runs only private slots that take no arguments and return nothing, so this helper and
    // its neighbours can stand among the slots without being run as tests.
    std::unique_ptr<DBTable> loadRules()
    {
        auto table = std::make_unique<DBTable>(utDB(), QStringLiteral("LogHighlighting"), FDlgLogRegExp::columns(),
                                               true, true);
        if (!table->synSelect())
            return nullptr;
        return table;
    }

    // The list's rows as "description:order:enabled" in list order.
    static QStringList shownRules(FWndLogRegExp *list)
    {
        // The order and the enabled state come from the item rather than from the visible texts,
        // as the columns show only the description and the condition.
        QStringList out;
        for (int i = 0; i < list->m_list->topLevelItemCount(); ++i) {
            auto *item = static_cast<FLogRegExpItem *>(list->m_list->topLevelItem(i));
            out << QStringLiteral("%1:%2:%3").arg(item->text(0)).arg(item->order()).arg(item->isOn() ? 1 : 0);
        }
        return out;
    }

    // `row` is a position in list order from 0 and has to exist, because the item is used without
    // a check.
    static void select(FWndLogRegExp *list, int row)
    {
        list->selectItem(static_cast<VBaseListItem *>(list->m_list->topLevelItem(row)));
    }

    // The server's rules as "description|order|enabled|condition|regexp|colour", sorted by order.
    QStringList storedRules()
    {
        // Read from the simulated server directly, not through a DBTable, so the result shows what
        // has really arrived there and not what a client table holds.
        const SimResult all = m_server->sim.rows(QStringLiteral("LogHighlighting"));
        QList<QMap<QString, QString>> rows;
        for (const QVariantList &row : all.rows) {
            QMap<QString, QString> cells;
            for (int i = 0; i < all.columns.size() && i < row.size(); ++i)
                cells.insert(all.columns.at(i).name, row.at(i).toString());
            rows << cells;
        }
        // Orders are compared as numbers: after an insertion they may be 1, 2, 12, 22, 32, and as
        // texts "12" would come before "2". Rows with equal orders may come out in any sequence,
        // so a test with ties should look at the order column only.
        std::sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) {
            return a.value("Order").toInt() < b.value("Order").toInt();
        });
        QStringList out;
        for (const auto &r : rows)
            out << QStringList{r.value("Description"), r.value("Order"), r.value("Enabled"), r.value("Condition"),
                               r.value("IsRegularExpression"), r.value("Color")}
                       .join(u'|');
        // A condition may itself contain the separator, as "refused|rejected" does, so these texts
        // are good for whole comparison, while only the fields before the condition can be cut out
        // by position.
        return out;
    }

    // The server is started once and shared by all tests, so whatever a test changes on it outside
    // the tables refilled by init(), such as the login, must be put back by that test.
    void initTestCase()
    {
        m_server = std::make_unique<FormServer>();
        QString error;
        QVERIFY2(m_server->start(false, &error), qPrintable(error));
        QVERIFY2(m_server->sim.engine().fillSampleData(&error), qPrintable(error));
        // Message boxes take their caption from this setting; the tests compare the captions with
        // the same word.
        kont()->save(QLatin1String(utKontCaption), QStringLiteral("Console"));
    }

    // The recorder goes first, so that its hook is removed before the server is torn down.
    void cleanupTestCase()
    {
        m_seam.reset();
        m_server.reset();
    }

    // Faults set by an earlier test are removed first, since one that is still pending would hit
    // the statements of the next test. The two tables are emptied before the refill so that added,
    // changed and deleted rows don't survive.
    void init()
    {
        m_server->sim.clearFaults();
        QVERIFY(m_server->sim.engine().clearTable(QStringLiteral("Log")));
        QVERIFY(m_server->sim.engine().clearTable(QStringLiteral("LogHighlighting")));
        QString error;
        QVERIFY2(m_server->sim.engine().fillSampleData(&error), qPrintable(error));
        // The statements are cleared after the refill, so sent() starts from an empty list.
        m_server->sim.clearStatements();
        m_seam = std::make_unique<SeamRecorder>();
    }

    // The seam's hook before the recorder comes back only when each
    // recorder goes before the next one comes.
    void cleanup() { m_seam.reset(); }

    // ---- Output settings ----

    void settingsShowTheStoredStreams()
    {
        LogDict dict;
        auto table = loadStreams(dict);
        QVERIFY(table);
        LogDict::DBRowsCpy *entry = dict.find(QStringLiteral("security"));
        QVERIFY(entry && entry->file() && entry->syslog());
        // The dialog takes three row pointers, one slot each for the file, syslog and RADIUS
        // stream, and a null slot means the log has no such stream.
        FDlgLogSettings dialog(nullptr, table.get(), entry->rows);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Log security"));
        QCOMPARE(dialog.m_ledPath->text(), QStringLiteral("security.log"));
        QVERIFY(dialog.m_chkFile->isChecked());
        QVERIFY(dialog.m_chkRotation->isChecked());
        QVERIFY(dialog.m_rbRotateDay->isChecked());
        QVERIFY(dialog.m_chkSize->isChecked());
        // The box counts in KB while the row stores bytes: 10485760 / 1024 = 10240.
        QCOMPARE(dialog.m_spnSize->value(), 10240);
        QCOMPARE(dialog.m_spnKeep->value(), 5);
        QVERIFY(dialog.m_chkSyslog->isChecked());
        QCOMPARE(dialog.m_ledSyslogServer->text(), QStringLiteral("127.0.0.1:514"));
        QCOMPARE(dialog.m_cboFacility->currentIndex(), 4);
        QCOMPARE(dialog.m_cboSeverity->currentIndex(), 5);
        QCOMPARE(dialog.m_cboFacility->count(), 24);
        QCOMPARE(dialog.m_cboSeverity->count(), 8);
        QVERIFY(dialog.m_grpRadius->isHidden());
        QVERIFY(dialog.m_ledPath->isEnabled());
        QVERIFY(dialog.m_rbRotateHour->isEnabled());
        QVERIFY(dialog.m_ledSyslogServer->isEnabled());
    }

    void settingsWithoutEditsChangeNothing_data()
    {
        // Each sample log is its own data row, so that every combination of streams in the sample
        // data passes through the dialog once.
        QTest::addColumn<QString>("log");
        for (const QString &log : SimLogs::sampleLogNames())
            QTest::newRow(qPrintable(log)) << log;
    }
    void settingsWithoutEditsChangeNothing()
    {
        QFETCH(QString, log);
        LogDict dict;
        auto table = loadStreams(dict);
        QVERIFY(table);
        LogDict::DBRowsCpy *entry = dict.find(log);
        QVERIFY(entry);
        // Taken from the server before the dialog opens. The test then has two proofs: no
        // statement is sent by the save, and the stored rows read the same afterwards.
        const QStringList before = streamTexts(*m_server, log);
        FDlgLogSettings dialog(nullptr, table.get(), entry->rows);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_seam->requests.isEmpty());
        m_server->sim.clearStatements();
        // The save is called although nothing was edited. A dialog that wrote its shown values
        // back in another form would mark the row as changed, and a statement would appear here.
        QVERIFY(table->synSave());
        QVERIFY2(sent().isEmpty(), qPrintable(sent().join(u'\n')));
        QCOMPARE(streamTexts(*m_server, log), before);
    }

    // Each row names a log, the edit to make, the exact calls the save must send, in order, and
    // one stream row that must be stored afterwards.
    void settingsEditsBecomeLogControlCalls_data()
    {
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("stored");
        // Switching a stream off keeps its row and its rotation values; only the flags change,
        // from 0 to 131072, which is how a switched-off stream is stored.
        QTest::newRow("file off")
            << "security" << "fileOff"
            << QStringList{"select LogCtrl('security', 6, 'file:///var/log/postbay/security.log', 131072)"}
            << "security|file:///var/log/postbay/security.log|131072|5|2|10485760";
        // The mail log has no syslog stream yet, so a new row is added. List positions 16 and 4 go
        // in front of the at sign as 16:4, and the rotation values are all 0.
        QTest::newRow("syslog on")
            << "mail" << "syslogOn"
            << QStringList{"select LogCtrl('mail', 7, 'syslog://16:4@logs.example.com:1514', 0, 0, 0, 0)"}
            << "mail|syslog://16:4@logs.example.com:1514|0|0|0|0";
        // The edit sets 2048 KB, which is stored as 2048 * 1024 = 2097152 bytes. The count and the
        // period are left out of the call because they did not change.
        QTest::newRow("size")
            << "mail" << "size"
            << QStringList{"select LogCtrl('mail', 10, 'file:///var/log/postbay/mail.log', 2097152)"}
            << "mail|file:///var/log/postbay/mail.log|0|5|2|2097152";
        // Two changed columns give two calls, the number of kept files first and the period
        // second. The month button is stored as 4, where the sample's day was 2.
        QTest::newRow("period and keep")
            << "config" << "period"
            << QStringList{"select LogCtrl('config', 11, 'file:///var/log/postbay/config.log', 7)",
                           "select LogCtrl('config', 9, 'file:///var/log/postbay/config.log', 4)"}
            << "config|file:///var/log/postbay/config.log|0|7|4|10485760";
        // The URL identifies the stream, so a new name cannot be an update: a stream with the new
        // URL is added with the old size, period and count, and then the old one is deleted. The
        // directory in front of the name stays.
        QTest::newRow("file name")
            << "config" << "name"
            << QStringList{"select LogCtrl('config', 7, 'file:///var/log/postbay/changes.log', 0, 2, 10485760, 5)",
                           "select LogCtrl('config', 8, 'file:///var/log/postbay/config.log')"}
            << "config|file:///var/log/postbay/changes.log|0|5|2|10485760";
        // The counterpart of the first row for syslog: the row is kept with the off flag, so its
        // server, facility and severity are still there.
        QTest::newRow("syslog off")
            << "security" << "syslogOff"
            << QStringList{"select LogCtrl('security', 6, 'syslog://4:5@127.0.0.1:514', 131072)"}
            << "security|syslog://4:5@127.0.0.1:514|131072|0|0|0";
    }
    void settingsEditsBecomeLogControlCalls()
    {
        QFETCH(QString, log);
        QFETCH(QString, edit);
        QFETCH(QStringList, statements);
        QFETCH(QString, stored);
        LogDict dict;
        auto table = loadStreams(dict);
        QVERIFY(table);
        LogDict::DBRowsCpy *entry = dict.find(log);
        QVERIFY(entry);
        FDlgLogSettings dialog(nullptr, table.get(), entry->rows);
        if (edit == "fileOff") {
            // The boxes are clicked rather than set, so the dialog goes through the same signals
            // as with a user, including the enabling and disabling of the dependent fields.
            dialog.m_chkFile->click();
        } else if (edit == "syslogOn") {
            // The edit only means something if syslog starts switched off; had the sample data
            // changed, the click below would switch it off instead.
            QVERIFY(!dialog.m_chkSyslog->isChecked());
            dialog.m_chkSyslog->click();
            dialog.m_ledSyslogServer->setText(QStringLiteral("logs.example.com:1514"));
            dialog.m_cboFacility->setCurrentIndex(16);
            dialog.m_cboSeverity->setCurrentIndex(4);
        } else if (edit == "size") {
            dialog.m_spnSize->setValue(2048);
        } else if (edit == "period") {
            dialog.m_rbRotateMonth->click();
            dialog.m_spnKeep->setValue(7);
        } else if (edit == "name") {
            dialog.m_ledPath->setText(QStringLiteral("changes.log"));
        } else if (edit == "syslogOff") {
            dialog.m_chkSyslog->click();
            QVERIFY(!dialog.m_ledSyslogServer->isEnabled());
        }
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_seam->requests.isEmpty());
        // Cleared after accept, so the comparison below covers the save alone.
        m_server->sim.clearStatements();
        QVERIFY2(table->synSave(), qPrintable(table->errorText()));
        // The whole list is compared, so an extra call or another order fails as well as a missing
        // one.
        QCOMPARE(sent(), statements);
        // Only containment is asked for, since the log's other streams are in the list too.
        QVERIFY(streamTexts(*m_server, log).contains(stored));
        // A new row takes its slot of the entry.
        if (edit == "syslogOn")
            QCOMPARE(entry->syslog(), dialog.syslogRow());
    }

    // Each row gives the field to fill, its text, whether the stream's box is on, the expected
    // warning and the tab page the dialog must end on: 0 for file, 1 for syslog.
    void settingsInputChecks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("page");
        const QString longName = QString(200, u'a');
        // The accented letter takes two bytes in UTF-8, so 99 * 2 + 2 = 200 bytes from just 101
        // characters. A limit counted in characters would let this name through.
        const QString wideName = QString(99, QChar(0xe9)) + u'a' + u'b'; // 200 bytes
        QTest::newRow("name 200 bytes") << "file" << longName << true << "Log file name is too long." << 0;
        // The length is checked even when the logging is switched off. The same holds for the
        // server name below.
        QTest::newRow("name 200 bytes, off") << "file" << longName << false << "Log file name is too long." << 0;
        QTest::newRow("name 200 UTF-8 bytes") << "file" << wideName << true << "Log file name is too long." << 0;
        QTest::newRow("name empty") << "file" << "" << true << "You must specify log file name." << 0;
        // The backslash is escaped for C++; the name tried is a\b.log.
        QTest::newRow("name with backslash") << "file" << "a\\b.log" << true << "Log file name is not valid." << 0;
        QTest::newRow("name dot") << "file" << "." << true << "Log file name is not valid." << 0;
        QTest::newRow("name dot dot") << "file" << ".." << true << "Log file name is not valid." << 0;
        QTest::newRow("server 200 bytes") << "syslog" << QString(200, u'h') << false << "Syslog server name is too long." << 1;
        QTest::newRow("server empty") << "syslog" << "" << true << "You must specify Syslog server." << 1;
        QTest::newRow("server with at") << "syslog" << "a@b" << true << "Syslog server name is not valid." << 1;
        QTest::newRow("server with path") << "syslog" << "h/x" << true << "Syslog server name is not valid." << 1;
        // Together with the row below this marks both ends outside the allowed port range of 1 to
        // 65535.
        QTest::newRow("server port 0") << "syslog" << "host:0" << true << "Syslog server name is not valid." << 1;
        QTest::newRow("server port 65536") << "syslog" << "host:65536" << true << "Syslog server name is not valid." << 1;
    }
    void settingsInputChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(bool, on);
        QFETCH(QString, message);
        QFETCH(int, page);
        LogDict dict;
        auto table = loadStreams(dict);
        QVERIFY(table);
        LogDict::DBRowsCpy *entry = dict.find(QStringLiteral("security"));
        // All columns of the local table are noted, to show at the end that a refused dialog has
        // written nothing, not even fields that were in order.
        const QStringList before = rowTexts(*table);
        FDlgLogSettings dialog(nullptr, table.get(), entry->rows);
        // The dialog is shown so that its staying open after accept() can be seen. Its result
        // alone would not tell, because it is 0, the same as Rejected, from the start.
        dialog.show();
        // The other page is current, so that the check must switch.
        dialog.m_tabwLog->setCurrentIndex(1 - page);
        QLineEdit *edit = field == "file" ? static_cast<QLineEdit *>(dialog.m_ledPath)
                                          : static_cast<QLineEdit *>(dialog.m_ledSyslogServer);
        QAbstractButton *box = field == "file" ? static_cast<QAbstractButton *>(dialog.m_chkFile)
                                               : static_cast<QAbstractButton *>(dialog.m_chkSyslog);
        // What the user could not type: as if loaded.
        edit->setValidator(nullptr);
        edit->setText(text);
        // The file field gets its validator back before accept(), so the check meets it as the
        // dialog normally has it; the syslog field is left with none.
        edit->setValidator(field == "file" ? FDlgLogSettings::fileNameValidator() : nullptr);
        // Clicked only when the state differs, as a click on a box that is already right would
        // reverse it.
        if (box->isChecked() != on)
            box->click();
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // Exactly one box: the checks stop at the first text that is refused.
        QCOMPARE(m_seam->requests.size(), 1);
        QCOMPARE(m_seam->requests.first().icon, QMessageBox::Warning);
        QCOMPARE(m_seam->requests.first().text, message);
        QCOMPARE(m_seam->requests.first().caption, QStringLiteral("Console"));
        QCOMPARE(dialog.m_tabwLog->currentIndex(), page);
        // A disabled field (its logging off) cannot take the focus.
        if (edit->isEnabled())
            QCOMPARE(dialog.focusWidget(), static_cast<QWidget *>(edit));
        QCOMPARE(rowTexts(*table), before);
    }

    // The other side of the limits above: 199 bytes pass, whether as 199 letters or as 99 * 2 + 1
    // bytes in 100 characters. Dots are refused only when the whole name is "." or "..".
    void settingsNamesThatPass_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("199 bytes") << QString(199, u'a');
        QTest::newRow("199 UTF-8 bytes") << QString(99, QChar(0xe9)) + u'a';
        QTest::newRow("dots inside") << "a..b.log";
    }
    void settingsNamesThatPass()
    {
        QFETCH(QString, name);
        auto table = localTable({"l|file:///d/x.log|0|0|0|0"});
        // The pointers refer to rows owned by `table`, which therefore has to outlive the dialog.
        // Slot 0 is the file stream; the log has no others.
        DBRow *rows[3] = {table->rows().front().get(), nullptr, nullptr};
        FDlgLogSettings dialog(nullptr, table.get(), rows);
        dialog.m_ledPath->setText(name);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_seam->requests.isEmpty());
        // Only the last part of the path is edited and the directory is put back in front of it.
        // The length limit applies to the name alone, as 199 bytes pass here although the full
        // path is longer.
        QCOMPARE(rows[0]->text("StreamURL"), "file:///d/" + name);
    }

    void streamsByKind()
    {
        // One log has two file streams, a syslog and a RADIUS stream, with a foreign log's row in
        // between, so that grouping by name and choosing by kind are both put to work.
        auto table = localTable({"a|file:///one.log|0|0|0|0", "a|syslog://1:2@h|0|0|0|0", "a|file:///two.log|0|0|0|0",
                                 "b|ftp://x|0|0|0|0", "a|radius://u:p@h|0|0|0|0", "c|xsyslog://3:3@h|0|0|0|0"});
        // Has to exist before setRowsDict(), which is where the alert about the unknown stream is
        // raised.
        AlertRecorder alerts;
        LogDict dict;
        dict.setRowsDict(*table);
        // The log "b" is listed although its only stream is of no known kind.
        QCOMPARE(dict.names(), QStringList({"a", "b", "c"}));
        const LogDict::DBRowsCpy *a = dict.find(QStringLiteral("a"));
        QVERIFY(a);
        // Of two file streams the later is offered.
        QCOMPARE(a->file()->text("StreamURL"), QStringLiteral("file:///two.log"));
        QCOMPARE(a->syslog()->text("StreamURL"), QStringLiteral("syslog://1:2@h"));
        QCOMPARE(a->radius()->text("StreamURL"), QStringLiteral("radius://u:p@h"));
        // A log whose streams are all unknown has an entry of three nulls.
        const LogDict::DBRowsCpy *b = dict.find(QStringLiteral("b"));
        QVERIFY(b && !b->file() && !b->syslog() && !b->radius());
        // One alert for six rows: the second file stream of "a" replaces the first silently, and
        // "xsyslog" counts as known.
        QCOMPARE(alerts.alerts, QStringList{"The 'b' log contains invalid stream 'ftp://x'."});
        // Kinds are found anywhere in the URL.
        QVERIFY(dict.find(QStringLiteral("c"))->syslog());
        // Log names are matched with their case.
        QVERIFY(!dict.find(QStringLiteral("A")));
        // The dialog edits the later file stream only.
        FDlgLogSettings dialog(nullptr, table.get(), dict.find(QStringLiteral("a"))->rows);
        QCOMPARE(dialog.m_ledPath->text(), QStringLiteral("two.log"));
    }

    // The accepted forms are a host name, an IPv4 address or an IPv6 address in brackets, each
    // with or without a port from 1 to 65535. Characters that would end or split the host part of
    // a URL are refused.
    void syslogServers_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("valid");
        QTest::newRow("host") << "host" << true;
        QTest::newRow("host and port") << "logs.example.com:1514" << true;
        QTest::newRow("IPv4") << "127.0.0.1" << true;
        QTest::newRow("IPv4 and port") << "10.0.0.1:65535" << true;
        QTest::newRow("IPv6") << "[::1]:514" << true;
        QTest::newRow("IPv6 without port") << "[fe80::1]" << true;
        QTest::newRow("port 0") << "host:0" << false;
        QTest::newRow("port 65536") << "host:65536" << false;
        QTest::newRow("empty port") << "host:" << false;
        QTest::newRow("at") << "a@b" << false;
        QTest::newRow("slash") << "h/x" << false;
        QTest::newRow("question mark") << "h?x" << false;
        QTest::newRow("hash") << "h#x" << false;
        // Four numbers with dots are not accepted as a host name when they fail as an address.
        QTest::newRow("bad IPv4") << "256.1.1.1" << false;
        // Without brackets the colons of an IPv6 address could not be told from the one before the
        // port. The next row shows that brackets are in turn kept for IPv6.
        QTest::newRow("bare IPv6") << "::1" << false;
        QTest::newRow("IPv4 in brackets") << "[127.0.0.1]" << false;
        QTest::newRow("two ports") << "h:1:2" << false;
        QTest::newRow("blank") << "h x" << false;
        QTest::newRow("leading hyphen") << "-h" << false;
        QTest::newRow("empty label") << "a..b" << false;
    }
    void syslogServers()
    {
        QFETCH(QString, server);
        QFETCH(bool, valid);
        QCOMPARE(FDlgLogSettings::isValidServer(server), valid);
    }

    // The slash stays with the directory, so directory and file put together give the path again:
    // "/a" becomes "/" and "a". Without a slash the directory is empty, and with one at the end
    // the file is.
    void pathsSplitAtTheLastSlash_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("dir");
        QTest::addColumn<QString>("file");
        QTest::newRow("dir and file") << "var/log/a.log" << "var/log/" << "a.log";
        QTest::newRow("file only") << "a.log" << "" << "a.log";
        QTest::newRow("dir only") << "var/log/" << "var/log/" << "";
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("root") << "/a" << "/" << "a";
    }
    void pathsSplitAtTheLastSlash()
    {
        QFETCH(QString, path);
        QFETCH(QString, dir);
        QFETCH(QString, file);
        // Both start with a text that no row expects, so an output that parsePath() left untouched
        // would show, above all where the result is empty.
        QString d = QStringLiteral("x");
        QString f = QStringLiteral("y");
        FDlgLogSettings::parsePath(path, d, f);
        QCOMPARE(d, dir);
        QCOMPARE(f, file);
    }

    // Stored values the dialog cannot show as they are stay as they are
    // unless their controls are edited.
    void settingsKeepWhatWasNotEdited_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("syslog");
        QTest::addColumn<int>("shownSize");
        // 1536 bytes are 1.5 KB and are shown as 1. Writing that back would store 1024, so the
        // size may only be written after an edit.
        QTest::newRow("1536 bytes") << "l|file:///d/x.log|0|3|1|1536" << "" << 1;
        // 2147483648 bytes are 2097152 KB, more than the box allows, so it shows its largest value
        // of 1048576, as it does for the next row. The stored size must not shrink to that.
        QTest::newRow("2 GiB") << "l|file:///d/x.log|0|3|1|2147483648" << "" << 1048576;
        QTest::newRow("4 GiB") << "l|file:///d/x.log|0|3|1|4294967296" << "" << 1048576;
        // Two things the controls cannot show: a period matching no single button, and a size of
        // 0, which the box shows as 1.
        QTest::newRow("rotation 7") << "l|file:///d/x.log|0|3|7|0" << "" << 1;
        QTest::newRow("other flag bits") << "l|file:///d/x.log|5|3|1|1024" << "" << 1;
        QTest::newRow("syslog host only") << "l|file:///d/x.log|0|0|0|0" << "l|syslog://host|0||||" << 1;
        QTest::newRow("syslog IPv6") << "" << "l|syslog://3:2@[::1]:514|0||||" << 1;
        // Streams that are off keep their off flag, and the empty rotation columns of the syslog
        // row are not filled with zeros.
        QTest::newRow("switched off") << "l|file:///d/x.log|131072|0|0|0" << "l|syslog://1:1@h|131072||||" << 1;
    }
    void settingsKeepWhatWasNotEdited()
    {
        QFETCH(QString, file);
        QFETCH(QString, syslog);
        QFETCH(int, shownSize);
        QStringList texts;
        if (!file.isEmpty())
            texts << file;
        if (!syslog.isEmpty())
            texts << syslog;
        auto table = localTable(texts);
        DBRow *rows[3] = {nullptr, nullptr, nullptr};
        // Counts the table rows handed out so far. With no file stream the syslog row is row 0 of
        // the table, yet it still has to go into slot 1.
        int i = 0;
        if (!file.isEmpty())
            rows[0] = table->rows().at(i++).get();
        if (!syslog.isEmpty())
            rows[1] = table->rows().at(i++).get();
        const QStringList before = rowTexts(*table);
        FDlgLogSettings dialog(nullptr, table.get(), rows);
        QCOMPARE(dialog.m_spnSize->value(), shownSize);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(m_seam->requests.isEmpty());
        QCOMPARE(rowTexts(*table), before);
    }

    void settingsSizeEditedFromALargeValue()
    {
        // The size is 2 to the power of 32, which does not fit into 32 bits; cut to that width it
        // would be read as 0.
        auto table = localTable({"l|file:///d/x.log|0|3|1|4294967296"});
        DBRow *rows[3] = {table->rows().front().get(), nullptr, nullptr};
        FDlgLogSettings dialog(nullptr, table.get(), rows);
        QCOMPARE(dialog.m_spnSize->value(), FDlgLogSettings::MaxSizeKB);
        dialog.m_spnSize->setValue(4096);
        dialog.accept();
        // After an edit the shown value counts: 4096 * 1024 = 4194304 bytes. The period, which was
        // not touched, keeps its stored 1.
        QCOMPARE(rows[0]->text("MaxSize"), QStringLiteral("4194304"));
        QCOMPARE(rows[0]->text("RotateFlags"), QStringLiteral("1"));
    }

    void settingsOfALogWithoutKnownStreams()
    {
        // Every row of the log is of no known kind: three null slots.
        auto table = localTable({"|radius2://x|0|0|0|0"});
        DBRow *rows[3] = {nullptr, nullptr, nullptr};
        FDlgLogSettings dialog(nullptr, table.get(), rows);
        // The log name here is empty, so only the fixed part of the title is left.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Log "));
        QVERIFY(!dialog.m_chkFile->isChecked());
        QVERIFY(dialog.m_rbRotateHour->isChecked());
        QCOMPARE(dialog.m_spnSize->value(), 1);
        QCOMPARE(dialog.m_spnKeep->value(), 0);
        QVERIFY(!dialog.m_ledPath->isEnabled());
        dialog.accept();
        // Accepting with both streams off must not create rows for them.
        QCOMPARE(table->rows().size(), std::size_t(1));
        // Switched on, the file stream becomes a new row with an empty name.
        FDlgLogSettings again(nullptr, table.get(), rows);
        again.m_chkFile->click();
        again.m_ledPath->setText(QStringLiteral("new.log"));
        again.accept();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        // The dialog puts the pointer to the row it created into the caller's array, so the array
        // has to stay valid as long as the dialog and shows the new stream afterwards.
        QVERIFY(rows[0]);
        QCOMPARE(rows[0]->text("LogName"), QString());
        // There was no earlier URL to take a directory from, so the name follows the root
        // directly.
        QCOMPARE(rows[0]->text("StreamURL"), QStringLiteral("file:///new.log"));
        QCOMPARE(rows[0]->text("StreamFlags"), QStringLiteral("0"));
        QCOMPARE(rows[0]->text("RotateFlags"), QStringLiteral("0"));
        // The size box shows 1 at the least, but the size was never edited, so the new row gets 0.
        QCOMPARE(rows[0]->text("MaxSize"), QStringLiteral("0"));
        QCOMPARE(rows[0]->text("RotateCount"), QStringLiteral("0"));
        QVERIFY(!rows[1]);
    }

    void settingsLeaveTheRadiusStreamAlone()
    {
        LogDict dict;
        auto table = loadStreams(dict);
        QVERIFY(table);
        LogDict::DBRowsCpy *entry = dict.find(QStringLiteral("mail"));
        QVERIFY(entry && entry->radius());
        // A copy of the row, not a pointer to it, since the comparison below needs the values from
        // before the dialog.
        const DBRow before = *entry->radius();
        FDlgLogSettings dialog(nullptr, table.get(), entry->rows);
        // Both other streams are changed, the file off and syslog on, so that the save has real
        // work to do while the RADIUS row must neither change nor show up in any statement.
        dialog.m_chkFile->click();
        dialog.m_chkSyslog->click();
        dialog.m_ledSyslogServer->setText(QStringLiteral("h"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        for (int i = 0; i < before.count(); ++i)
            QCOMPARE(entry->radius()->text(i), before.text(i));
        m_server->sim.clearStatements();
        QVERIFY(table->synSave());
        QVERIFY(!sent().join(u'\n').contains(QStringLiteral("radius")));
    }
    // ---- Highlighting rules ----

    void rulesListShowsTheRulesInOrder()
    {
        auto table = loadRules();
        QVERIFY(table);
        FDlgLogRegExp dialog(nullptr, table.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Highlighting"));
        FWndLogRegExp *list = dialog.list();
        // The sample orders run from 1 to 4 without ties, so opening the list has nothing to
        // repair, and the table is still unchanged further down.
        QCOMPARE(shownRules(list), QStringList({"Errors:1:1", "Warnings:2:1", "Refused connections:3:1",
                                                "Deliveries (off):4:0"}));
        QCOMPARE(list->m_list->headerItem()->text(0), QStringLiteral("Description"));
        QCOMPARE(list->m_list->headerItem()->text(1), QStringLiteral("Condition"));
        QCOMPARE(list->m_list->topLevelItem(2)->text(1), QStringLiteral("refused|rejected"));
        QCOMPARE(list->m_list->selectionMode(), QAbstractItemView::SingleSelection);
        auto *errors = static_cast<FLogRegExpItem *>(list->m_list->topLevelItem(0));
        QCOMPARE(errors->ruleColor(), QColor(255, 204, 204));
        QCOMPARE(errors->background(1).color(), QColor(255, 204, 204));
        QCOMPARE(list->cols().keyVer(), QStringLiteral("/Columns//LogRegularExpressions/ver"));
        QVERIFY(!table->isChanged());
        QVERIFY(m_seam->requests.isEmpty());
    }

    // The layout's name keeps its slash; the settings store collapses the
    // double slash, and the next list reads the layout back.
    void ruleColumnsAreRemembered()
    {
        auto table = loadRules();
        QVERIFY(table);
        {
            FDlgLogRegExp dialog(nullptr, table.get());
            // The width is an odd value that a default layout is unlikely to have. The block ends
            // here so that the dialog is gone, and its layout stored, before the settings are
            // read.
            dialog.list()->m_list->header()->resizeSection(0, 301);
        }
        // Writes the pending settings to the file, which is then read through a separate QSettings
        // object.
        kont()->syncSettings();
        QSettings stored(kont()->settingsFile(), QSettings::IniFormat);
        bool found = false;
        // Only the end of the key is compared, as a group may stand before it.
        for (const QString &key : stored.allKeys())
            found = found || key.endsWith(QStringLiteral("Columns/LogRegularExpressions/ver"));
        QVERIFY2(found, qPrintable(stored.allKeys().join(u' ')));
        FDlgLogRegExp again(nullptr, table.get());
        QCOMPARE(again.list()->m_list->header()->sectionSize(0), 301);
    }

    void rulesEditsReachTheServer_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("stored");
        // The new rule goes right after the selected one and gets 1 + 1 = 2. That number is taken
        // by Warnings, so the rules behind it move on in steps of ten, to 12, 22 and 32.
        QTest::newRow("add")
            << "add" << 0
            << QStringList{"Errors|1|1|ERROR|0|#ffcccc", "Mine|2|1|abc|1|#ccffff",
                           "Warnings|12|1|WARNING|0|#ffffcc", "Refused connections|22|1|refused|rejected|1|#ccddff",
                           "Deliveries (off)|32|0|delivered|0|#ccffcc"};
        // The edit replaces the texts, the regular-expression flag and the colour; the order and
        // the enabled state stay those of Warnings.
        QTest::newRow("edit")
            << "edit" << 1
            << QStringList{"Errors|1|1|ERROR|0|#ffcccc", "Mine|2|1|abc|1|#ccffff",
                           "Refused connections|3|1|refused|rejected|1|#ccddff", "Deliveries (off)|4|0|delivered|0|#ccffcc"};
        // The copy of the last rule gets order 5 and nothing has to move. Id is the one column
        // expected to differ, which the test checks separately.
        QTest::newRow("duplicate")
            << "duplicate" << 3
            << QStringList{"Errors|1|1|ERROR|0|#ffcccc", "Warnings|2|1|WARNING|0|#ffffcc",
                           "Refused connections|3|1|refused|rejected|1|#ccddff", "Deliveries (off)|4|0|delivered|0|#ccffcc",
                           "Deliveries (off)|5|0|delivered|0|#ccffcc"};
        // Removing leaves a gap: the others keep 2, 3 and 4 and only one row is touched.
        QTest::newRow("remove")
            << "remove" << 0
            << QStringList{"Warnings|2|1|WARNING|0|#ffffcc", "Refused connections|3|1|refused|rejected|1|#ccddff",
                           "Deliveries (off)|4|0|delivered|0|#ccffcc"};
        // Moving exchanges the orders of two neighbours, here 2 and 3, and leaves the rest alone.
        // Down does the same with the neighbour below.
        QTest::newRow("up")
            << "up" << 2
            << QStringList{"Errors|1|1|ERROR|0|#ffcccc", "Refused connections|2|1|refused|rejected|1|#ccddff",
                           "Warnings|3|1|WARNING|0|#ffffcc", "Deliveries (off)|4|0|delivered|0|#ccffcc"};
        QTest::newRow("down")
            << "down" << 0
            << QStringList{"Warnings|1|1|WARNING|0|#ffffcc", "Errors|2|1|ERROR|0|#ffcccc",
                           "Refused connections|3|1|refused|rejected|1|#ccddff", "Deliveries (off)|4|0|delivered|0|#ccffcc"};
        QTest::newRow("check box")
            << "check" << 3
            << QStringList{"Errors|1|1|ERROR|0|#ffcccc", "Warnings|2|1|WARNING|0|#ffffcc",
                           "Refused connections|3|1|refused|rejected|1|#ccddff", "Deliveries (off)|4|1|delivered|0|#ccffcc"};
    }
    void rulesEditsReachTheServer()
    {
        QFETCH(QString, action);
        QFETCH(int, selected);
        QFETCH(QStringList, stored);
        auto table = loadRules();
        QVERIFY(table);
        // The ids from before the action, so that a rule created by it can be recognised
        // afterwards.
        QStringList ids;
        for (const auto &row : table->rows())
            ids << row->text("Id");
        // Serves the actions that open the rule dialog, add and edit. A duplicate takes over its
        // texts as they are, so the name set here must not turn up there.
        answerRules([](FDlgLogRegExpEdit *d) {
            d->m_edDescp->setText(QStringLiteral("Mine"));
            d->m_edRegExp->setText(QStringLiteral("abc"));
            d->m_chkIsRegExp->setChecked(true);
            d->m_cboColor->setCurrentIndex(1);
            d->m_btnOk->click();
        });
        FDlgLogRegExp dialog(nullptr, table.get());
        FWndLogRegExp *list = dialog.list();
        select(list, selected);
        if (action == "add")
            list->m_btnAdd->click();
        else if (action == "edit")
            list->m_btnEdit->click();
        else if (action == "duplicate")
            list->duplicate();
        else if (action == "remove")
            list->m_btnRemove->click();
        else if (action == "up")
            list->m_btnUp->click();
        else if (action == "down")
            list->m_btnDown->click();
        else
            static_cast<FLogRegExpItem *>(list->m_list->topLevelItem(selected))->setOn(true);
        QVERIFY(table->isChanged());
        // Nothing reaches the server before the owner saves.
        m_server->sim.clearStatements();
        // Accepting the dialog leaves the changes in the table. The owner of the table decides
        // when they are sent, by synSave().
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(sent().isEmpty());
        QVERIFY2(table->synSave(), qPrintable(table->errorText()));
        QCOMPARE(storedRules(), stored);
        if (action == "add" || action == "duplicate") {
            // A random UUID (version 4) in braces and lower case: the third group starts with 4
            // and the fourth with 8, 9, a or b.
            static const QRegularExpression uuid(
                QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\\}$"));
            int fresh = 0;
            for (const auto &row : table->rows()) {
                if (!ids.contains(row->text("Id"))) {
                    ++fresh;
                    QVERIFY2(uuid.match(row->text("Id")).hasMatch(), qPrintable(row->text("Id")));
                }
            }
            // Exactly one new id means that the added or copied rule has its own and that no
            // existing rule had its id replaced.
            QCOMPARE(fresh, 1);
        }
        QCOMPARE(m_seam->count(UtDialogRequest::Message), 0);
    }

    void upOnTheFirstAndDownOnTheLast()
    {
        auto table = loadRules();
        QVERIFY(table);
        FDlgLogRegExp dialog(nullptr, table.get());
        FWndLogRegExp *list = dialog.list();
        select(list, 0);
        QVERIFY(!list->m_btnUp->isEnabled());
        // Called directly, because a click on a disabled button does nothing. This way the method
        // itself is shown to stop at the end of the list; the same goes for down() below.
        list->up();
        select(list, 3);
        QVERIFY(!list->m_btnDown->isEnabled());
        list->down();
        QVERIFY(!table->isChanged());
        QCOMPARE(shownRules(list).first(), QStringLiteral("Errors:1:1"));
    }

    void newRuleCancelledLeavesNoRow()
    {
        auto table = loadRules();
        QVERIFY(table);
        // QCOMPARE returns from the lambda when it fails, and the dialog then ends without a
        // click, which also counts as cancelled.
        answerRules([](FDlgLogRegExpEdit *d) {
            QCOMPARE(d->windowTitle(), QStringLiteral("Add Highlighting"));
            QCOMPARE(d->m_edDescp->text(), QStringLiteral("New Highlighting"));
            QCOMPARE(d->m_cboColor->currentIndex(), 0);
            d->m_btnCancel->click();
        });
        FDlgLogRegExp dialog(nullptr, table.get());
        FWndLogRegExp *list = dialog.list();
        select(list, 0);
        list->m_btnAdd->click();
        QCOMPARE(m_seam->count(UtDialogRequest::Modal), 1);
        QCOMPARE(shownRules(list), QStringList({"Errors:1:1", "Warnings:2:1", "Refused connections:3:1",
                                                "Deliveries (off):4:0"}));
        // The cancelled rule must leave no trace in the table, not even a row added and removed
        // again, or the owner would see unsaved changes.
        QVERIFY(!table->isChanged());
    }

    void newRuleWithItsDefaults()
    {
        auto table = loadRules();
        QVERIFY(table);
        answerRules([](FDlgLogRegExpEdit *d) {
            d->m_edRegExp->setText(QStringLiteral("x"));
            d->m_btnOk->click();
        });
        FDlgLogRegExp dialog(nullptr, table.get());
        dialog.list()->m_btnAdd->click();
        QVERIFY(table->synSave());
        // No rule was selected, so the new one goes to the front with order 1. It is enabled, is
        // no regular expression and has the first colour of the list.
        QVERIFY(storedRules().contains(QStringLiteral("New Highlighting|1|1|x|0|#ffffcc")));
    }

    // The description is checked first, so with both texts empty only its message appears.
    void ruleDialogRefusesEmptyTexts_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("message");
        QTest::newRow("no description") << "" << "x" << "Description cannot be empty.";
        QTest::newRow("no condition") << "d" << "" << "Condition is not defined.";
        QTest::newRow("neither") << "" << "" << "Description cannot be empty.";
    }
    void ruleDialogRefusesEmptyTexts()
    {
        QFETCH(QString, description);
        QFETCH(QString, condition);
        QFETCH(QString, message);
        auto table = loadRules();
        QVERIFY(table);
        // The row belongs to the table and is edited in place, so a copy of its values is needed
        // for the comparison at the end.
        DBRow *row = table->rows().front().get();
        const DBRow before = *row;
        FDlgLogRegExpEdit dialog(nullptr, row, false);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Highlighting"));
        dialog.show();
        dialog.m_edDescp->setText(description);
        dialog.m_edRegExp->setText(condition);
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QCOMPARE(m_seam->texts(), QStringList{message});
        QCOMPARE(m_seam->requests.first().icon, QMessageBox::Warning);
        QCOMPARE(m_seam->requests.first().caption, QStringLiteral("Console"));
        QWidget *field = description.isEmpty() ? static_cast<QWidget *>(dialog.m_edDescp)
                                               : static_cast<QWidget *>(dialog.m_edRegExp);
        // focusWidget() gives the child last given the focus within the dialog, so this works even
        // when the window is not the active one.
        QCOMPARE(dialog.focusWidget(), field);
        for (int i = 0; i < before.count(); ++i)
            QCOMPARE(row->text(i), before.text(i));
    }

    // The list offers seven fixed colours. A valid stored colour that is not among them is added
    // as an eighth at position 7, so accepting keeps it. An empty or unreadable value falls back
    // to position 0. Colours are written in lower case.
    void ruleColours_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("choices");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("written");
        QTest::newRow("one of the seven") << "#ccccff" << 7 << 4 << "#ccccff";
        QTest::newRow("upper case") << "#FFCCCC" << 7 << 2 << "#ffcccc";
        QTest::newRow("unknown kept") << "#123456" << 8 << 7 << "#123456";
        QTest::newRow("unknown upper case") << "#ABCDEF" << 8 << 7 << "#abcdef";
        QTest::newRow("empty") << "" << 7 << 0 << "#ffffcc";
        QTest::newRow("without number sign") << "ffcccc" << 7 << 0 << "#ffffcc";
    }
    void ruleColours()
    {
        QFETCH(QString, stored);
        QFETCH(int, choices);
        QFETCH(int, current);
        QFETCH(QString, written);
        auto table = loadRules();
        QVERIFY(table);
        DBRow *row = table->rows().front().get();
        // Set in the local row only; the server's rule is not touched, as this test never saves.
        row->set("Color", stored);
        FDlgLogRegExpEdit dialog(nullptr, row, false);
        QCOMPARE(dialog.m_cboColor->count(), choices);
        QCOMPARE(dialog.m_cboColor->currentIndex(), current);
        QCOMPARE(CColorItem::colorAt(dialog.m_cboColor, 0), QColor(255, 255, 204));
        QCOMPARE(CColorItem::colorAt(dialog.m_cboColor, 6), QColor(204, 204, 204));
        QCOMPARE(dialog.m_cboColor->iconSize(), QSize(80, 16));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // Unlike in the stream settings, the colour is written even without an edit: an empty
        // value becomes #ffffcc, and #FFCCCC becomes #ffcccc.
        QCOMPARE(row->text("Color"), written);
    }

    void tiedOrdersAreRepairedAndSavedAtOnce_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("write login") << false;
        QTest::newRow("read-only login") << true;
    }
    void tiedOrdersAreRepairedAndSavedAtOnce()
    {
        QFETCH(bool, readOnly);
        // Gives all four rules the order 1, so that opening the list has ties to repair.
        QVERIFY(m_server->sim.engine().updateRows(QStringLiteral("LogHighlighting"), {{"Order", "1"}}));
        QString error;
        // The login is changed before the rules are loaded, so the table works on the new
        // connection.
        QVERIFY2(m_server->reconnect(readOnly, &error), qPrintable(error));
        auto table = loadRules();
        QVERIFY(table);
        m_server->sim.clearStatements();
        AlertRecorder alerts;
        {
            FDlgLogRegExp dialog(nullptr, table.get());
            QStringList orders;
            for (const QString &rule : shownRules(dialog.list()))
                orders << rule.section(u':', 1, 1);
            // The list shows the repaired orders with either login, whether or not they could be
            // saved.
            QCOMPARE(orders, QStringList({"1", "2", "3", "4"}));
            QVERIFY(m_seam->requests.isEmpty());
            QStringList stored;
            for (const QString &rule : storedRules())
                stored << rule.section(u'|', 1, 1);
            // Without write access the repair stays in the table as an unsaved change, and the
            // reason is reported as an alert and not in a message box.
            if (readOnly) {
                QCOMPARE(stored, QStringList({"1", "1", "1", "1"}));
                QVERIFY(table->isChanged());
                QVERIFY(!alerts.alerts.isEmpty());
                QVERIFY(alerts.alerts.join(u'\n').contains(table->errorText()));
            } else {
                QCOMPARE(stored, QStringList({"1", "2", "3", "4"}));
                // The first rule already has order 1, so only the other three need a statement.
                QCOMPARE(sent().size(), 3);
                QVERIFY(!table->isChanged());
            }
            dialog.reject();
        }
        // Cancel afterwards sends nothing more.
        m_server->sim.clearStatements();
        table->reset();
        // Only the write login is held to an unchanged table here; what counts for both is that
        // nothing more is sent.
        QVERIFY(!table->isChanged() || readOnly);
        QVERIFY(sent().isEmpty());
        // Later tests share the server and need to write, so the write login is restored.
        QVERIFY2(m_server->reconnect(false, &error), qPrintable(error));
    }

    // ---- Debug-message categories ----

    static QStringList tree(const QTreeWidget *list)
    {
        // Gives a group as its bare text and each of its categories as an indented "id text
        // on/off" line, so one comparison covers nesting, order and states.
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *group = list->topLevelItem(i);
            out << group->text(0);
            for (int j = 0; j < group->childCount(); ++j) {
                const auto *c = static_cast<const LogEventItem *>(group->child(j));
                out << QStringLiteral("  %1 %2 %3").arg(c->id()).arg(c->text(0)).arg(c->isOn() ? "on" : "off");
            }
        }
        return out;
    }

    // Gives null for an unknown id. The callers use the result without a check, so they may only
    // ask for ids of the loaded tree.
    static LogEventItem *category(const QTreeWidget *list, int id)
    {
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *group = list->topLevelItem(i);
            for (int j = 0; j < group->childCount(); ++j) {
                auto *c = static_cast<LogEventItem *>(group->child(j));
                if (c->id() == id)
                    return c;
            }
        }
        return nullptr;
    }

    void categoriesShowTheServersTree()
    {
        FDlgLogEvent dialog(nullptr, QStringLiteral("debug"));
        QCOMPARE(dialog.objectName(), QStringLiteral("FDlgLogEvent"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Logging Messages"));
        // Loading happens in the constructor. Containment is enough, because the list also holds
        // whatever the session sent before.
        QVERIFY(sent().contains(QStringLiteral("select LogEvent('debug')")));
        QCOMPARE(tree(dialog.m_lvEvent),
                 QStringList({"SMTP server", "  101 Incoming connections on", "  102 Outgoing deliveries on",
                              "  103 Relay decisions off", "  104 Authentication off", "Mailbox access",
                              "  201 IMAP commands off", "  202 POP3 commands on", "  203 Folder locking off",
                              "Content filters", "  301 Spam scores on", "  302 Antivirus scans off",
                              "  303 Attachment rules off", "  304 Archiving off", "  305 Scheduled tasks on"}));
        QVERIFY(dialog.m_lvEvent->header()->isHidden());
        QVERIFY(!dialog.m_lvEvent->isSortingEnabled());
        QVERIFY(dialog.m_lvEvent->rootIsDecorated());
        QTreeWidgetItem *group = dialog.m_lvEvent->topLevelItem(0);
        QVERIFY(group->isExpanded());
        // A group is a heading only. It is neither checkable nor has a check state, as a stored
        // state alone would make Qt draw a box.
        QVERIFY(!(group->flags() & Qt::ItemIsUserCheckable));
        QCOMPARE(group->data(0, Qt::CheckStateRole), QVariant());
        QVERIFY(category(dialog.m_lvEvent, 103)->flags() & Qt::ItemIsUserCheckable);
        QVERIFY(m_seam->requests.isEmpty());
    }

    void categoriesSendTheirChanges_data()
    {
        QTest::addColumn<QList<int>>("clicked");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QStringList>("statements");
        // The calls follow the order of the tree, not that of the clicks. 103 was off and is
        // switched on with '3'; 301 was on and is switched off with '4'.
        QTest::newRow("two groups, upper first")
            << QList<int>{301, 103} << true
            << QStringList{"select LogCtrl('debug', '3', '103')", "select LogCtrl('debug', '4', '301')"};
        // The state at accept is compared with the loaded one, so a category that is back where it
        // started sends nothing.
        QTest::newRow("off and on again") << QList<int>{202, 202} << true << QStringList{};
        QTest::newRow("an enabled one off") << QList<int>{101} << true << QStringList{"select LogCtrl('debug', '4', '101')"};
        QTest::newRow("cancel") << QList<int>{101, 201} << false << QStringList{};
        QTest::newRow("nothing") << QList<int>{} << true << QStringList{};
    }
    void categoriesSendTheirChanges()
    {
        QFETCH(QList<int>, clicked);
        QFETCH(bool, accept);
        QFETCH(QStringList, statements);
        QStringList expectedTree;
        {
            FDlgLogEvent dialog(nullptr, QStringLiteral("debug"));
            for (int id : clicked) {
                LogEventItem *item = category(dialog.m_lvEvent, id);
                item->setOn(!item->isOn());
            }
            // What the dialog shows after the clicks is what a second dialog must load if the
            // changes were accepted.
            expectedTree = tree(dialog.m_lvEvent);
            m_server->sim.clearStatements();
            if (accept)
                dialog.m_btnOk->click();
            else
                dialog.m_btnCancel->click();
            QCOMPARE(dialog.result(), int(accept ? QDialog::Accepted : QDialog::Rejected));
            QCOMPARE(sent(), statements);
        }
        // The next opening shows the server's states.
        FDlgLogEvent again(nullptr, QStringLiteral("debug"));
        // After Cancel the new dialog must differ from the edited tree, which is why a cancelled
        // data row has to change at least one category.
        if (accept)
            QCOMPARE(tree(again.m_lvEvent), expectedTree);
        else
            QVERIFY(tree(again.m_lvEvent) != expectedTree);
        QVERIFY(m_seam->requests.isEmpty());
    }

    void categoriesGoOnAfterARefusal()
    {
        FDlgLogEvent dialog(nullptr, QStringLiteral("debug"));
        // All three are off in the sample data, so each gives one call.
        for (int id : {103, 201, 302})
            category(dialog.m_lvEvent, id)->setOn(true);
        // The text is a regular expression, hence the escaped brackets. It matches only the call
        // for 201, the middle one, so there is a call after the refused one whose sending can be
        // checked.
        m_server->sim.failOn(QStringLiteral("LogCtrl\\('debug', '3', '201'\\)"), 302, 0, 1);
        m_server->sim.clearStatements();
        dialog.accept();
        // A refusal does not keep the dialog open; it is reported by the box checked below, which
        // names the category by its shown text.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(sent(), QStringList({"select LogCtrl('debug', '3', '103')", "select LogCtrl('debug', '3', '201')",
                                      "select LogCtrl('debug', '3', '302')"}));
        QCOMPARE(m_seam->texts(), QStringList{"Error when saving 'IMAP commands'."});
        QCOMPARE(m_seam->requests.first().icon, QMessageBox::Critical);
        QCOMPARE(m_seam->requests.first().caption, QStringLiteral("Console"));
        QVERIFY(SimLogs::categories(m_server->sim.engine(), QStringLiteral("debug")).size() > 0);
        int on = 0;
        // The stored states are read from the server's engine: the calls before and after the
        // refused one must both have taken effect.
        for (const SimLogs::Category &c : SimLogs::categories(m_server->sim.engine(), QStringLiteral("debug")))
            on += (c.id == 103 || c.id == 302) && c.enabled;
        QCOMPARE(on, 2);
    }

    // The columns are id, parent, enabled, name and description, and the tree shows the last of
    // them. A parent of 0 makes a group; any other category needs its group to have come earlier
    // in the list. One that finds none is left out with an alert, while the rest is still shown.
    void categoriesOfOddLists_data()
    {
        QTest::addColumn<QList<QVariantList>>("rows");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("alerts");
        QTest::newRow("empty") << QList<QVariantList>{} << QStringList{} << 0;
        QTest::newRow("category before its group")
            << QList<QVariantList>{{7, 1, 1, "a", "Early"}, {1, 0, 0, "g", "Group"}, {8, 1, 0, "b", "Late"}}
            << QStringList{"Group", "  8 Late off"} << 1;
        QTest::newRow("unknown group")
            << QList<QVariantList>{{1, 0, 0, "g", "Group"}, {8, 5, 0, "b", "Lost"}, {9, 1, 1, "c", "Kept"}}
            << QStringList{"Group", "  9 Kept on"} << 1;
        // The parent 8 exists but is a category itself, so 9 has no group to go to: the tree has
        // two levels and no more.
        QTest::newRow("category used as a group")
            << QList<QVariantList>{{1, 0, 0, "g", "Group"}, {8, 1, 0, "b", "Child"}, {9, 8, 0, "c", "Grandchild"}}
            << QStringList{"Group", "  8 Child off"} << 1;
    }
    void categoriesOfOddLists()
    {
        QFETCH(QList<QVariantList>, rows);
        QFETCH(QStringList, shown);
        QFETCH(int, alerts);
        // Replaces the server's answer for LogEvent with the rows of the test, whatever the sample
        // data holds.
        m_server->sim.answerProcedure(QStringLiteral("LogEvent"),
                                      {{QStringLiteral("id"), TinyDBInt, 0},
                                       {QStringLiteral("parent"), TinyDBInt, 0},
                                       {QStringLiteral("enabled"), TinyDBInt, 0},
                                       {QStringLiteral("name"), TinyDBString, 0},
                                       {QStringLiteral("desc"), TinyDBString, 0}},
                                      rows);
        // Created before the dialog, because the alerts are raised while it loads.
        AlertRecorder recorder;
        FDlgLogEvent dialog(nullptr, QStringLiteral("debug"));
        QCOMPARE(tree(dialog.m_lvEvent), shown);
        QCOMPARE(int(recorder.alerts.size()), alerts);
        m_server->sim.clearStatements();
        dialog.accept();
        // Rows left out at loading must not lead to calls on accept either.
        QVERIFY(sent().isEmpty());
        QVERIFY(m_seam->requests.isEmpty());
    }

    void categoriesOfOtherLogsAndFailedLoads()
    {
        {
            // A log without categories gives an empty tree and no message, which sets it apart
            // from the failed load below.
            FDlgLogEvent dialog(nullptr, QStringLiteral("mail"));
            QCOMPARE(dialog.m_lvEvent->topLevelItemCount(), 0);
            QVERIFY(m_seam->requests.isEmpty());
        }
        m_server->sim.failOn(QStringLiteral("LogEvent"), 301, 0, 1);
        FDlgLogEvent dialog(nullptr, QStringLiteral("debug"));
        QCOMPARE(dialog.m_lvEvent->topLevelItemCount(), 0);
        QCOMPARE(m_seam->requests.size(), 1);
        QCOMPARE(m_seam->requests.first().icon, QMessageBox::Warning);
        m_server->sim.clearStatements();
        // After a failed load the dialog can still be accepted, and with no categories in the tree
        // it has nothing to send.
        dialog.accept();
        QVERIFY(sent().isEmpty());
        // A quote in the log name stays inside its literal.
        QCOMPARE(FDlgLogEvent::switchCall(QStringLiteral("a'b"), 7, true), QStringLiteral("select LogCtrl('a\\'b', '3', '7')"));
    }
};

// Stands inside the namespace, where the class can be named without a qualifier. The moc output is
// included after it because a Q_OBJECT class defined in a .cpp file needs its generated code in
// the same file.
VARDO_TEST_MAIN(TestLogDialogs)
} // namespace tst_logdialogs
#include "tst_logdialogs.moc"
