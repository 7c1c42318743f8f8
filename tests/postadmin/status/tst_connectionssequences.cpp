#include "TestMain.h"

#include "ListLookup.h"
#include "SectionSequence.h"
#include "StatusConsole.h"

#include <QHeaderView>
#include <QPushButton>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_connectionssequences {

// Active Connections watched as in a working day: refreshes as the
// server's connections come and go, the two tabs in turn, a refused load
// and the refresh after it, refreshes while a load runs. The section only
// reads and has no Apply, Reset, dialog or rows to edit; each step checks
// the selects sent, the boxes and the rows listed.
class TestConnectionsSequences : public QObject
{
    Q_OBJECT

    StatusConsole s;
    ActiveConnectionsWnd *wnd = nullptr;

    static inline const QString connectionsSelect = QStringLiteral("select show_connections()");
    static inline const QString sessionsSelect = QStringLiteral("select showWebSessions()");
    static inline const QStringList sampleFrom = {"192.0.2.45:51234", "198.51.100.7:25", "192.0.2.60",
                                                  "203.0.113.20:443"};

    // The server's connections: one more, or one fewer.
    SectionSequence::Action connects(const QString &from)
    {
        return SectionSequence::call(QStringLiteral("%1 connects").arg(from), [this, from] {
            QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusConnection"),
                                              {{QStringLiteral("Protocol"), QStringLiteral("IMAP")},
                                               {QStringLiteral("Secure"), QStringLiteral("1")},
                                               {QStringLiteral("Time"), QStringLiteral("5")},
                                               {QStringLiteral("From"), from},
                                               {QStringLiteral("User"), QStringLiteral("ann@example.com")},
                                               {QStringLiteral("Info"), QStringLiteral("LOGIN")}}));
        });
    }
    SectionSequence::Action leaves(const QString &from)
    {
        return SectionSequence::call(QStringLiteral("%1 leaves").arg(from), [this, from] {
            QVERIFY(s.sim->engine().removeRows(QStringLiteral("StatusConnection"), {{QStringLiteral("From"), from}}));
        });
    }
    // Refresh pressed on a page; its load has ended.
    template <class Page>
    static SectionSequence::Action refresh(Page *page)
    {
        return SectionSequence::call(QStringLiteral("Refresh on %1").arg(page->objectName()), [page] {
            page->m_btnRefresh->click();
            QVERIFY2(StatusConsole::loaded(page), "the list did not load again");
        });
    }
    SectionSequence::Action showTab(int index)
    {
        return SectionSequence::call(QStringLiteral("tab %1").arg(index), [this, index] {
            wnd->m_tab->setCurrentIndex(index);
            QVERIFY(StatusConsole::loaded(wnd->connectionsPage()));
            QVERIFY(StatusConsole::loaded(wnd->sessionsPage()));
        });
    }

    // One column of every row listed, in list order when `ordered`.
    static SectionSequence::Check listed(VListView *list, const QString &column, QStringList expected,
                                         bool ordered = false)
    {
        return [list, column, expected, ordered]() mutable {
            const int c = ListLookup::column(list, column);
            QStringList is;
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                is << list->topLevelItem(i)->text(c);
            if (!ordered) {
                is.sort();
                expected.sort();
            }
            return is == expected ? QString()
                                  : QStringLiteral("the list shows %1, expected %2").arg(is.join(u' '), expected.join(u' '));
        };
    }
    template <class Page>
    static SectionSequence::Check refreshable(Page *page)
    {
        return [page] {
            return page->isEnabled() && page->m_btnRefresh->isEnabled() && !page->isRefreshing()
                       ? QString()
                       : QStringLiteral("the page cannot be refreshed");
        };
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init()
    {
        s.init();
        wnd = s.openConnections();
        QVERIFY(wnd);
    }
    void cleanup() { s.cleanup(); }

    // Refreshed again and again, sorted by the address: each refresh lists
    // what the server holds at that moment, in the order chosen.
    void refreshedAgain()
    {
        ActiveConnectionsGeneralWnd *page = wnd->connectionsPage();
        VListView *list = page->m_list;
        SectionSequence seq(s, QStringLiteral("Active Connections"), QStringLiteral("refreshed again"));
        seq.run({
            {SectionSequence::call(QStringLiteral("sort by From"),
                                   [list] {
                                       list->header()->setSortIndicator(ListLookup::column(list, QStringLiteral("From")),
                                                                        Qt::AscendingOrder);
                                   }),
             {}, {},
             {seq.sent({}), listed(list, "From", {"192.0.2.45:51234", "192.0.2.60", "198.51.100.7:25", "203.0.113.20:443"}, true)}},
            {connects("10.0.0.9:143"), {}},
            {refresh(page), {}, {},
             {seq.sent({connectionsSelect}),
              listed(list, "From", {"10.0.0.9:143", "192.0.2.45:51234", "192.0.2.60", "198.51.100.7:25", "203.0.113.20:443"}, true)}},
            {leaves("192.0.2.60"), {}},
            {connects("10.0.0.10:25"), {}},
            {refresh(page), {}, {},
             {seq.sent({connectionsSelect}),
              listed(list, "From", {"10.0.0.9:143", "10.0.0.10:25", "192.0.2.45:51234", "198.51.100.7:25", "203.0.113.20:443"}, true)}},
            {leaves("10.0.0.9:143"), {}},
            {leaves("10.0.0.10:25"), {}},
            {refresh(page), {}, {},
             {seq.sent({connectionsSelect}), listed(list, "From", {"192.0.2.45:51234", "198.51.100.7:25", "203.0.113.20:443"}, true),
              refreshable(page)}},
        });
        QVERIFY(s.changes().isEmpty());
    }

    // The tabs in turn: each loads when first shown, not again on coming
    // back; a refresh reloads its own tab alone.
    void tabsInTurn()
    {
        ActiveConnectionsGeneralWnd *general = wnd->connectionsPage();
        ActiveConnectionsWebWnd *web = wnd->sessionsPage();
        SectionSequence seq(s, QStringLiteral("Active Connections"), QStringLiteral("tabs in turn"));
        seq.run({
            {showTab(1), {}, {}, {seq.sent({sessionsSelect}), listed(web->m_list, "Client Address", {"203.0.113.20", "192.0.2.45"})}},
            {showTab(0), {}, {}, {seq.sent({})}},
            {connects("10.0.0.9:143"), {}},
            {showTab(1), {}, {}, {seq.sent({})}},
            {refresh(web), {}, {}, {seq.sent({sessionsSelect})}},
            {showTab(0), {}, {}, {seq.sent({}), listed(general->m_list, "From", sampleFrom)}},
            {refresh(general), {}, {}, {seq.sent({connectionsSelect}), listed(general->m_list, "From", sampleFrom + QStringList{"10.0.0.9:143"})}},
        });
    }

    // A load the server refuses, then Refresh: one box, the list usable,
    // and the next load shows what the server holds.
    void refusedLoadThenRefresh()
    {
        ActiveConnectionsGeneralWnd *page = wnd->connectionsPage();
        SectionSequence seq(s, QStringLiteral("Active Connections"), QStringLiteral("refused load, then Refresh"));
        seq.run({
            {connects("10.0.0.9:143"), {}},
            {seq.refuseNext(QStringLiteral("show_connections"), 201), {}},
            {refresh(page), {}, {"Error: database table not found"},
             {seq.sent({connectionsSelect}), listed(page->m_list, "From", {}), refreshable(page)}},
            {refresh(page), {}, {},
             {seq.sent({connectionsSelect}), listed(page->m_list, "From", sampleFrom + QStringList{"10.0.0.9:143"}),
              refreshable(page)}},
        });
    }

    // A refresh while a load runs starts no second load; the tab switched
    // meanwhile loads its own list; both end usable with the server's rows.
    void refreshWhileALoadRuns()
    {
        ActiveConnectionsGeneralWnd *general = wnd->connectionsPage();
        ActiveConnectionsWebWnd *web = wnd->sessionsPage();
        SectionSequence seq(s, QStringLiteral("Active Connections"), QStringLiteral("refresh while a load runs"));
        seq.run({
            {connects("10.0.0.9:143"), {}},
            {SectionSequence::call(QStringLiteral("a slow refresh"),
                                   [this, general] {
                                       s.sim->delayOn(QStringLiteral("show_connections"), 1200, 1);
                                       general->m_btnRefresh->click();
                                   }),
             {}},
            {SectionSequence::call(QStringLiteral("Refresh again"), [general] { general->slotRefresh(); }), {}},
            {showTab(1), {}, {},
             {seq.sent({connectionsSelect, sessionsSelect}),
              listed(general->m_list, "From", sampleFrom + QStringList{"10.0.0.9:143"}), refreshable(general),
              refreshable(web)}},
            {refresh(general), {}, {}, {seq.sent({connectionsSelect}), refreshable(general)}},
        });
        QCOMPARE(s.boxes(), 0);
    }
};

VARDO_TEST_MAIN(TestConnectionsSequences)
} // namespace tst_connectionssequences
#include "tst_connectionssequences.moc"
