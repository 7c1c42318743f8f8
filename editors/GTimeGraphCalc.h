#pragma once

#include <QSize>
#include <QString>
#include <QtGlobal>

#include <array>

// The figures of a traffic chart that do not need a painter: the value
// range with its grid and label steps, the value labels, the time axis'
// steps and labelled times, the gap rule of the curves and the layout of
// the chart in its widget. Doubles become pixels by truncation toward zero.
class GTimeGraphCalc
{
public:
    // The value range shown: its ends and the value grid step.
    struct ValueRange
    {
        qint64 lower = 0;
        qint64 upper = 10;
        qint64 step = 1;
    };
    // From the range found in the data (or the fixed one): the step is the
    // largest power of ten not above the range's length, the lower end is
    // rounded down to it and, in automatic mode, the upper end up past the
    // maximum; an empty range gets room above it. A step that is a
    // multiple of 10 is divided by 10 at the end.
    static ValueRange valueRange(qint64 min, qint64 max, bool autoY);

    // "2 G", "1500 M", "3 K" for whole multiples of 10^9, 10^6 and 1000,
    // else the plain number.
    static QString valueLabel(qint64 value);
    // The character count the value labels are measured for: the longest
    // label from the lower to the upper end in grid steps, rounded up to a
    // multiple of 3.
    static int valueLabelChars(const ValueRange &range);

    // The value axis: labels at least `minSpacing` pixels apart, grid
    // lines at least 5 pixels apart.
    static qint64 valueLabelStep(qint64 gridStep, double pixelsPerValue, int minSpacing);
    static qint64 valueGridStep(qint64 gridStep, double pixelsPerValue);

    // The time axis of a window length: its base step, label format and
    // the five multipliers of the steps.
    struct TimeAxis
    {
        qint64 base = 1;
        QString format;
        std::array<int, 5> multipliers{};
    };
    static TimeAxis timeAxis(qint64 windowLength);
    static qint64 timeLabelStep(const TimeAxis &axis, double pixelsPerSecond, int minSpacing);
    static qint64 timeGridStep(const TimeAxis &axis, double pixelsPerSecond);
    // Whether the grid time gets a label: its clock value (in server mode
    // moved by the server's offset) is a multiple of the label step, or it
    // is the first grid time after one.
    static bool isLabelledTime(qint64 time, qint64 gridStep, qint64 labelStep, bool serverTime,
                               int timeZoneOffset);
    // The label time that, shown in the console's local time, reads the
    // server's clock: the console's current offset (whole minutes) taken
    // off, the server's added.
    static qint64 serverLabelTime(qint64 time, int consoleOffset, int timeZoneOffset);

    // The curve breaks between two points more than about two sample
    // periods apart (times relative to the window start).
    static bool isGap(qint64 dt, qint64 previousDt, int sampleInterval);
    // The largest multiple of `step` (> 0) not above `value`, also below zero.
    static qint64 floorToMultiple(qint64 value, qint64 step);

    // Where the chart lies in a contents rectangle of `size`: never taller
    // than a third of its width; too small under 450 x 150.
    struct Layout
    {
        int width = 0;
        int height = 0;
        bool tooSmall = true;
        int originX = 0;
        int originY = 0;
        int plotWidth = 0;
        int plotHeight = 0;
    };
    static Layout layout(const QSize &size, int labelWidth);
    // The curves' pen width for the plot's size.
    static int lineWidth(const Layout &layout);
};
