#include "TestMain.h"

#include "SectionSequence.h"
#include "StatisticRows.h"
#include "StatisticsConsole.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_statisticssequences {

// Statistics used as in a working day: refreshes between the counters'
// changes, the report rearranged and refreshed, saved again, and a refused
// load. The section only reads: each step checks the selects sent, the
// boxes and what the report shows.
class TestStatisticsSequences : public QObject
{
    Q_OBJECT

    StatisticsConsole s;
    StatisticWnd *wnd = nullptr;
    // Another section, to leave this one.
    static constexpr int activeConnectionsId = 29;

    static QStringList loadSelects()
    {
        return {QStringLiteral("select ") + StatisticRows::statsColumns().join(QStringLiteral(", "))
                    + QStringLiteral(" from Stats"),
                QStringLiteral("select StartTime, CurrentTime, StorageTotal, StorageOccupied, StoragePercent from Info"),
                QStringLiteral("select AssassinEnabled from SpamFilter")};
    }
    QString page() const
    {
        return wnd->m_txbStat->loadResource(QTextDocument::HtmlResource, QUrl(QStringLiteral("stat"))).toString();
    }

    // The server's count of SMTP connections.
    SectionSequence::Action serverCounts(const QString &value)
    {
        return SectionSequence::call(QStringLiteral("the server counts %1 connections").arg(value), [this, value] {
            QVERIFY(s.sim->engine().updateRows(QStringLiteral("Stats"), {{QStringLiteral("SMTPConnections"), value}}));
        });
    }
    // Refresh pressed; the load has ended (or its refusal was shown).
    SectionSequence::Action refresh()
    {
        return SectionSequence::call(QStringLiteral("Refresh"), [this] {
            const int boxes = s.boxes();
            const qsizetype sent = s.sent().size();
            QTest::mouseClick(wnd->m_btnEdit, Qt::LeftButton);
            QVERIFY2(waitUntil([&] { return s.boxes() > boxes || (wnd->isEnabled() && s.sent().size() >= sent + 3); }),
                     "the report did not load again");
        });
    }
    SectionSequence::Action click(QAbstractButton *button)
    {
        return SectionSequence::call(button->objectName(),
                                     [button] { QTest::mouseClick(button, Qt::LeftButton); });
    }
    SectionSequence::Action clickTitle(int section)
    {
        return SectionSequence::call(QStringLiteral("click section %1").arg(section), [this, section] {
            QVERIFY(StatisticsConsole::clickTitle(wnd->m_txbStat, section));
        });
    }
    SectionSequence::Action saveAs(const QString &file)
    {
        return SectionSequence::call(QStringLiteral("Save As %1").arg(file), [this, file] {
            s.saveName = file;
            QTest::mouseClick(wnd->m_btnSaveAs, Qt::LeftButton);
        });
    }

    SectionSequence::Check shows(const QString &count) const
    {
        return [this, count] {
            return page().contains(count) ? QString() : QStringLiteral("the report does not show %1").arg(count);
        };
    }
    SectionSequence::Check hides(const QString &count) const
    {
        return [this, count] {
            return page().contains(count) ? QStringLiteral("the report still shows %1").arg(count) : QString();
        };
    }
    // The sections in the order the report shows them, the selected one
    // and the arrows: "9,0,10 sel 9 up 0 down 1".
    SectionSequence::Check arranged(const QString &expected) const
    {
        return [this, expected] {
            QStringList order;
            for (int n : StatisticsConsole::shownTitles(wnd->m_txbStat))
                order << QString::number(n);
            const QString is = QStringLiteral("%1 sel %2 up %3 down %4")
                                   .arg(order.join(u','))
                                   .arg(wnd->m_txbStat->selectedStatistic())
                                   .arg(int(wnd->m_btnUp->isEnabled()))
                                   .arg(int(wnd->m_btnDown->isEnabled()));
            return is == expected ? QString() : QStringLiteral("the report is %1, expected %2").arg(is, expected);
        };
    }
    static SectionSequence::Check file(const QString &path, const QString &holds, bool expected)
    {
        return [path, holds, expected] {
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                return QStringLiteral("%1 cannot be read").arg(path);
            const bool has = QString::fromUtf8(f.readAll()).contains(holds);
            return has == expected ? QString()
                                   : QStringLiteral("%1 %2 %3").arg(path, has ? "holds" : "lacks", holds);
        };
    }
    SectionSequence::Check enabled(bool expected) const
    {
        return [this, expected] {
            return wnd->isEnabled() == expected ? QString()
                                                : QStringLiteral("the window is %1").arg(expected ? "disabled" : "enabled");
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.initSection();
        wnd = s.openLoaded();
        QVERIFY(wnd);
        // Advanced mode: every counter shown.
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
    }
    void cleanup() { s.cleanup(); }

    // Refreshed again and again: each time the server's counters of that
    // moment, nothing older, back to those shown when the window opened.
    void refreshedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Statistics"), QStringLiteral("refreshed again"));
        seq.run({
            {serverCounts("1111111"), {}},
            {refresh(), {}, {}, {seq.sent(loadSelects()), shows("1 111 111"), hides("2 210 876")}},
            {serverCounts("3333333"), {}},
            {refresh(), {}, {}, {seq.sent(loadSelects()), shows("3 333 333"), hides("1 111 111")}},
            {serverCounts("2210876"), {}},
            {refresh(), {}, {}, {seq.sent(loadSelects()), shows("2 210 876"), hides("3 333 333"), enabled(true)}},
        });
        QVERIFY(s.changes().isEmpty());
    }

    // Not edited, so no Reset: the administrator's arrangement (the order,
    // the selected section, the arrows) holds over each refresh.
    void arrangementKeptOverRefreshes()
    {
        SectionSequence seq(s, QStringLiteral("Statistics"), QStringLiteral("arrangement kept over refreshes"));
        QTest::mouseClick(wnd->m_btnMode, Qt::LeftButton);
        seq.run({
            {clickTitle(9), {}, {}, {arranged("0,9,10 sel 9 up 1 down 1")}},
            {click(wnd->m_btnUp), {}, {}, {arranged("9,0,10 sel 9 up 0 down 1")}},
            {refresh(), {}, {}, {seq.sent(loadSelects()), arranged("9,0,10 sel 9 up 0 down 1")}},
            {click(wnd->m_btnDown), {}, {}, {arranged("0,9,10 sel 9 up 1 down 1")}},
            {click(wnd->m_btnDown), {}, {}, {arranged("0,10,9 sel 9 up 1 down 0")}},
            {refresh(), {}, {}, {seq.sent(loadSelects()), arranged("0,10,9 sel 9 up 1 down 0")}},
            {clickTitle(0), {}, {}, {arranged("0,10,9 sel 0 up 0 down 1")}},
            {refresh(), {}, {}, {seq.sent(loadSelects()), arranged("0,10,9 sel 0 up 0 down 1")}},
        });
    }

    // No dialog with an OK; its counterpart is Save As: the page saved,
    // saved again over it refused, then allowed: the file holds the
    // counters of the last save only.
    void savedAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("stats.htm"));
        const QString replace =
            QStringLiteral("<nobr>The file '%1' already exists.<br>Do you want to replace it?</nobr>").arg(path);
        SectionSequence seq(s, QStringLiteral("Statistics"), QStringLiteral("saved again"));
        seq.run({
            {saveAs(path), {}, {}, {file(path, "2 210 876", true), seq.sent({})}},
            {serverCounts("4444444"), {}},
            {refresh(), {}, {}, {seq.sent(loadSelects()), shows("4 444 444")}},
            // The dialog asks about the name typed without its extension.
            {seq.answer(QMessageBox::No), {}},
            {saveAs(dir.filePath(QStringLiteral("stats"))), {}, {replace},
             {file(path, "2 210 876", true), file(path, "4 444 444", false)}},
            {seq.answer(QMessageBox::Yes), {}},
            {saveAs(dir.filePath(QStringLiteral("stats"))), {}, {replace},
             {file(path, "4 444 444", true), file(path, "2 210 876", false)}},
        });
    }

    // A load the server refuses part-way keeps what the report showed; the
    // section opened anew shows what the server holds; each select once.
    void refusedLoadThenOpenedAnew()
    {
        SectionSequence seq(s, QStringLiteral("Statistics"), QStringLiteral("refused load, opened anew"));
        const QStringList selects = loadSelects();
        seq.run({
            {serverCounts("5555555"), {}},
            {seq.refuseNext(QStringLiteral("from Info$"), 201), {}},
            {refresh(), {}, {"Error: database table not found"},
             {seq.sent(selects.mid(0, 2)), shows("2 210 876"), hides("5 555 555"), enabled(false)}},
            {SectionSequence::call(QStringLiteral("open the section anew"),
                                   [this] {
                                       QVERIFY(s.console->openSection(activeConnectionsId));
                                       wnd = qobject_cast<StatisticWnd *>(s.console->openSection(31));
                                       // In the mode the report was left in.
                                       QVERIFY(wnd && waitUntil([this] { return wnd->isInitialized(); }));
                                   }),
             {}, {}, {seq.sent(selects), shows("5 555 555"), enabled(true)}},
            {refresh(), {}, {}, {seq.sent(selects), shows("5 555 555")}},
        });
        QVERIFY(s.changes().isEmpty());
    }
};

VARDO_TEST_MAIN(TestStatisticsSequences)
} // namespace tst_statisticssequences
#include "tst_statisticssequences.moc"
