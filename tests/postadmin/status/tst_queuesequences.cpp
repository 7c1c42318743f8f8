#include "TestMain.h"

#include "ListLookup.h"
#include "DBConn.h"
#include "DeliveryTaskWnd.h"
#include "QueueConsole.h"
#include "SectionSequence.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_queuesequences {

// Message Queue used as in a working day: actions again on rows already
// acted on, the pattern dialog cancelled then used, an action the server
// refuses for one row, and actions while the list refreshes. The page has
// no Apply and no Reset: each action reaches the server at once. Each step
// checks the calls that reached the server, the boxes, the server's queue
// and the list.
class TestQueueSequences : public QObject
{
    Q_OBJECT

    QueueConsole s;
    MessageQueueWnd *wnd = nullptr;
    MailQueueWnd *page = nullptr;

    static inline const QString removal = QStringLiteral(
        " <nobr>message(s) will be removed from the queue.<br>Press the 'Refresh' button to view current status of the "
        "message queue.</nobr>");
    static inline const QString queueSelect = QStringLiteral("select show_queue()");

    static QString call(const char *procedure, const QString &id)
    {
        return QStringLiteral("select %1(\"%2\")").arg(QLatin1String(procedure), id);
    }
    static QString removed(int n) { return QString::number(n) + removal; }

    SectionSequence::Action select(const QStringList &ids)
    {
        return SectionSequence::call(QStringLiteral("select %1").arg(ids.join(u',')), [this, ids] {
            page->m_list->clearSelection();
            for (const QString &id : ids) {
                QTreeWidgetItem *item = ListLookup::item(page->m_list, id);
                QVERIFY2(item, qPrintable(id));
                item->setSelected(true);
            }
        });
    }
    SectionSequence::Action removeSelected()
    {
        return SectionSequence::call(QStringLiteral("Remove selected messages"),
                                     [this] { page->queueAction(MailQueueWnd::PopupRemoveSelected)->trigger(); });
    }
    SectionSequence::Action removeByPattern()
    {
        return SectionSequence::call(QStringLiteral("Remove messages that match..."),
                                     [this] { page->queueAction(MailQueueWnd::PopupRemovePattern)->trigger(); });
    }
    // Refresh pressed; the new rows are in.
    SectionSequence::Action refresh()
    {
        return SectionSequence::call(QStringLiteral("Refresh"), [this] {
            page->m_btnRefresh->click();
            QVERIFY2(QueueConsole::loaded(page), "the list did not load again");
        });
    }
    SectionSequence::Action loadEnds()
    {
        return SectionSequence::call(QStringLiteral("the load ends"),
                                     [this] { QVERIFY2(QueueConsole::loaded(page), "the list did not load"); });
    }

    // The ids a list shows, in list order.
    static SectionSequence::Check listedIn(const QTreeWidget *list, const QStringList &expected)
    {
        return [list, expected] {
            QStringList ids;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                ids << list->topLevelItem(i)->text(0);
            return ids == expected ? QString()
                                   : QStringLiteral("the list shows %1, expected %2").arg(ids.join(u','), expected.join(u','));
        };
    }
    SectionSequence::Check listed(const QStringList &expected) const { return listedIn(page->m_list, expected); }
    // The ids the server's queue holds, in its order.
    SectionSequence::Check queued(const QStringList &expected) const
    {
        return [this, expected] {
            const QStringList ids = s.ids();
            return ids == expected ? QString()
                                   : QStringLiteral("the queue holds %1, expected %2").arg(ids.join(u','), expected.join(u','));
        };
    }
    static SectionSequence::Check enabled(QWidget *widget, bool expected)
    {
        return [widget, expected] {
            return widget->isEnabled() == expected
                       ? QString()
                       : QStringLiteral("%1 is %2").arg(widget->objectName(), expected ? "disabled" : "enabled");
        };
    }
    SectionSequence::Check refreshing(bool expected) const
    {
        return [this, expected] {
            return page->isRefreshing() == expected ? QString()
                                                    : QStringLiteral("the list is %1").arg(expected ? "idle" : "loading");
        };
    }

    // The sample queue without the given ids.
    QStringList sample(const QStringList &without = {}) const
    {
        QStringList ids = m_sample;
        for (const QString &id : without)
            ids.removeOne(id);
        return ids;
    }
    QStringList m_sample;

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        s.changingCalls = QRegularExpression(QStringLiteral("^select (QueueRemoveID|QueueRemovePattern|QueueRejuvenate|run_queue)\\("));
        wnd = s.open();
        QVERIFY(wnd);
        page = wnd->queuePage();
        m_sample = s.ids();
        QCOMPARE(m_sample.size(), 12);
    }
    void cleanup() { s.cleanup(); }

    // Removed, then removed again before and after the refresh: each call
    // once, for the rows selected at that moment.
    void removedAgain()
    {
        SectionSequence seq(s, QStringLiteral("Message Queue"), QStringLiteral("removed again"));
        const QString a = m_sample.at(0);
        const QString b = m_sample.at(1);
        const QString c = m_sample.at(2);
        seq.run({
            {select({a, b}), {}, {}, {enabled(page->m_btnSendNow, true)}},
            {removeSelected(), {call("QueueRemoveID", a), call("QueueRemoveID", b)}, {removed(2)},
             {queued(sample({a, b})), listed(sample())}},
            // The rows are still listed until a refresh; removing them again
            // removes nothing and says nothing.
            {removeSelected(), {call("QueueRemoveID", a), call("QueueRemoveID", b)}, {}, {queued(sample({a, b}))}},
            {refresh(), {}, {},
             {seq.sent({call("QueueRemoveID", a), call("QueueRemoveID", b), call("QueueRemoveID", a),
                        call("QueueRemoveID", b), queueSelect}),
              listed(sample({a, b})), enabled(page->m_btnSendNow, false)}},
            {select({c}), {}},
            {removeSelected(), {call("QueueRemoveID", c)}, {removed(1)}, {queued(sample({a, b, c}))}},
            {select({m_sample.at(3)}), {}},
            {seq.press(page->m_btnSendNow), {call("QueueRejuvenate", m_sample.at(3))}, {}, {queued(sample({a, b, c}))}},
            {seq.press(page->m_btnSendNow), {call("QueueRejuvenate", m_sample.at(3))}, {}},
            {refresh(), {}, {}, {listed(sample({a, b, c}))}},
        });
    }

    // No Apply and no Reset: an action is not held back to be taken back.
    // The pattern dialog cancelled, then opened again: it starts from the
    // selection again, keeps what is typed, refuses only the keys that
    // could end the argument, and OK sends the texts left in its fields.
    void patternDialogCancelledThenUsed()
    {
        SectionSequence seq(s, QStringLiteral("Message Queue"), QStringLiteral("pattern dialog cancelled, then used"));
        const QString sender = QStringLiteral("%1").arg(s.sim->rows(QStringLiteral("StatusQueue")).rows.at(1).value(4).toString());
        // Two rows from the same sender (the second and the eighth).
        const QStringList fromOne = {m_sample.at(1), m_sample.at(7)};
        s.patternDialog = [&](MessageQueueRemoveDlg *d) {
            seq.run({
                {seq.typed(d->m_edToPattern, QStringLiteral("*.org")), {}, {},
                 {SectionSequence::text(d->m_edFromPattern, sender), SectionSequence::text(d->m_edToPattern, "*.org")}},
                {seq.press(d->pushButton4), {}},
            });
        };
        seq.run({
            {select(fromOne), {}},
            {removeByPattern(), {}, {}, {queued(sample()), seq.sent({})}},
        });
        QCOMPARE(s.patternDialogs, 1);
        s.patternDialog = [&](MessageQueueRemoveDlg *d) {
            seq.run({
                // Opened anew from the selection: the cancelled text is gone.
                {SectionSequence::call(QStringLiteral("opened"), [] {}), {}, {},
                 {SectionSequence::text(d->m_edFromPattern, sender), SectionSequence::text(d->m_edToPattern, "*")}},
                {seq.typed(d->m_edToPattern, QStringLiteral("team\"@ example.net")), {}, {},
                 {SectionSequence::text(d->m_edToPattern, "team@example.net"),
                  SectionSequence::text(d->m_edFromPattern, sender)}},
                {seq.press(d->pushButton3), {}},
            });
        };
        seq.run({
            {removeByPattern(),
             {QStringLiteral("select QueueRemovePattern(\"%1\",\"team@example.net\")").arg(sender)},
             {removed(1)},
             {queued(sample({m_sample.at(7)})), listed(sample())}},
            {refresh(), {}, {}, {listed(sample({m_sample.at(7)}))}},
            // With nothing selected it starts from "*" and "*".
            {SectionSequence::call(QStringLiteral("nothing selected, the defaults answered"),
                                   [&] {
                                       page->m_list->clearSelection();
                                       s.patternDialog = [&](MessageQueueRemoveDlg *d) {
                                           seq.run({{seq.press(d->pushButton3), {}, {},
                                                     {SectionSequence::text(d->m_edFromPattern, "*"),
                                                      SectionSequence::text(d->m_edToPattern, "*")}}});
                                       };
                                   }),
             {}},
            {removeByPattern(), {QStringLiteral("select QueueRemovePattern(\"*\",\"*\")")}, {removed(11)}, {queued({})}},
            {refresh(), {}, {}, {listed({}), enabled(page->m_btnRemoveFromQueue, false), enabled(page->m_btnRunQueue, true)}},
        });
        QCOMPARE(s.patternDialogs, 3);
    }

    // Not a list that is edited: no rows are added or changed in it.
    // A removal the server refuses for one row: the others go on; the
    // refreshed list shows what the server holds, and removing the refused
    // row again sends that one call alone.
    void refusedForOneRowThenAgain()
    {
        SectionSequence seq(s, QStringLiteral("Message Queue"), QStringLiteral("refused for one row, then again"));
        const QStringList three = m_sample.mid(4, 3);
        seq.run({
            {select(three), {}},
            {seq.refuseNext(QStringLiteral("QueueRemoveID\\(\"%1\"\\)").arg(three.at(1)), 400), {}},
            {removeSelected(),
             {call("QueueRemoveID", three.at(0)), call("QueueRemoveID", three.at(1)), call("QueueRemoveID", three.at(2))},
             {"Error: SQL query parse error", removed(2)},
             {queued(sample({three.at(0), three.at(2)}))}},
            {refresh(), {}, {}, {listed(sample({three.at(0), three.at(2)}))}},
            {select({three.at(1)}), {}},
            {removeSelected(), {call("QueueRemoveID", three.at(1))}, {removed(1)}, {queued(sample(three))}},
        });
    }

    // An action while a refresh runs: the page's controls wait for the
    // load; afterwards an action acts on the rows now shown. A refresh due
    // while the pattern dialog is open runs once, after its call.
    void actionsWhileARefreshRuns()
    {
        SectionSequence seq(s, QStringLiteral("Message Queue"), QStringLiteral("actions while a refresh runs"));
        const QString first = m_sample.at(0);
        const QVariantList firstRow = s.sim->rows(QStringLiteral("StatusQueue")).rows.at(0);
        const QString removal0 = QStringLiteral("select QueueRemovePattern(\"%1\",\"%2\")")
                                     .arg(firstRow.value(4).toString(), firstRow.value(5).toString());
        seq.run({
            {select({first}), {}},
            {SectionSequence::call(QStringLiteral("a slow refresh"),
                                   [this] {
                                       s.sim->delayOn(QStringLiteral("show_queue"), 1200, 1);
                                       page->m_btnRefresh->click();
                                   }),
             {}, {}, {refreshing(true)}},
            {seq.press(page->m_btnSendNow), {}, {}, {refreshing(true)}},
            {seq.press(page->m_btnRunQueue), {}, {}, {refreshing(true)}},
            // The refresh kept the selection, and the actions with it.
            {loadEnds(), {}, {}, {seq.sent({queueSelect}), listed(sample()), enabled(page->m_btnSendNow, true)}},
            {seq.press(page->m_btnSendNow), {call("QueueRejuvenate", first)}},
            {seq.press(page->m_btnRunQueue), {QStringLiteral("select run_queue()")},
             {"<nobr>Action started.<br>You can view its results in the log window.</nobr>"}},
            {select({first}), {}},
            {SectionSequence::call(QStringLiteral("a refresh due while the dialog is open"),
                                   [&] {
                                       page->statusAction(MailQueueWnd::PopupEvery5s)->trigger();
                                       s.patternDialog = [&](MessageQueueRemoveDlg *d) {
                                           page->autoRefreshTick();
                                           seq.run({{seq.press(d->pushButton3), {}, {}, {refreshing(false)}}});
                                       };
                                   }),
             {}},
            {removeByPattern(), {removal0}, {removed(1)}},
            // The refresh the tick asked for, once, after the call.
            {loadEnds(), {}, {},
             {seq.sent({call("QueueRejuvenate", first), QStringLiteral("select run_queue()"), removal0, queueSelect}),
              listed(sample({first})), queued(sample({first}))}},
        });
    }

    // The processing tab beside the queue: loaded when first shown, then
    // each tab refreshes on its own; tasks that ended leave at the next
    // refresh, and a queue action between them reaches the server once.
    void processingTabBesideTheQueue()
    {
        SectionSequence seq(s, QStringLiteral("Message Queue"), QStringLiteral("the processing tab beside the queue"));
        DeliveryTaskWnd *tasks = wnd->deliveryPage();
        const QString deliverySelect = QStringLiteral("select show_delivery()");
        const auto tab = [this](int index) {
            return SectionSequence::call(QStringLiteral("tab %1").arg(index), [this, index] {
                wnd->m_tab->setCurrentIndex(index);
                QVERIFY(waitUntil([this] {
                    DeliveryTaskWnd *t = wnd->deliveryPage();
                    return !t->isRefreshing() && t->isEnabled() && QueueConsole::loaded(page);
                }));
            });
        };
        const auto ended = [this](const QString &id) {
            return SectionSequence::call(QStringLiteral("task %1 ends").arg(id), [this, id] {
                QVERIFY(s.sim->engine().removeRows(QStringLiteral("StatusDelivery"), {{QStringLiteral("ID"), id}}));
            });
        };
        const auto ids = [tasks](const QStringList &expected) {
            return SectionSequence::Check([tasks, expected] {
                QStringList shown;
                for (int i = 0; i < tasks->m_list->topLevelItemCount(); ++i)
                    shown << tasks->m_list->topLevelItem(i)->text(0);
                shown.sort();
                return shown == expected ? QString()
                                         : QStringLiteral("the tasks shown are %1, expected %2").arg(shown.join(u','), expected.join(u','));
            });
        };
        const QStringList all = {"2C0001", "2C0002", "2C0003", "2C0004", "2C0005"};
        seq.run({
            {tab(1), {}, {}, {seq.sent({deliverySelect}), ids(all)}},
            {ended(QStringLiteral("2C0001")), {}},
            {SectionSequence::call(QStringLiteral("Refresh the tasks"),
                                   [tasks] {
                                       tasks->m_btnRefresh->click();
                                       QVERIFY(waitUntil([tasks] { return !tasks->isRefreshing() && tasks->isEnabled(); }));
                                   }),
             {}, {}, {seq.sent({deliverySelect}), ids(all.mid(1))}},
            {tab(0), {}, {}, {seq.sent({}), listed(sample())}},
            {select({m_sample.at(0)}), {}},
            {removeSelected(), {call("QueueRemoveID", m_sample.at(0))}, {removed(1)}, {queued(sample({m_sample.at(0)}))}},
            {refresh(), {}, {}, {seq.sent({call("QueueRemoveID", m_sample.at(0)), queueSelect}), listed(sample({m_sample.at(0)}))}},
            {ended(QStringLiteral("2C0002")), {}},
            {tab(1), {}, {}, {seq.sent({}), ids(all.mid(1))}},
        });
    }

    // The connection drops in the middle of a removal: the calls after it
    // are not made on a dead connection; logged in again from the
    // lost-connection dialog, the rebuilt list shows what the server holds
    // and the rest is removed once.
    void connectionDroppedDuringARemoval()
    {
        SectionSequence seq(s, QStringLiteral("Message Queue"), QStringLiteral("connection dropped during a removal"));
        const QStringList three = m_sample.mid(0, 3);
        QVERIFY(seq.run({
            {select(three), {}},
            {seq.dropNext(QStringLiteral("QueueRemoveID\\(\"%1\"\\)").arg(three.at(1)), SectionConsole::LossAnswer::Reconnect),
             {}},
            {removeSelected(), {call("QueueRemoveID", three.at(0)), call("QueueRemoveID", three.at(1))}, {removed(1)},
             {queued(sample({three.at(0)}))}},
            {seq.reconnected([this] {
                 wnd = qobject_cast<MessageQueueWnd *>(s.console->window()->currentWnd());
                 page = wnd ? wnd->queuePage() : nullptr;
                 return page && QueueConsole::loaded(page);
             }),
             {}},
        }));
        // The section was built again: its new list.
        seq.run({
            {select(three.mid(1)), {}, {}, {listed(sample({three.at(0)}))}},
            {removeSelected(), {call("QueueRemoveID", three.at(1)), call("QueueRemoveID", three.at(2))}, {removed(2)},
             {queued(sample(three))}},
        });
    }
};

VARDO_TEST_MAIN(TestQueueSequences)
} // namespace tst_queuesequences
#include "tst_queuesequences.moc"
