#include "TestMain.h"

#include "ListLookup.h"
#include "StatusSequence.h"

#include <QHash>
#include <QPointer>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_faxcallssequences {

// Fax Plugin Calls used as in a working day: the calls change on the
// server while the list refreshes by itself and by hand, the choice of
// period changes while a load is under way, a refresh is refused; after
// each step what was asked of the server and what the list shows.
class TestFaxCallsSequences : public QObject
{
    Q_OBJECT

    StatusConsole s;

    static inline const QString section = QStringLiteral("Fax Plugin Calls");
    static inline const QString select = QStringLiteral("select FAX:GetCurrentCalls()");
    static inline const QString sending = QStringLiteral("+49 30 555 0100");
    static inline const QString receiving = QStringLiteral("+49 40 555 0177");
    static inline const QString dialing = QStringLiteral("+49 30 555 0101");
    static inline const QString added = QStringLiteral("+49 69 555 0123");

    // The calls the server reports, by caller, in this order.
    SectionSequence::Action serverCalls(const QString &name, const QStringList &callers)
    {
        return SectionSequence::call(name, [this, callers] {
            const QHash<QString, QStringList> calls{
                {sending, {"2", "+49 89 555 0142", "Sending page 2 of 3"}},
                {receiving, {"1", "+49 30 555 0100", "Receiving page 1"}},
                {dialing, {"2", "+43 1 555 0199", "Dialing"}},
                {added, {"1", "+49 30 555 0101", "Receiving page 1"}}};
            QVERIFY(s.sim->engine().clearTable(QStringLiteral("StatusFaxCall")));
            for (const QString &caller : callers) {
                const QStringList call = calls.value(caller);
                QVERIFY(s.sim->engine().insertRow(QStringLiteral("StatusFaxCall"),
                                                  {{QStringLiteral("direction"), call.at(0)},
                                                   {QStringLiteral("Caller"), caller},
                                                   {QStringLiteral("Callee"), call.at(1)},
                                                   {QStringLiteral("status"), call.at(2)}}));
            }
        });
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // The list has no Apply, no dialog and no rows to add or remove: its
    // sequences are refreshes with actions while they run.
    void refreshesWhileTheCallsChange()
    {
        auto *list = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(list);
        StatusSequence st(s);
        SectionSequence seq(s, section, QStringLiteral("refreshes while the calls change"));
        const auto callers = [list](const QStringList &expected) { return StatusSequence::column(list, 1, expected); };
        seq.run({
            {SectionSequence::call(QStringLiteral("from here"), [&st] { st.mark(); }), {}},
            {StatusSequence::choose(list, StatusPage::PopupEvery5s), {}, {},
             {st.sent({}), StatusSequence::timer(list, 5000), StatusSequence::stored("faxservercalls", 54)}},
            {SectionSequence::call(QStringLiteral("select the receiving call"),
                                   [list] { ListLookup::selectOnly(list->m_list, ListLookup::item(list->m_list, receiving, 1)); }),
             {}},
            {serverCalls(QStringLiteral("the dialing call ends, another comes in"), {sending, receiving, added}), {}},
            {StatusSequence::tick(list), {}, {},
             {st.sent({select}), callers({sending, receiving, added}), StatusSequence::selected(list, 1, {receiving}),
              StatusSequence::timer(list, 5000), StatusSequence::idle(list, true)}},
            // A slow load: the timer, the button, the popup and a new
            // period meanwhile start no second load.
            {st.delayNext(QStringLiteral("GetCurrentCalls"), 300), {}},
            {StatusSequence::tick(list, false), {}, {}, {StatusSequence::idle(list, false), StatusSequence::timer(list, -1)}},
            {StatusSequence::refresh(list, false), {}},
            {StatusSequence::popupRefresh(list), {}},
            {StatusSequence::tick(list, false), {}},
            {StatusSequence::choose(list, StatusPage::PopupEvery10s), {}, {}, {StatusSequence::stored("faxservercalls", 55)}},
            {StatusSequence::loaded(list), {}, {},
             {st.sent({select}), callers({sending, receiving, added}), StatusSequence::selected(list, 1, {receiving}),
              StatusSequence::timer(list, 10000), StatusSequence::idle(list, true)}},
            // The selected call ends: nothing is selected in its place.
            {serverCalls(QStringLiteral("the receiving call ends"), {sending, added}), {}},
            {StatusSequence::refresh(list), {}, {},
             {st.sent({select}), callers({sending, added}), StatusSequence::selected(list, 1, {}), StatusSequence::timer(list, 10000)}},
            // A refused refresh: one box, the list usable, the period kept.
            {st.failNext(QStringLiteral("GetCurrentCalls"), 203), {}},
            {StatusSequence::refresh(list), {}, {"Error: database table duplicate key"},
             {st.sent({select}), StatusSequence::idle(list, true), StatusSequence::timer(list, 10000)}},
            {StatusSequence::tick(list), {}, {}, {st.sent({select}), callers({sending, added}), StatusSequence::timer(list, 10000)}},
            {StatusSequence::choose(list, StatusPage::PopupNoRefresh), {}, {},
             {StatusSequence::timer(list, -1), StatusSequence::stored("faxservercalls", 53), st.sent({})}},
            {StatusSequence::refresh(list), {}, {}, {st.sent({select}), StatusSequence::timer(list, -1), callers({sending, added})}},
        });
    }

    // Another section shown while a refresh is under way, then this one
    // again: the new window shows the calls and keeps the period.
    void sectionLeftDuringARefresh()
    {
        auto *list = s.open<FaxServerCallsWnd>(StatusConsole::faxCallsId);
        QVERIFY(list);
        StatusSequence st(s);
        SectionSequence seq(s, section, QStringLiteral("section left during a refresh"));
        QPointer<FaxServerCallsWnd> again;
        seq.run({
            {StatusSequence::choose(list, StatusPage::PopupEvery5s), {}},
            {st.delayNext(QStringLiteral("GetCurrentCalls"), 300), {}},
            {SectionSequence::call(QStringLiteral("from here"), [&st] { st.mark(); }), {}},
            {StatusSequence::tick(list, false), {}},
            {st.arrived(QStringLiteral("GetCurrentCalls")), {}},
            {serverCalls(QStringLiteral("a call comes in"), {sending, receiving, dialing, added}), {}},
            {SectionSequence::call(QStringLiteral("Xsan Cluster, then Fax Plugin Calls again"),
                                   [&] {
                                       QVERIFY(s.show<XsanStatusWnd>(StatusConsole::xsanId));
                                       again = s.show<FaxServerCallsWnd>(StatusConsole::faxCallsId);
                                       QVERIFY(again);
                                   }),
             {}, {},
             {st.sent({select, QStringLiteral("select ShowClusterStatus()"), select}),
              [&] { return StatusSequence::column(again, 1, {sending, receiving, dialing, added})(); },
              [&] { return StatusSequence::timer(again, 5000)(); }, [&] { return StatusSequence::idle(again, true)(); }}},
            {SectionSequence::call(QStringLiteral("press Refresh"),
                                   [&] { StatusSequence::refresh(again).act(); }),
             {}, {}, {[&] { return st.sent({select})(); }, [&] { return StatusSequence::column(again, 1, {sending, receiving, dialing, added})(); }}},
        });
    }
};

VARDO_TEST_MAIN(TestFaxCallsSequences)
} // namespace tst_faxcallssequences
#include "tst_faxcallssequences.moc"
