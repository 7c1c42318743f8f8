// The log view's line cache and page planner against a fake view: the page
// grid, merging pages in front of and behind the run, trimming, the widest
// line and which pages a scroll position asks for.

#include "TestMain.h"

#include "FBuffer.h"
#include "FBufferView.h"
#include "FCommand.h"

#include <QFont>
#include <QFontMetrics>

#include <tuple>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_logpages {

namespace {

// One page request as the planner issues it, with both line numbers inclusive. Recording requests
// as values lets a test compare a whole plan, order and flags included, with one QCOMPARE.
struct Request
{
    int first;
    int last;
    bool drop;
    bool operator==(const Request &o) const
    {
        return first == o.first && last == o.last && drop == o.drop;
    }
};

// The view as the cache and the planner see it.
class FakeView : public fwndlog::FBufferView
{
public:
    // Kept apart from the buffer's page anchor, so a test can let the log grow or shrink without
    // moving the page grid.
    int count = 0;
    int visibleLines = 10;
    QFont font;
    QList<Request> requests;
    fwndlog::FBuffer buffer{this};
    // Declared after buffer because members are built in declaration order and destroyed in
    // reverse: the command goes before the buffer it was handed.
    fwndlog::FCommand command{this, &buffer};

    int lineCount() const override { return count; }
    int lineHeight() const override { return QFontMetrics(font).height(); }
    // The width of an empty string under the same flags is subtracted, so an empty line measures
    // exactly 0. QFontMetrics needs a running GUI application.
    int textWidth(const QString &text) const override
    {
        const QFontMetrics m(font);
        return m.size(Qt::TextSingleLine, text).width() - m.size(Qt::TextSingleLine, QString()).width();
    }
    int visibleHeight() const override { return visibleLines * lineHeight(); }
    // A line that is not cached gives a null QString, which frontBatchKeepsItsOrder tells apart
    // from the plain empty text that buffer.at() compares equal to.
    QString getLine(int line) const override
    {
        return buffer.exists(line) ? QString::fromLatin1(buffer.at(line)) : QString();
    }
    // Only records the request. Nothing reaches the cache until the test calls arrive(), so
    // planning and arrival can be interleaved at will.
    void readData(int first, int last, bool drop) override { requests.append({first, last, drop}); }

    // A log of `lines` lines whose last size query counted `anchor`.
    void setLog(int lines, int anchor)
    {
        count = lines;
        buffer.setPageAnchor(anchor);
    }
    // The page of `line` arrives with the lines' own numbers as texts.
    void arrive(int line)
    {
        const fwndlog::FBufferPage page = buffer.getPage(line);
        buffer.beginAdd(line);
        for (int n = page.first(); n <= page.last(); ++n)
            buffer.add("L" + QByteArray::number(n));
        buffer.endAdd();
    }
    // A single new line at the end of the log, added through beginAddInc instead of as a full
    // page. The count is raised first so that the line already lies inside the log, and std::max
    // keeps it from falling when an older line is given.
    void tail(int line)
    {
        count = std::max(count, line + 1);
        buffer.beginAddInc(line);
        buffer.add("L" + QByteArray::number(line));
        buffer.endAdd();
    }
};

using Range = std::pair<int, int>;

// Found by argument-dependent lookup, so it has to stay in the namespace of Request; QCOMPARE then
// prints the values of a mismatch. The caller owns the returned array.
char *toString(const Request &r)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3)").arg(r.first).arg(r.last).arg(r.drop));
}

} // namespace

} // namespace tst_logpages
// The macro specialises a template of the global namespace, so tst_logpages is closed here and
// reopened below. The declarations let both types serve as test data columns.
Q_DECLARE_METATYPE(tst_logpages::Range)
Q_DECLARE_METATYPE(tst_logpages::Request)
namespace tst_logpages {

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for its
// namesake, which then runs once per row. Each test builds its own FakeView, so no cache or plan
// carries over.
class TestLogPages : public QObject
{
    Q_OBJECT

    // The cache holds exactly the lines first..last, each with its own text.
    static bool holdsRun(const FakeView &v, int first, int last)
    {
        // The ends and the size are checked together, so a gap or a doubled line shows up even
        // when first and last are right.
        if (v.buffer.first() != first || v.buffer.last() != last || v.buffer.size() != last - first + 1)
            return false;
        for (int n = first; n <= last; ++n) {
            if (v.buffer.at(n) != "L" + QByteArray::number(n))
                return false;
        }
        // The lines just outside the run must be reported as absent, which catches an off-by-one
        // at either end.
        return !v.buffer.exists(first - 1) && !v.buffer.exists(last + 1);
    }

private slots:
    // Pages of 100 lines are counted back from the anchor, so the short page is the oldest. An
    // anchor of 230 gives 130-229, 30-129 and 0-29.
    void pageGrid_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("line");
        QTest::addColumn<Range>("page");
        QTest::newRow("230: first line") << 230 << 230 << 0 << Range(0, 29);
        QTest::newRow("230: end of the short page") << 230 << 230 << 29 << Range(0, 29);
        QTest::newRow("230: after the short page") << 230 << 230 << 30 << Range(30, 129);
        QTest::newRow("230: newest line") << 230 << 230 << 229 << Range(130, 229);
        QTest::newRow("200: first page") << 200 << 200 << 0 << Range(0, 99);
        QTest::newRow("200: end of the first page") << 200 << 200 << 99 << Range(0, 99);
        QTest::newRow("200: last page full") << 200 << 200 << 199 << Range(100, 199);
        QTest::newRow("57: the only page") << 57 << 57 << 0 << Range(0, 56);
        QTest::newRow("57: its last line") << 57 << 57 << 56 << Range(0, 56);
        QTest::newRow("grown by the tail: new page clipped") << 230 << 250 << 240 << Range(230, 249);
        QTest::newRow("count 0: invalid") << 0 << 0 << 0 << Range(0, -1);
        QTest::newRow("beyond the count: invalid") << 200 << 150 << 170 << Range(100, 149);
    }
    void pageGrid()
    {
        QFETCH(int, anchor);
        QFETCH(int, count);
        QFETCH(int, line);
        QFETCH(Range, page);
        FakeView v;
        v.setLog(count, anchor);
        const fwndlog::FBufferPage p = v.buffer.getPage(line);
        QCOMPARE(Range(p.first(), p.last()), page);
        // A page is valid when its range is not empty; the range 0 to -1 of an empty log is the
        // invalid case.
        QCOMPARE(p.ok(), page.second >= page.first);
    }

    // Pages arriving in order (by a line of each), and the run that results.
    void merging_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QList<int>>("arrivals");
        QTest::addColumn<Range>("run");
        QTest::addColumn<int>("mode");
        QTest::newRow("first page") << 10000 << QList<int>{9999} << Range(9900, 9999) << 2;
        QTest::newRow("adjacent behind") << 10000 << QList<int>{0, 100} << Range(0, 199) << 2;
        QTest::newRow("adjacent in front") << 10000 << QList<int>{9999, 9850} << Range(9800, 9999) << 1;
        QTest::newRow("short page in front") << 230 << QList<int>{30, 0} << Range(0, 129) << 1;
        QTest::newRow("jump back restarts") << 10000 << QList<int>{9999, 0} << Range(0, 99) << 1;
        QTest::newRow("jump ahead restarts") << 10000 << QList<int>{0, 500} << Range(500, 599) << 2;
        // The cache holds one unbroken run. Joining 0-99 and 200-299 would leave 100-199 missing
        // in the middle, so the old page is given up instead.
        QTest::newRow("gap of one page restarts") << 10000 << QList<int>{0, 200} << Range(200, 299) << 2;
        QTest::newRow("overlap dropped") << 10000 << QList<int>{0, 100, 150} << Range(0, 199) << 0;
        QTest::newRow("fourth page behind trims the first") << 10000 << QList<int>{0, 100, 200, 300}
                                                            << Range(100, 399) << 2;
        // The pages arrive as 9900-9999, 9800-9899, 9700-9799 and 9600-9699. Trimming happens at
        // the end away from the new page, so what the user scrolls towards is kept.
        QTest::newRow("fourth page in front trims the last") << 10000 << QList<int>{9999, 9899, 9799, 9699}
                                                             << Range(9600, 9899) << 1;
        QTest::newRow("three pages stay") << 10000 << QList<int>{0, 100, 200} << Range(0, 299) << 2;
    }
    void merging()
    {
        QFETCH(int, anchor);
        QFETCH(QList<int>, arrivals);
        QFETCH(Range, run);
        QFETCH(int, mode);
        FakeView v;
        v.setLog(anchor, anchor);
        for (int line : arrivals)
            v.arrive(line);
        QVERIFY(holdsRun(v, run.first, run.second));
        QCOMPARE(v.buffer.mode(), mode);
        QVERIFY(v.buffer.size() <= fwndlog::FBuffer::MaxLines);
    }

    void invalidPageIsDropped()
    {
        FakeView v;
        v.setLog(300, 300);
        v.arrive(0);
        v.count = 150; // the log shrank while the page was under way
        v.buffer.beginAdd(200);
        // Lines added to a refused batch must be swallowed until endAdd(), leaving the held page
        // 0-99 as it was.
        v.buffer.add("x");
        v.buffer.endAdd();
        QCOMPARE(v.buffer.mode(), 0);
        QVERIFY(holdsRun(v, 0, 99));
    }

    void frontBatchKeepsItsOrder()
    {
        FakeView v;
        v.setLog(10000, 10000);
        v.arrive(9999);
        v.arrive(9800);
        // Lines of a front page come in ascending order too. Putting each one at the very front
        // would reverse the page, so both its ends and the first line of the old page are checked.
        QCOMPARE(v.buffer.at(9800), QByteArray("L9800"));
        QCOMPARE(v.buffer.at(9899), QByteArray("L9899"));
        QCOMPARE(v.buffer.at(9900), QByteArray("L9900"));
        QCOMPARE(v.buffer.at(12), QByteArray(""));
        QVERIFY(v.getLine(12).isNull());
    }

    void shortLastPageGoesWhenScrollingUp()
    {
        // The tail grew the log to 350 after a size query at 300: the last
        // page 300-349 is short.
        FakeView v;
        v.setLog(350, 300);
        v.arrive(349);
        v.arrive(299);
        v.arrive(199);
        QVERIFY(holdsRun(v, 100, 349));
        // Page 0-99 makes 350 lines, and dropping the short page 300-349 brings that to 300. A
        // fixed cut of 100 lines would end the run at 249, in the middle of a page.
        v.arrive(99);
        QVERIFY(holdsRun(v, 0, 299));
    }

    void tailDropsTheOldestPageAtOnce()
    {
        FakeView v;
        v.setLog(300, 300);
        for (int line : {0, 100, 200})
            v.arrive(line);
        QVERIFY(holdsRun(v, 0, 299));
        v.tail(300);
        QVERIFY(holdsRun(v, 100, 300));
        for (int n = 301; n <= 399; ++n)
            v.tail(n);
        QVERIFY(holdsRun(v, 100, 399));
        v.tail(400);
        QVERIFY(holdsRun(v, 200, 400));
    }

    void tailIntoAnEmptyCache()
    {
        FakeView v;
        v.setLog(0, 0);
        v.tail(0);
        QVERIFY(holdsRun(v, 0, 0));
        // A tail line into an empty cache counts as added at the end, like a first page.
        QCOMPARE(v.buffer.mode(), 2);
    }

    void trimmingAfterTheLogShrankStaysOnTheGrid()
    {
        // 100-399 held from a 400-line log; the count then fell to 150, so
        // the far page 300-399 is invalid under the count. A front page
        // still cuts one grid page, never more than is held.
        FakeView v;
        v.setLog(400, 400);
        for (int line : {399, 299, 199})
            v.arrive(line);
        QVERIFY(holdsRun(v, 100, 399));
        // The anchor stays 400. Measured under the new count, the far page would run from 300 to
        // 149, a length of -150, so the cut has to come from the grid alone.
        v.count = 150;
        v.arrive(0);
        QVERIFY(holdsRun(v, 0, 299));
    }

    void clearKeepsTheAnchor()
    {
        FakeView v;
        v.setLog(230, 230);
        v.arrive(0);
        v.buffer.clear();
        QVERIFY(v.buffer.isEmpty());
        QCOMPARE(v.buffer.first(), -1);
        QCOMPARE(v.buffer.last(), -1);
        // The anchor describes the log and not the cached lines, so pages fetched after a clear
        // still fall on the same grid.
        QCOMPARE(v.buffer.pageAnchor(), 230);
        QVERIFY(!v.buffer.exists(0));
    }

    void widestLine_data()
    {
        QTest::addColumn<QList<QByteArray>>("lines");
        QTest::addColumn<QString>("widest");
        QTest::newRow("one wide line") << QList<QByteArray>{"a", "abcdef", "abc"} << "abcdef";
        // The tied texts are identical, so this row cannot show which one won;
        // widestLineTiesTakeTheEarliest covers the order.
        QTest::newRow("ties: the earlier") << QList<QByteArray>{"ab", "xyzzy", "xyzzy", "c"} << "xyzzy";
        QTest::newRow("all empty") << QList<QByteArray>{"", "", ""} << QString();
        QTest::newRow("blanks count") << QList<QByteArray>{"a", "a        "} << "a        ";
    }
    void widestLine()
    {
        QFETCH(QList<QByteArray>, lines);
        QFETCH(QString, widest);
        FakeView v;
        v.setLog(int(lines.size()), int(lines.size()));
        v.buffer.beginAdd(0);
        for (const QByteArray &l : lines)
            v.buffer.add(l);
        v.buffer.endAdd();
        QCOMPARE(v.buffer.widestLine(), widest);
        QCOMPARE(v.buffer.widestLine().isEmpty(), widest.isEmpty());
    }

    void widestLineTiesTakeTheEarliest()
    {
        FakeView v;
        v.setLog(3, 3);
        v.buffer.beginAdd(0);
        for (const char *l : {"mm", "WW", "mm"})
            v.buffer.add(l);
        v.buffer.endAdd();
        const int a = v.textWidth(QStringLiteral("mm"));
        const int b = v.textWidth(QStringLiteral("WW"));
        // Which text is wider depends on the font of the machine, so the expectation is measured
        // with the view's own textWidth(). In a fixed-pitch font both are equal and the earlier
        // "mm" must win.
        QCOMPARE(v.buffer.widestLine(), a >= b ? QStringLiteral("mm") : QStringLiteral("WW"));
    }

    // Which pages the planner asks for, top line and cached run given.
    void plan_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<QList<int>>("cached");
        QTest::addColumn<int>("topLine");
        QTest::addColumn<int>("visibleLines");
        QTest::addColumn<QList<Request>>("requests");
        QTest::newRow("count 0") << 0 << 0 << QList<int>{} << 0 << 10 << QList<Request>{};
        QTest::newRow("57 lines") << 57 << 57 << QList<int>{} << 0 << 10 << QList<Request>{{0, 56, true}};
        QTest::newRow("top of a long log") << 10000 << 10000 << QList<int>{} << 0 << 10
                                           << QList<Request>{{0, 99, true}};
        QTest::newRow("end of a long log") << 10000 << 10000 << QList<int>{} << 9990 << 10
                                           << QList<Request>{{9900, 9999, true}};
        QTest::newRow("margin above in the page before")
            << 10000 << 10000 << QList<int>{} << 110 << 10 << QList<Request>{{0, 99, true}, {100, 199, false}};
        QTest::newRow("margin below in the page after")
            << 10000 << 10000 << QList<int>{150} << 170 << 10 << QList<Request>{{200, 299, true}};
        QTest::newRow("everything cached") << 10000 << 10000 << QList<int>{150} << 150 << 10
                                           << QList<Request>{};
        QTest::newRow("four pages") << 10000 << 10000 << QList<int>{} << 110 << 181
                                    << QList<Request>{{0, 99, true}, {100, 199, false}, {200, 299, false},
                                                      {300, 399, false}};
        // Two probes that land in the same page give one request, not two.
        QTest::newRow("a page two probes share") << 10000 << 10000 << QList<int>{} << 190 << 120
                                                 << QList<Request>{{100, 199, true}, {300, 399, false}};
        QTest::newRow("grid of 230") << 230 << 230 << QList<int>{} << 20 << 10
                                     << QList<Request>{{0, 29, true}, {30, 129, false}};
        QTest::newRow("below clamped at the end") << 230 << 230 << QList<int>{150} << 215 << 10
                                                  << QList<Request>{};
        QTest::newRow("taller than the log") << 40 << 40 << QList<int>{} << 0 << 60
                                             << QList<Request>{{0, 39, true}};
    }
    void plan()
    {
        QFETCH(int, count);
        QFETCH(int, anchor);
        QFETCH(QList<int>, cached);
        QFETCH(int, topLine);
        QFETCH(int, visibleLines);
        QFETCH(QList<Request>, requests);
        FakeView v;
        v.setLog(count, anchor);
        v.visibleLines = visibleLines;
        for (int line : cached)
            v.arrive(line);
        // The planner takes a scroll position in pixels, hence the line height. visibleLines must
        // be set before this call, since the plan depends on the visible height.
        v.command.readData(topLine * v.lineHeight());
        QCOMPARE(v.requests, requests);
        QVERIFY(v.command.pages().size() <= 4);
    }

    // A bottom row only partly visible still counts as a line.
    void partialRows_data()
    {
        QTest::addColumn<int>("extraPixels");
        QTest::addColumn<QList<Request>>("requests");
        QTest::newRow("whole rows") << 0 << QList<Request>{};
        QTest::newRow("one pixel into the next row") << 1 << QList<Request>{{200, 299, true}};
    }
    void partialRows()
    {
        QFETCH(int, extraPixels);
        QFETCH(QList<Request>, requests);
        FakeView v;
        v.setLog(10000, 10000);
        v.arrive(100);
        v.command.readData(165 * v.lineHeight() + extraPixels);
        QCOMPARE(v.requests, requests);
    }

    void repeatedPlansAreNotSent()
    {
        FakeView v;
        v.setLog(10000, 10000);
        const int h = v.lineHeight();
        v.command.readData(110 * h);
        // The extra parentheses are needed: the preprocessor does not see braces as grouping, so
        // the commas in the list would split the macro's arguments.
        QCOMPARE(v.requests, (QList<Request>{{0, 99, true}, {100, 199, false}}));
        // The same plan again: nothing.
        v.command.readData(110 * h + 1);
        QCOMPARE(v.requests.size(), 2);
        // The first page came: the plan is the end of the last one.
        v.arrive(0);
        // Only 100-199 is missing now. Its text is the tail end of the plan already sent, so that
        // request is still under way and must not go out twice.
        v.command.readData(110 * h);
        QCOMPARE(v.requests.size(), 2);
        QCOMPARE(v.command.lastPlan(), QStringLiteral("readData(0, 99); readData(100, 199); "));
        // A plan that is not its end is sent.
        v.command.readData(5 * h);
        v.command.readData(310 * h);
        QCOMPARE(v.requests.mid(2), (QList<Request>{{200, 299, true}, {300, 399, false}}));
    }

    void emptyPlanClearsTheLastOne()
    {
        FakeView v;
        v.setLog(10000, 10000);
        const int h = v.lineHeight();
        v.command.readData(0);
        QCOMPARE(v.requests.size(), 1);
        v.arrive(0);
        v.command.readData(0);
        // With page 0-99 held the plan is empty, and the remembered text is emptied with it. Were
        // it kept, the identical plan after the clear() below would pass for a repeat and the page
        // would never be asked for again.
        QVERIFY(v.command.lastPlan().isEmpty());
        // The page went missing again (a jump elsewhere): asked for anew.
        v.buffer.clear();
        v.command.readData(0);
        QCOMPARE(v.requests.size(), 2);
        QCOMPARE(v.requests.last(), (Request{0, 99, true}));
        Q_UNUSED(h);
    }

    void forgottenPlanIsSentAgain()
    {
        FakeView v;
        v.setLog(10000, 10000);
        v.command.readData(0);
        // No page arrived in between, so this is the same plan and is held back. After
        // forgetPlan() the same call sends it once more, though the cache has not changed.
        v.command.readData(0);
        QCOMPARE(v.requests.size(), 1);
        v.command.forgetPlan();
        v.command.readData(0);
        QCOMPARE(v.requests.size(), 2);
    }
};

// Placed inside the namespace so that the class is found by its short name. The moc output is
// included after the namespace closes, because moc writes the class name with its namespace.
VARDO_TEST_MAIN(TestLogPages)
} // namespace tst_logpages
#include "tst_logpages.moc"
