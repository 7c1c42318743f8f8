// A log's output settings used as in a working day: several saves in one
// session, a refused OK corrected, a save the server refuses part-way,
// each step checked for what reached the server and what it holds.

#include "TestMain.h"

#include "FDlgLogSettings.h"
#include "FMainTree.h"
#include "FMainTreeItem.h"
#include "FWindow.h"
#include "FWndLog.h"
#include "SectionConsole.h"
#include "SectionSequence.h"

#include <QAction>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logsettingssequences {

// The log windows on the stand-in: the streams' table restored before each
// test, the stream operations counted as changes, and the settings dialog
// driven by the test.
class LogsConsole : public SectionConsole
{
public:
    LogsConsole()
        : SectionConsole({QStringLiteral("Log")}, QStringLiteral("\\bLogCtrl\\b"))
    {
        changingCalls.setPattern(QStringLiteral("\\bLogCtrl\\b"));
    }

    std::function<void(FDlgLogSettings *)> settingsDialog;
    int settingsDialogs = 0;

    // Opens the log's window and waits until its settings can be opened.
    FWndLog *openLog(const QString &name)
    {
        if (!console->open())
            return nullptr;
        FMainTree *tree = console->tree();
        FMainTreeItem *item = nullptr;
        waitUntil([&] {
            for (int id = FWindow::LogFolderId + 1; id < FWindow::LogFolderId + 200 && !item; ++id) {
                FMainTreeItem *candidate = tree->findTreeItem(id);
                if (candidate && candidate->text(0) == name)
                    item = candidate;
            }
            return item != nullptr;
        });
        if (!item)
            return nullptr;
        auto *view = qobject_cast<FWndLog *>(console->openSection(item->id()));
        if (!view || !waitUntil([view] { return view->menuAction(FWndLog::IdLogSettings)->isEnabled(); }))
            return nullptr;
        return view;
    }

protected:
    void answerModal(QDialog *dialog) override
    {
        if (auto *d = qobject_cast<FDlgLogSettings *>(dialog)) {
            ++settingsDialogs;
            if (settingsDialog)
                settingsDialog(d);
        }
    }
    void forgetAnswers() override
    {
        settingsDialog = {};
        settingsDialogs = 0;
    }
};

class TestLogSettingsSequences : public QObject
{
    Q_OBJECT

    LogsConsole s;

    static inline const QString mailFile = QStringLiteral("file:///var/log/postbay/mail.log");

    static QString op(int code, const QString &value)
    {
        return QStringLiteral("select LogCtrl('mail', %1, '%2', %3)").arg(code).arg(mailFile, value);
    }
    static QString sizeOp(const QString &bytes) { return op(10, bytes); }
    static QString keepOp(const QString &count) { return op(11, count); }

    static SectionSequence::Action setSpin(QSpinBox *spin, int value)
    {
        return SectionSequence::call(QStringLiteral("set %1 to %2").arg(spin->objectName()).arg(value),
                                     [spin, value] { spin->setValue(value); });
    }
    static SectionSequence::Check spinShows(QSpinBox *spin, int expected)
    {
        return [spin, expected] {
            return spin->value() == expected
                       ? QString()
                       : QStringLiteral("%1 shows %2, expected %3").arg(spin->objectName()).arg(spin->value()).arg(expected);
        };
    }
    // One column of the mail log's file stream on the server.
    SectionSequence::Check mailStream(const QString &column, const QString &expected) const
    {
        return [this, column, expected] {
            const SimResult r = s.sim->rows(QStringLiteral("Log"));
            int c = 0;
            while (c < r.columns.size() && r.columns.at(c).name != column)
                ++c;
            for (const QVariantList &row : r.rows)
                if (row.value(0).toString() == QLatin1String("mail") && row.value(1).toString() == mailFile)
                    return row.value(c).toString() == expected
                               ? QString()
                               : QStringLiteral("the server holds %1 \"%2\" for the mail log's file, expected \"%3\"")
                                     .arg(column, row.value(c).toString(), expected);
            return QStringLiteral("the server holds no file stream of the mail log");
        };
    }

    // Opens the settings from the window's menu; each time the dialog is
    // shown, the next of `drives` drives it (a dialog with none left is
    // cancelled).
    SectionSequence::Action settings(FWndLog *view, const QString &name,
                                     QList<std::function<void(FDlgLogSettings *)>> drives)
    {
        return SectionSequence::call(name, [this, view, drives] {
            auto left = std::make_shared<QList<std::function<void(FDlgLogSettings *)>>>(drives);
            s.settingsDialog = [left](FDlgLogSettings *d) {
                if (!left->isEmpty())
                    left->takeFirst()(d);
                if (d->isVisible())
                    d->m_pbtnCancel->click();
            };
            view->menuAction(FWndLog::IdLogSettings)->trigger();
        });
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // The size saved, then saved again: to a new size, back to the size
    // the dialog first showed, then off; each save carries its own value.
    void sizeSavedAgain()
    {
        FWndLog *view = s.openLog(QStringLiteral("mail"));
        QVERIFY(view);
        SectionSequence seq(s, QStringLiteral("Log settings"), QStringLiteral("size saved again"));
        const auto saveSize = [&](int kb, bool on = true) {
            return settings(view, QStringLiteral("save the size %1 KB%2").arg(kb).arg(on ? "" : " off"),
                            {[&seq, kb, on](FDlgLogSettings *d) {
                                seq.run({{setSpin(d->m_spnSize, kb), {}},
                                         {seq.tick(d->m_chkSize, on), {}},
                                         {seq.press(d->m_pbtnOK), {}, {}, {SectionSequence::visible(d, false)}}});
                            }});
        };
        seq.run({
            {saveSize(2048), {sizeOp("2097152")}, {}, {mailStream("MaxSize", "2097152")}},
            {saveSize(4096), {sizeOp("4194304")}, {}, {mailStream("MaxSize", "4194304")}},
            {saveSize(10240), {sizeOp("10485760")}, {}, {mailStream("MaxSize", "10485760")}},
            {saveSize(10240, false), {sizeOp("0")}, {}, {mailStream("MaxSize", "0"), mailStream("RotateCount", "5")}},
            // Opened again, it shows what the server holds; an untouched OK sends nothing.
            {settings(view, QStringLiteral("open, OK"),
                      {[&seq](FDlgLogSettings *d) {
                          seq.run({{SectionSequence::call(QStringLiteral("look"), [] {}), {}, {},
                                    {SectionSequence::ticked(d->m_chkSize, false), spinShows(d->m_spnKeep, 5)}},
                                   {seq.press(d->m_pbtnOK), {}}});
                      }}),
             {}},
        });
        QCOMPARE(s.settingsDialogs, 5);
    }

    // Edits cancelled send nothing and the dialog opens again on what the
    // server holds; another field then goes alone.
    void cancelledThenAnotherField()
    {
        FWndLog *view = s.openLog(QStringLiteral("mail"));
        QVERIFY(view);
        SectionSequence seq(s, QStringLiteral("Log settings"), QStringLiteral("Cancel, then another field"));
        seq.run({
            {settings(view, QStringLiteral("edit, Cancel"),
                      {[&seq](FDlgLogSettings *d) {
                          seq.run({{setSpin(d->m_spnSize, 2048), {}}, {setSpin(d->m_spnKeep, 9), {}},
                                   {seq.press(d->m_pbtnCancel), {}}});
                      }}),
             {}, {}, {mailStream("MaxSize", "10485760"), mailStream("RotateCount", "5")}},
            {settings(view, QStringLiteral("the files kept alone"),
                      {[&seq](FDlgLogSettings *d) {
                          seq.run({{SectionSequence::call(QStringLiteral("look"), [] {}), {}, {},
                                    {spinShows(d->m_spnSize, 10240), spinShows(d->m_spnKeep, 5)}},
                                   {setSpin(d->m_spnKeep, 7), {}},
                                   {seq.press(d->m_pbtnOK), {}}});
                      }}),
             {keepOp("7")}, {}, {mailStream("RotateCount", "7"), mailStream("MaxSize", "10485760")}},
        });
    }

    // A refused OK (syslog on without a server) keeps the size typed
    // before it; corrected, both go out together.
    void refusedThenCorrected()
    {
        FWndLog *view = s.openLog(QStringLiteral("mail"));
        QVERIFY(view);
        SectionSequence seq(s, QStringLiteral("Log settings"), QStringLiteral("refused OK, corrected"));
        seq.run({
            {settings(view, QStringLiteral("syslog without a server, corrected"),
                      {[&seq](FDlgLogSettings *d) {
                          seq.run({
                              {setSpin(d->m_spnSize, 2048), {}},
                              {seq.tick(d->m_chkSyslog, true), {}},
                              {seq.press(d->m_pbtnOK), {}, {"You must specify Syslog server."},
                               {SectionSequence::visible(d, true), spinShows(d->m_spnSize, 2048),
                                SectionSequence::ticked(d->m_chkSyslog, true)}},
                              {seq.entered(d->m_ledSyslogServer, QStringLiteral("logs.example.com:1514")), {}},
                              {seq.press(d->m_pbtnOK), {}, {}, {SectionSequence::visible(d, false)}},
                          });
                      }}),
             {sizeOp("2097152"), "select LogCtrl('mail', 7, 'syslog://0:0@logs.example.com:1514', 0, 0, 0, 0)"},
             {},
             {mailStream("MaxSize", "2097152")}},
        });
        QVERIFY(s.stored(QStringLiteral("Log"), QStringLiteral("LogName")) != QLatin1String("<none>"));
    }

    // The server refuses the second of two operations on one stream: the
    // dialog is offered again with both values, and its OK sends the
    // refused operation alone, not the one that ran.
    void refusedPartWay()
    {
        FWndLog *view = s.openLog(QStringLiteral("mail"));
        QVERIFY(view);
        SectionSequence seq(s, QStringLiteral("Log settings"), QStringLiteral("refused part-way"));
        seq.run({
            {seq.refuseNext(QStringLiteral("LogCtrl\\('mail', 10,"), 302), {}},
            {settings(view, QStringLiteral("files kept and size, OK; offered again, OK"),
                      {[&seq](FDlgLogSettings *d) {
                           seq.run({{setSpin(d->m_spnKeep, 7), {}},
                                    {setSpin(d->m_spnSize, 2048), {}},
                                    {seq.press(d->m_pbtnOK), {}}});
                       },
                       [&seq](FDlgLogSettings *d) {
                           seq.run({{SectionSequence::call(QStringLiteral("look"), [] {}), {keepOp("7"), sizeOp("2097152")},
                                     {"Error: function called with invalid parameters"}, {spinShows(d->m_spnKeep, 7), spinShows(d->m_spnSize, 2048)}},
                                    {seq.press(d->m_pbtnOK), {}}});
                       }}),
             {sizeOp("2097152")}, {},
             {mailStream("RotateCount", "7"), mailStream("MaxSize", "2097152")}},
            // Nothing is left to send.
            {settings(view, QStringLiteral("open, OK"),
                      {[&seq](FDlgLogSettings *d) { seq.run({{seq.press(d->m_pbtnOK), {}}}); }}),
             {}},
        });
        QCOMPARE(s.settingsDialogs, 3);
    }
};

VARDO_TEST_MAIN(TestLogSettingsSequences)
} // namespace tst_logsettingssequences
#include "tst_logsettingssequences.moc"
