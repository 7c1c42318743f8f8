// The traffic chart's figures without a painter: the value range with its
// steps and labels, the time axis' steps and labelled times, the gap rule,
// the layout, and the window's texts (time zone, durations, display words)
// and stored line settings.

#include "TestMain.h"

#include "GTimeGraphCalc.h"
#include "GWndTimeGraph.h"

#include <QDateTime>
#include <QTranslator>

// The file's own names, apart from those of the other test files
// of its program.
namespace tst_timegraphcalc {

using Range = GTimeGraphCalc::ValueRange;

// All functions under test are called without an object, so no chart window is created. QTEST
// compares a result with the current row's column of the given name, which is why many slots never
// fetch their expected value.
class TestTimeGraphCalc : public QObject
{
    Q_OBJECT

private slots:
    // ---- Value range ----

    void valueRange_data()
    {
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<bool>("autoY");
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<qint64>("step");
        // The spread of 4321 lies in the thousands, so the ends go to multiples of 1000 and the
        // step is a tenth of that, 100.
        QTest::newRow("0..4321 automatic") << 0LL << 4321LL << true << 0LL << 5000LL << 100LL;
        // Without any spread the range still gets a height, so a later division by upper minus
        // lower does not meet a zero.
        QTest::newRow("no data") << 0LL << 0LL << true << 0LL << 10LL << 1LL;
        // The automatic upper end lies strictly above the maximum: 8 becomes 9 here, and 10
        // becomes 20 in the row with the range of 10. The step does not go below 1.
        QTest::newRow("flat series") << 7LL << 8LL << true << 7LL << 9LL << 1LL;
        QTest::newRow("fixed 5..6") << 5LL << 6LL << false << 5LL << 6LL << 1LL;
        QTest::newRow("fixed 3..9") << 3LL << 9LL << false << 3LL << 9LL << 1LL;
        // Only the upper end is fixed. The lower one is rounded down all the same, here from 120
        // to 0.
        QTest::newRow("fixed keeps its maximum") << 120LL << 4321LL << false << 0LL << 4321LL << 100LL;
        QTest::newRow("lower end rounded down") << 1234LL << 9999LL << true << 1000LL << 10000LL << 100LL;
        // Integer division cuts toward zero and would turn -15 into -10, above the smallest value,
        // so negative numbers need rounding of their own.
        QTest::newRow("negative lower end rounded down") << -15LL << 80LL << true << -20LL << 90LL << 1LL;
        // The counterpart: an exact multiple must not slip one further down to -30.
        QTest::newRow("negative multiple stays") << -20LL << 79LL << true << -20LL << 80LL << 1LL;
        QTest::newRow("range of 10") << 0LL << 10LL << true << 0LL << 20LL << 1LL;
        // The maximum exceeds 32 bits. Its power of ten is 10^10, so the step is 10^9 and the
        // range has 50 steps.
        QTest::newRow("above the old cap") << 0LL << 50000000000LL << false << 0LL << 50000000000LL
                                          << 1000000000LL;
        QTest::newRow("10^18") << 0LL << 1000000000000000000LL << false << 0LL << 1000000000000000000LL
                               << 100000000000000000LL;
    }
    void valueRange()
    {
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(bool, autoY);
        const Range r = GTimeGraphCalc::valueRange(min, max, autoY);
        QTEST(r.lower, "lower");
        QTEST(r.upper, "upper");
        QTEST(r.step, "step");
    }

    // A grid walks at most about a hundred values, whatever the range.
    void gridStaysSmall_data()
    {
        // The largest row is close to the qint64 limit of about 9.22 * 10^18. Rounding it up to
        // the next multiple of 10^18 would give 10^19, which does not fit, so the automatic mode
        // must find another upper end.
        QTest::addColumn<qint64>("max");
        for (qint64 max : {9LL, 99LL, 12345LL, 99999999999LL, 1000000000000000000LL, 9000000000000000000LL})
            QTest::newRow(qPrintable(QString::number(max))) << max;
    }
    void gridStaysSmall()
    {
        QFETCH(qint64, max);
        for (bool autoY : {false, true}) {
            const Range r = GTimeGraphCalc::valueRange(0, max, autoY);
            // This check has to come first, as the next one divides by the step; a failing QVERIFY
            // leaves the function.
            QVERIFY(r.step > 0);
            // The spread is below ten powers of ten and the step a tenth of one, which makes about
            // 100 steps. Rounding the ends outwards can add some ten at either side, and 200
            // leaves room for that.
            QVERIFY2((r.upper - r.lower) / r.step <= 200, qPrintable(QString::number(r.step)));
            // An upper end that wrapped around would be negative and fail here.
            QVERIFY(r.lower <= 0 && r.upper >= max);
        }
    }

    // ---- Value labels ----

    void valueLabels_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("2 G") << 2000000000LL << "2 G";
        // A unit is used only if it divides the value evenly. 1.5 G would need a fraction, so the
        // next smaller unit serves, and 2500 fits none and stays plain.
        QTest::newRow("1500 M") << 1500000000LL << "1500 M";
        QTest::newRow("3 K") << 3000LL << "3 K";
        QTest::newRow("2500") << 2500LL << "2500";
        // Zero divides evenly by every unit and must still get none.
        QTest::newRow("0") << 0LL << "0";
        QTest::newRow("999") << 999LL << "999";
        QTest::newRow("1 M") << 1000000LL << "1 M";
        QTest::newRow("negative thousands stay plain") << -3000LL << "-3000";
        // The number before the unit is written with few digits, so 10^9 of them turn into
        // exponent form.
        QTest::newRow("10^18") << 1000000000000000000LL << "1e+09 G";
    }
    void valueLabels()
    {
        QFETCH(qint64, value);
        QTEST(GTimeGraphCalc::valueLabel(value), "label");
    }

    // The labels are measured for their longest text, in threes.
    void labelWidthRule_data()
    {
        QTest::addColumn<qint64>("lower");
        QTest::addColumn<qint64>("upper");
        QTest::addColumn<qint64>("step");
        QTest::addColumn<int>("chars");
        QTest::newRow("0..10: two characters give three") << 0LL << 10LL << 1LL << 3;
        // The longest label need not be at an end: 5000 shortens to "5 K", while 4900 takes four
        // characters, rounded up to six.
        QTest::newRow("0..5000 step 100: \"4900\" gives six") << 0LL << 5000LL << 100LL << 6;
        // Lower and upper end are equal, so there is just one label to measure.
        QTest::newRow("\"5 K\" alone gives three") << 5000LL << 5000LL << 100LL << 3;
        // The minus sign counts as a character. Three is already a multiple of three and is not
        // raised further.
        QTest::newRow("negative: \"-20\"") << -20LL << 90LL << 10LL << 3;
        QTest::newRow("\"-1000\" gives six") << -1000LL << 0LL << 100LL << 6;
    }
    void labelWidthRule()
    {
        QFETCH(qint64, lower);
        QFETCH(qint64, upper);
        QFETCH(qint64, step);
        QTEST(GTimeGraphCalc::valueLabelChars(Range{lower, upper, step}), "chars");
    }

    // ---- Value axis steps ----

    void valueSteps_data()
    {
        QTest::addColumn<qint64>("grid");
        QTest::addColumn<double>("pixelsPerValue");
        QTest::addColumn<qint64>("labelStep");
        QTest::addColumn<qint64>("gridStep");
        // Labels at least 24 pixels apart, grid lines at least 5.
        QTest::newRow("wide: every grid line labelled") << 1LL << 30.0 << 1LL << 1LL;
        // The multipliers 1, 2, 5, 10, 20, 50 and 100 are tried upwards until the distance
        // suffices: 20 pixels are too few for a label, 2 * 20 = 40 are enough.
        QTest::newRow("2 labels") << 1LL << 20.0 << 2LL << 1LL;
        QTest::newRow("5 labels") << 1LL << 10.0 << 5LL << 1LL;
        // At 3 pixels per value a label step of 5 gives 15 pixels and 10 gives 30, while for the
        // grid 2 already gives 6.
        QTest::newRow("10 labels") << 1LL << 3.0 << 10LL << 2LL;
        QTest::newRow("20 labels") << 1LL << 2.0 << 20LL << 5LL;
        // Five values are exactly 5 pixels, and reaching the minimum exactly is enough for a grid
        // line.
        QTest::newRow("50 labels") << 1LL << 1.0 << 50LL << 5LL;
        QTest::newRow("100 labels") << 1LL << 0.4 << 100LL << 20LL;
        // One grid step is 100 * 0.03 = 3 pixels, so the multipliers are those of the row with
        // 3.0, here times 100.
        QTest::newRow("scaled by the grid step") << 100LL << 0.03 << 1000LL << 200LL;
    }
    void valueSteps()
    {
        QFETCH(qint64, grid);
        QFETCH(double, pixelsPerValue);
        // The least distance of labels is an argument, whereas that of grid lines is fixed inside
        // valueGridStep.
        QTEST(GTimeGraphCalc::valueLabelStep(grid, pixelsPerValue, 24), "labelStep");
        QTEST(GTimeGraphCalc::valueGridStep(grid, pixelsPerValue), "gridStep");
    }

    // ---- Time axis ----

    void timeAxes_data()
    {
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("base");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("lastMultiplier");
        QTest::newRow("179 s") << 179LL << 1LL << "mm:ss" << 60;
        // The limit itself belongs to the longer class: 179 seconds still count in seconds, 180
        // count in minutes.
        QTest::newRow("180 s") << 180LL << 60LL << "h:mm" << 60;
        QTest::newRow("2 hours") << 7200LL << 60LL << "h:mm" << 60;
        QTest::newRow("3 hours") << 10800LL << 900LL << "h:mm d.M." << 24;
        QTest::newRow("1 day") << 86400LL << 900LL << "h:mm d.M." << 24;
        QTest::newRow("3 days") << 259200LL << 7200LL << "h:mm d.M." << 48;
        QTest::newRow("1 week") << 604800LL << 7200LL << "h:mm d.M." << 48;
        QTest::newRow("30 days") << 2592000LL << 43200LL << "d.M.yyyy" << 240;
    }
    void timeAxes()
    {
        QFETCH(qint64, length);
        const GTimeGraphCalc::TimeAxis axis = GTimeGraphCalc::timeAxis(length);
        QTEST(axis.base, "base");
        QTEST(axis.format, "format");
        // The last multiplier tells apart classes with the same format: one day and three days
        // both use "h:mm d.M.", but with 24 and 48.
        QTEST(axis.multipliers[4], "lastMultiplier");
    }

    void timeSteps_data()
    {
        QTest::addColumn<qint64>("length");
        // In the first row a second is 800 / 7200 = 0.11 pixels wide. A label step of 600 seconds
        // then spans 67 pixels and a grid step of 60 seconds 6.7.
        QTest::addColumn<double>("pixelsPerSecond");
        QTest::addColumn<qint64>("labelStep");
        QTest::addColumn<qint64>("gridStep");
        // Labels at least 60 pixels apart.
        QTest::newRow("2 hours on 800 px") << 7200LL << 800.0 / 7200 << 600LL << 60LL;
        QTest::newRow("2 hours on 8000 px") << 7200LL << 8000.0 / 7200 << 60LL << 60LL;
        // Even the widest step, 60 * 60 seconds, spans just 40 pixels here. It is taken
        // nevertheless, so the labels can come closer than the asked 60 pixels on a very narrow
        // plot.
        QTest::newRow("2 hours on 80 px") << 7200LL << 80.0 / 7200 << 3600LL << 600LL;
        // 10800 seconds are 100 pixels and 900 seconds 8.3, so the grid can use the base step
        // unchanged.
        QTest::newRow("1 day on 800 px") << 86400LL << 800.0 / 86400 << 10800LL << 900LL;
        QTest::newRow("30 days on 800 px") << 2592000LL << 800.0 / 2592000 << 345600LL << 43200LL;
        // 1728000 seconds span 67 pixels and 345600 span 13.
        QTest::newRow("30 days on 100 px: the last multipliers") << 2592000LL << 100.0 / 2592000 << 1728000LL
                                                                 << 345600LL;
    }
    void timeSteps()
    {
        QFETCH(qint64, length);
        QFETCH(double, pixelsPerSecond);
        // The axis depends on the length alone; the plot's scale comes in only with the two steps
        // taken from it.
        const GTimeGraphCalc::TimeAxis axis = GTimeGraphCalc::timeAxis(length);
        QTEST(GTimeGraphCalc::timeLabelStep(axis, pixelsPerSecond, 60), "labelStep");
        QTEST(GTimeGraphCalc::timeGridStep(axis, pixelsPerSecond), "gridStep");
    }

    // A grid time is labelled on a multiple of the label step, or as the
    // first grid time after one; in server mode on the server's clock.
    void labelledTimes_data()
    {
        QTest::addColumn<qint64>("time");
        QTest::addColumn<qint64>("grid");
        QTest::addColumn<qint64>("label");
        QTest::addColumn<bool>("server");
        QTest::addColumn<int>("offset");
        QTest::addColumn<bool>("labelled");
        const qint64 hour = 1800000000LL / 3600 * 3600; // a whole hour
        QTest::newRow("console: on the hour") << hour << 600LL << 3600LL << false << 7200 << true;
        // The remainder after the last whole hour is 600, which is not below the grid step of 600,
        // so this time gets no label.
        QTest::newRow("console: ten past") << hour + 600 << 600LL << 3600LL << false << 7200 << false;
        // These grid times fall 7 minutes after the quarters and never meet the hour. The
        // remainder 420 is below the grid step of 900, so this one carries the hour's label; the
        // next, with 1320, does not.
        QTest::newRow("console: a grid that misses the hour") << hour + 420 << 900LL << 3600LL << false << 0
                                                                << true;
        QTest::newRow("console: the one after that") << hour + 1320 << 900LL << 3600LL << false << 0 << false;
        // The offset is added before the remainder is taken: hour - 5400 + 5400 is a whole hour
        // again.
        QTest::newRow("server: +01:30 moves the hour") << hour - 5400 << 600LL << 3600LL << true << 5400 << true;
        // With 5400 added the remainder is 1800, not below 600, so the time is no full hour on the
        // server's clock.
        QTest::newRow("server: the console's hour is not") << hour << 600LL << 3600LL << true << 5400 << false;
        QTest::newRow("server: offset 0 as console") << hour << 600LL << 3600LL << true << 0 << true;
        QTest::newRow("server: negative offset") << hour + 1800 << 600LL << 3600LL << true << -1800 << true;
    }
    void labelledTimes()
    {
        QFETCH(qint64, time);
        QFETCH(qint64, grid);
        QFETCH(qint64, label);
        QFETCH(bool, server);
        QFETCH(int, offset);
        QTEST(GTimeGraphCalc::isLabelledTime(time, grid, label, server, offset), "labelled");
    }

    // In server mode the label reads the server's clock in the console's
    // local time: the console's offset in whole minutes off, the server's on.
    void serverLabelTime()
    {
        // 100000 - 3600 + 7200 = 103600.
        QCOMPARE(GTimeGraphCalc::serverLabelTime(100000, 3600, 7200), 103600LL);
        // 3630 seconds are 60 whole minutes and 30 seconds; the 30 are dropped and 3600 taken off.
        QCOMPARE(GTimeGraphCalc::serverLabelTime(100000, 3630, 0), 100000LL - 3600);
        // Equal offsets cancel out, also west of Greenwich, where taking off a negative one adds.
        QCOMPARE(GTimeGraphCalc::serverLabelTime(100000, -18000, -18000), 100000LL);
        const qint64 at = 1800000000;
        // The offset is asked of the machine, so the check holds in whatever time zone it runs.
        const int console = QDateTime::fromSecsSinceEpoch(at).offsetFromUtc();
        const QDateTime shown = QDateTime::fromSecsSinceEpoch(GTimeGraphCalc::serverLabelTime(at, console, 7200));
        // Shown in local time, the shifted moment must read like the true one at two hours east.
        // Only the clock time is compared, not the date.
        QCOMPARE(shown.time(), QDateTime::fromSecsSinceEpoch(at, Qt::OffsetFromUTC, 7200).time());
    }

    // ---- Curves and layout ----

    void gapRule_data()
    {
        QTest::addColumn<qint64>("dt");
        QTest::addColumn<qint64>("previous");
        QTest::addColumn<int>("sample");
        QTest::addColumn<bool>("gap");
        QTest::newRow("next sample") << 160LL << 100LL << 60 << false;
        QTest::newRow("two periods") << 220LL << 100LL << 60 << false;
        // The limit is twice the period plus one second: 2 * 60 + 1 = 121 still joins the samples,
        // 122 breaks the curve.
        QTest::newRow("two periods and one second") << 221LL << 100LL << 60 << false;
        QTest::newRow("over two periods") << 222LL << 100LL << 60 << true;
        // The difference is -200, far below the limit, yet a step back in time has to break the
        // curve as well.
        QTest::newRow("backwards") << 100LL << 300LL << 60 << true;
        QTest::newRow("from the start") << 7200LL << 0LL << 60 << true;
    }
    void gapRule()
    {
        QFETCH(qint64, dt);
        QFETCH(qint64, previous);
        QFETCH(int, sample);
        QTEST(GTimeGraphCalc::isGap(dt, previous, sample), "gap");
    }

    void layoutFigures_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("labelWidth");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("tooSmall");
        QTest::addColumn<QRect>("plot"); // origin x, origin y, plot width, plot height
        // The height is at most a third of the width, so 900 gives 300 although 600 are there. The
        // origin is at 30 + 10 = 40 and 300 - 51 = 249, and the plot measures 900 - 40 - 41 = 819
        // by 300 - 91 = 209.
        QTest::newRow("900 x 600") << QSize(900, 600) << 30 << 300 << false << QRect(40, 249, 819, 209);
        // A third of the width would be 400, but the window has only 300.
        QTest::newRow("wide") << QSize(1200, 300) << 18 << 300 << false << QRect(28, 249, 1131, 209);
        // One pixel below the least width of 450. The other figures are worked out all the same,
        // so a caller has to look at tooSmall itself.
        QTest::newRow("449 wide") << QSize(449, 600) << 30 << 149 << true << QRect(40, 98, 368, 58);
        QTest::newRow("450 x 150") << QSize(450, 150) << 30 << 150 << false << QRect(40, 99, 369, 59);
        QTest::newRow("too low") << QSize(900, 149) << 30 << 149 << true << QRect(40, 98, 819, 58);
    }
    void layoutFigures()
    {
        QFETCH(QSize, size);
        QFETCH(int, labelWidth);
        QFETCH(QRect, plot);
        const GTimeGraphCalc::Layout l = GTimeGraphCalc::layout(size, labelWidth);
        QCOMPARE(l.width, size.width());
        QTEST(l.height, "height");
        QTEST(l.tooSmall, "tooSmall");
        // The QRect merely bundles four numbers for one comparison; it does not describe the
        // plot's area.
        QCOMPARE(QRect(l.originX, l.originY, l.plotWidth, l.plotHeight), plot);
    }

    void lineWidth()
    {
        // Only the plot's two sides are set, so the line width has to follow from them.
        GTimeGraphCalc::Layout l;
        l.plotWidth = 819;
        l.plotHeight = 209;
        QCOMPARE(GTimeGraphCalc::lineWidth(l), 1);
        l.plotWidth = 1600;
        l.plotHeight = 400;
        QCOMPARE(GTimeGraphCalc::lineWidth(l), 2);
        l.plotWidth = 3000;
        l.plotHeight = 900;
        QCOMPARE(GTimeGraphCalc::lineWidth(l), 4);
    }

    // ---- The window's texts ----

    void timeZones_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::newRow("+0200") << "+0200" << 7200;
        // The sign covers the minutes too: -(3600 + 1800) = -5400, not -3600 + 1800.
        QTest::newRow("-0130") << "-0130" << -5400;
        // Without the minutes the text is too short and gives 0, not two hours.
        QTest::newRow("+02") << "+02" << 0;
        QTest::newRow("empty") << "" << 0;
        // 5 * 3600 + 45 * 60 = 20700; the minutes need not be a half or a full hour.
        QTest::newRow("+0545") << "+0545" << 20700;
        QTest::newRow("no sign counts as east") << " 0100" << 3600;
        QTest::newRow("not digits") << "+xxyy" << 0;
    }
    void timeZones()
    {
        QFETCH(QString, text);
        QTEST(GWndTimeGraph::timeZoneOffset(text), "offset");
    }

    void durations_data()
    {
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 day") << "86400" << "1 day";
        QTest::newRow("1 week") << "604800" << "1 week";
        QTest::newRow("3 days") << "259200" << "3 days";
        // Only exactly 604800 seconds are called a week. Two weeks are counted in days like any
        // other number of whole days.
        QTest::newRow("14 days, never weeks") << "1209600" << "14 days";
        QTest::newRow("30 days") << "2592000" << "30 days";
        // Zero divides evenly by a day and so ends up with the largest unit.
        QTest::newRow("0 days") << "0" << "0 days";
        QTest::newRow("2 hours") << "7200" << "2 hours";
        QTest::newRow("1 hour") << "3600" << "1 hour";
        // 5400 seconds are no whole number of hours, so the next smaller unit that divides them
        // evenly is used.
        QTest::newRow("90 minutes") << "5400" << "90 minutes";
        QTest::newRow("45 seconds") << "45" << "45 seconds";
        // Text that is no number is read as 0 and gives the same words as "0".
        QTest::newRow("not a number") << "abc" << "0 days";
    }
    void durations()
    {
        QFETCH(QString, seconds);
        QTEST(GWndTimeGraph::sec2text(seconds), "text");
    }

    // The day counts carry their plural comments for the translators.
    void durationComments()
    {
        // Stands in as a translator to see what sec2text asks for, and notes the comment passed
        // along with the word "days".
        struct Recorder : QTranslator
        {
            // translate() is const in QTranslator, so the list it adds to has to be mutable.
            mutable QStringList seen;
            QString translate(const char *context, const char *source, const char *comment, int) const override
            {
                if (qstrcmp(context, "GWndTimeGraph") == 0 && qstrcmp(source, "days") == 0)
                    seen << QString::fromLatin1(comment);
                // A null string means no translation was found. Qt then goes on to other
                // translators and at last to the source text, so the recorder changes no wording.
                return QString();
            }
            // A QTranslator that has loaded no file reports itself as empty; this one answers in
            // code and says otherwise.
            bool isEmpty() const override { return false; }
        } recorder;
        QCoreApplication::installTranslator(&recorder);
        // 3 falls into the group from 2 to 4, and 14 into the one from 5. Zero uses the latter as
        // well, which the expected list checks in this order.
        GWndTimeGraph::sec2text(QStringLiteral("259200"));
        GWndTimeGraph::sec2text(QStringLiteral("1209600"));
        GWndTimeGraph::sec2text(QStringLiteral("0"));
        // Removed before the comparison, because a failing QCOMPARE returns at once.
        QCoreApplication::removeTranslator(&recorder);
        QCOMPARE(recorder.seen, (QStringList{"<2-4>", "<5-xxx>", "<5-xxx>"}));
    }

    void displayWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("word");
        // Case does not matter in the lookup; the result has the fixed spelling with one capital.
        QTest::newRow("RECEIVED") << "RECEIVED" << "Received";
        QTest::newRow("received") << "received" << "Received";
        QTest::newRow("messages") << "messages" << "Messages";
        QTest::newRow("Connections") << "Connections" << "Connections";
        QTest::newRow("count") << "count" << "Count";
        QTest::newRow("SENT") << "SENT" << "Sent";
        QTest::newRow("total") << "total" << "Total";
        QTest::newRow("unknown word unchanged") << "Bytes" << "Bytes";
        // The whole text has to match, so a known word with something attached is passed through.
        QTest::newRow("part of a word unchanged") << "Received2" << "Received2";
    }
    void displayWords()
    {
        QFETCH(QString, text);
        QTEST(GWndTimeGraph::mytr(text), "word");
    }

    // Stored line settings: both texts or the defaults; a missing "1"
    // hides the line; a colour that is no digit gives the line its own slot.
    void lineSettings_data()
    {
        QTest::addColumn<QString>("enabled");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<int>>("colors");
        // Each line's own slot is its index.
        const QList<int> own{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
        QTest::newRow("nothing stored") << "" << "" << "1111111111" << own;
        // A single missing text discards the other as well: the ten zeros would hide every line,
        // yet all are shown.
        QTest::newRow("colour missing: defaults") << "0000000000" << "" << "1111111111" << own;
        QTest::newRow("enabled missing: defaults") << "" << "9876543210" << "1111111111" << own;
        QTest::newRow("both") << "1010101010" << "9876543210" << "1010101010"
                              << QList<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
        // Once both texts are there, a position past the end of the first one counts as hidden,
        // not as the default.
        QTest::newRow("short enabled hides the rest") << "11" << "0000000000" << "1100000000"
                                                      << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        // For colours a position past the end falls back to the line's own slot, here from index 2
        // on.
        QTest::newRow("short colour: own slots") << "1111111111" << "55" << "1111111111"
                                                 << QList<int>{5, 5, 2, 3, 4, 5, 6, 7, 8, 9};
        // The colon and the slash are the direct neighbours of the digits 9 and 0 in the character
        // table, so they test both ends of the digit check.
        QTest::newRow("not digits: own slots") << "1111111111" << "x9:/a12345" << "1111111111"
                                               << QList<int>{0, 9, 2, 3, 4, 1, 2, 3, 4, 5};
        // Any other character, a 2 or a blank included, hides its line.
        QTest::newRow("only \"1\" shows") << "1x2 110000" << "0123456789" << "1000110000" << own;
    }
    void lineSettings()
    {
        QFETCH(QString, enabled);
        QFETCH(QString, color);
        QFETCH(QString, shown);
        QFETCH(QList<int>, colors);
        // Both arrays start out zeroed, so an entry that readLineSettings left unset would show as
        // a hidden line or as slot 0.
        std::array<bool, 10> lines{};
        std::array<int, 10> colorSlots{};
        GWndTimeGraph::readLineSettings(enabled, color, &lines, &colorSlots);
        QString gotShown;
        for (bool on : lines)
            gotShown += on ? u'1' : u'0';
        QCOMPARE(gotShown, shown);
        QCOMPARE(QList<int>(colorSlots.begin(), colorSlots.end()), colors);
    }
};

// Inside the namespace, where the class name is known; the moc output below has to stay outside of
// it.
VARDO_TEST_MAIN(TestTimeGraphCalc)
} // namespace tst_timegraphcalc
#include "tst_timegraphcalc.moc"
