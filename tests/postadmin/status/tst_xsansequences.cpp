#include "TestMain.h"

#include "ListLookup.h"
#include "StatusSequence.h"

#include <QMenu>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_xsansequences {

// Xsan Cluster used as in a working day: the members change on the server
// between refreshes by hand, refreshes are asked for while one runs, one
// is refused; after each step what was asked of the server and what the
// list shows.
class TestXsanSequences : public QObject
{
    Q_OBJECT

    StatusConsole s;

    static inline const QString section = QStringLiteral("Xsan Cluster");
    static inline const QString select = QStringLiteral("select ShowClusterStatus()");

    SectionSequence::Action members(const QString &name, const QList<SimEngine::ClusterMember> &list)
    {
        return SectionSequence::call(name, [this, list] { s.sim->engine().setClusterMembers(list); });
    }

private slots:
    void initTestCase() { QVERIFY(s.start()); }
    void cleanupTestCase() { s.sim.reset(); }
    void init() { s.init(); }
    void cleanup() { s.cleanup(); }

    // The list has no Apply, no dialog, no rows to add or remove and no
    // auto refresh: its sequences are refreshes by hand while the members
    // change, with more asked for while one runs.
    void refreshesWhileTheMembersChange()
    {
        auto *list = s.open<XsanStatusWnd>(StatusConsole::xsanId);
        QVERIFY(list);
        StatusSequence st(s);
        st.mark();
        SectionSequence seq(s, section, QStringLiteral("refreshes while the members change"));
        const auto addresses = [list](const QStringList &expected) { return StatusSequence::column(list, 0, expected); };
        const auto roles = [list](const QStringList &expected) { return StatusSequence::column(list, 1, expected); };
        seq.run({
            {members(QStringLiteral("a client leaves, another joins, a client becomes controller"),
                     {{QStringLiteral("192.0.2.10"), 2, 0, 42},
                      {QStringLiteral("192.0.2.11"), 2, 1, 18},
                      {QStringLiteral("192.0.2.13"), 1, 2, 0}}),
             {}},
            {StatusSequence::refresh(list), {}, {},
             {st.sent({select}), addresses({"192.0.2.10", "192.0.2.11", "192.0.2.13"}),
              roles({"Controller", "Controller", "Client"}), StatusSequence::idle(list, true)}},
            // A slow answer: the button and the popup meanwhile start nothing.
            {st.delayNext(QStringLiteral("ShowClusterStatus"), 300), {}},
            {StatusSequence::refresh(list, false), {}, {}, {StatusSequence::idle(list, false)}},
            {members(QStringLiteral("the cluster shrinks to its controller"), {{QStringLiteral("192.0.2.10"), 2, 0, 40}}), {}},
            {StatusSequence::refresh(list, false), {}},
            {StatusSequence::popupRefresh(list), {}},
            {StatusSequence::loaded(list), {}, {},
             {st.sent({select}), addresses({"192.0.2.10"}), StatusSequence::idle(list, true)}},
            // A refused refresh: one box; the list usable and right again.
            {st.failNext(QStringLiteral("ShowClusterStatus"), 203), {}},
            {StatusSequence::refresh(list), {}, {"Error: database table duplicate key"},
             {st.sent({select}), StatusSequence::idle(list, true)}},
            {members(QStringLiteral("the members back"), SimBuiltins::sampleClusterMembers()), {}},
            {StatusSequence::refresh(list), {}, {},
             {st.sent({select}), addresses({"192.0.2.10", "192.0.2.11", "192.0.2.12"}),
              roles({"Controller", "Client", "Client"})}},
            // No member any more: the empty list, Refresh still offered.
            {members(QStringLiteral("no members"), {}), {}},
            {StatusSequence::refresh(list), {}, {}, {st.sent({select}), addresses({}), StatusSequence::idle(list, true)}},
        });
    }

    // The list sorted by a column keeps that order through refreshes.
    void sortKeptThroughRefreshes()
    {
        auto *list = s.open<XsanStatusWnd>(StatusConsole::xsanId);
        QVERIFY(list);
        StatusSequence st(s);
        st.mark();
        SectionSequence seq(s, section, QStringLiteral("sort kept through refreshes"));
        seq.run({
            {SectionSequence::call(QStringLiteral("sort by opened folders"),
                                   [list] { list->m_list->sortByColumn(3, Qt::AscendingOrder); }),
             {}, {}, {StatusSequence::column(list, 3, {"3", "17", "42"})}},
            {members(QStringLiteral("folders opened and closed"),
                     {{QStringLiteral("192.0.2.10"), 2, 0, 5},
                      {QStringLiteral("192.0.2.11"), 1, 1, 17},
                      {QStringLiteral("192.0.2.12"), 1, 2, 30}}),
             {}},
            {StatusSequence::refresh(list), {}, {},
             {st.sent({select}), StatusSequence::column(list, 3, {"5", "17", "30"}),
              StatusSequence::column(list, 0, {"192.0.2.10", "192.0.2.11", "192.0.2.12"})}},
            {StatusSequence::popupRefresh(list), {}},
            {StatusSequence::loaded(list), {}, {}, {st.sent({select}), StatusSequence::column(list, 3, {"5", "17", "30"})}},
        });
    }
};

VARDO_TEST_MAIN(TestXsanSequences)
} // namespace tst_xsansequences
#include "tst_xsansequences.moc"
