/*
 * Computes the numbers a traffic chart is drawn from, with static functions that keep no state.
 * valueRange picks the ends and grid step of the value axis, and the step functions then widen
 * that step until labels and lines have enough pixels. The time axis works the same way, starting
 * from the base step and multipliers that timeAxis picks for the window length.
 */
#include "GTimeGraphCalc.h"

#include <cmath>
#include <limits>

namespace {

// value * factor, held at the largest number instead of overflowing.
qint64 times(qint64 value, qint64 factor)
{
    qint64 out = 0;
    if (__builtin_mul_overflow(value, factor, &out))
        return std::numeric_limits<qint64>::max();
    return out;
}

} // namespace

// For 0 to 950 in automatic mode the loop stops at 100, the upper end becomes 950 - 50 + 100 =
// 1000, and the final division leaves a grid step of 10. A maximum already on a multiple still
// gets a whole step of room: 1000 goes up to 2000.
GTimeGraphCalc::ValueRange GTimeGraphCalc::valueRange(qint64 min, qint64 max, bool autoY)
{
    ValueRange r;
    const qint64 length = max - min;
    qint64 step = 0;
    if (length > 0) {
        step = 1;
        // Comparing with length / 10 instead of step * 10 with length keeps the product from
        // overflowing.
        while (step <= length / 10)
            step *= 10;
    }
    if (step != 0) {
        r.lower = floorToMultiple(min, step);
        // Room above the maximum, unless that would leave the number range.
        r.upper = autoY && max <= std::numeric_limits<qint64>::max() - step ? max - max % step + step : max;
    } else {
        r.lower = min;
        r.upper = autoY ? qint64(double(max) * 1.1) : max;
        if (r.upper == 0)
            r.upper = 10;
        step = (r.upper - r.lower) / 10;
        // A range of under ten units still gets a grid.
        if (step <= 0)
            step = 1;
        // Ten percent can vanish in the truncation: 5 gives 5.5, cut to 5, so the range is opened
        // to 5..15 here.
        if (r.upper <= r.lower)
            r.upper = r.lower + 10;
    }
    if (step % 10 == 0)
        step /= 10;
    r.step = step;
    return r;
}

QString GTimeGraphCalc::valueLabel(qint64 value)
{
    const struct
    {
        qint64 unit;
        const char *suffix;
    } units[] = {{1000000000LL, " G"}, {1000000LL, " M"}, {1000LL, " K"}};
    // Units run from large to small and need an exact multiple, so 1500000000 fails G and becomes
    // "1500 M". Negative values fail each comparison and stay plain numbers.
    for (const auto &u : units) {
        if (value >= u.unit && value % u.unit == 0)
            return QString::number(double(value / u.unit), 'g', 6) + QLatin1String(u.suffix);
    }
    return QString::number(value);
}

int GTimeGraphCalc::valueLabelChars(const ValueRange &range)
{
    qsizetype longest = 0;
    if (range.step > 0) {
        for (qint64 v = range.lower; v <= range.upper; v += range.step) {
            longest = qMax(longest, valueLabel(v).size());
            // Leaves before v += step could pass the largest qint64.
            if (v > std::numeric_limits<qint64>::max() - range.step)
                break;
        }
    }
    // Rounds up to a multiple of 3: 4 characters count as 6, 3 stay 3.
    return int((longest + 2) / 3 * 3);
}

qint64 GTimeGraphCalc::valueLabelStep(qint64 gridStep, double pixelsPerValue, int minSpacing)
{
    const double p = double(gridStep) * pixelsPerValue;
    qint64 step = gridStep;
    const struct
    {
        double test;
        qint64 factor;
    } rules[] = {{1, 2}, {2, 5}, {5, 10}, {10, 20}, {20, 50}, {50, 100}};
    // The rules ascend, so the last one that holds wins. With 8 pixels per grid step and a spacing
    // of 30, 8 and 16 are too narrow but 40 is enough, which gives factor 5.
    for (const auto &rule : rules) {
        if (rule.test * p < minSpacing)
            step = times(gridStep, rule.factor);
    }
    return step;
}

qint64 GTimeGraphCalc::valueGridStep(qint64 gridStep, double pixelsPerValue)
{
    qint64 step = gridStep;
    for (qint64 factor : {2, 5, 10, 20}) {
        // Tests the step widened so far but multiplies the original one: at 1 pixel per step it
        // goes to 2, then 5, and stays there.
        if (double(step) * pixelsPerValue < 5.0)
            step = times(gridStep, factor);
    }
    return step;
}

GTimeGraphCalc::TimeAxis GTimeGraphCalc::timeAxis(qint64 windowLength)
{
    // The limits are 3 minutes, 3 hours, 3 days and 30 days. The multipliers must ascend, since
    // both time step functions walk them from small to large.
    if (windowLength < 180)
        return {1, QStringLiteral("mm:ss"), {5, 10, 15, 30, 60}};
    if (windowLength < 10800)
        return {60, QStringLiteral("h:mm"), {5, 10, 15, 30, 60}};
    if (windowLength < 259200)
        return {900, QStringLiteral("h:mm d.M."), {2, 4, 6, 12, 24}};
    if (windowLength < 2592000)
        return {7200, QStringLiteral("h:mm d.M."), {4, 12, 24, 36, 48}};
    return {43200, QStringLiteral("d.M.yyyy"), {2, 8, 20, 40, 240}};
}

qint64 GTimeGraphCalc::timeLabelStep(const TimeAxis &axis, double pixelsPerSecond, int minSpacing)
{
    const double p = double(axis.base) * pixelsPerSecond;
    qint64 step = axis.base;
    if (p < minSpacing)
        step = axis.base * axis.multipliers[0];
    for (int i = 0; i < 4; ++i) {
        // Each multiplier that is still too narrow hands over to the next. With p = 6 and a
        // spacing of 50, 5 gives 30 and fails, 10 gives 60 and stays.
        if (p * axis.multipliers[size_t(i)] < minSpacing)
            step = axis.base * axis.multipliers[size_t(i) + 1];
    }
    return step;
}

qint64 GTimeGraphCalc::timeGridStep(const TimeAxis &axis, double pixelsPerSecond)
{
    qint64 step = axis.base;
    for (int m : axis.multipliers) {
        if (double(step) * pixelsPerSecond < 5.0)
            step = axis.base * m;
    }
    return step;
}

bool GTimeGraphCalc::isLabelledTime(qint64 time, qint64 gridStep, qint64 labelStep, bool serverTime,
                                    int timeZoneOffset)
{
    if (labelStep <= 0)
        return false;
    const qint64 c = serverTime ? time + timeZoneOffset : time;
    // The remainder drops when a multiple was passed since the previous grid time. With label step
    // 300 and grid step 60, 310 leaves 10 after 250, so it is labelled; 370 leaves 70 after 10 and
    // is not.
    return c % labelStep == 0 || (c - gridStep) % labelStep > c % labelStep;
}

qint64 GTimeGraphCalc::serverLabelTime(qint64 time, int consoleOffset, int timeZoneOffset)
{
    return time - consoleOffset / 60 * 60 + timeZoneOffset;
}

qint64 GTimeGraphCalc::floorToMultiple(qint64 value, qint64 step)
{
    const qint64 rest = value % step;
    // The % operator keeps the sign of the value: -7 with step 5 leaves -2, and -7 + 2 - 5 gives
    // -10.
    return rest < 0 ? value - rest - step : value - rest;
}

bool GTimeGraphCalc::isGap(qint64 dt, qint64 previousDt, int sampleInterval)
{
    // The halving truncates: with an interval of 10, a distance of 21 still joins the points and
    // 22 breaks the curve.
    return qAbs(dt - previousDt) / 2 > sampleInterval;
}

GTimeGraphCalc::Layout GTimeGraphCalc::layout(const QSize &size, int labelWidth)
{
    Layout l;
    l.width = size.width();
    l.height = size.height();
    if (3 * l.height > l.width)
        l.height = l.width / 3;
    // Tested after the height was cut to a third of the width, so a width of 450 just reaches the
    // 150 needed.
    l.tooSmall = l.width < 450 || l.height < 150;
    l.originX = labelWidth + 10;
    l.originY = l.height - 51;
    l.plotWidth = l.width - labelWidth - 51;
    l.plotHeight = l.height - 91;
    return l;
}

int GTimeGraphCalc::lineWidth(const Layout &layout)
{
    // A plot of 160000 square pixels gives width 1 and four times that area gives 2; qMax keeps
    // the pen at 1 or more.
    const double area = double(layout.plotWidth) * double(layout.plotHeight) / 160000.0;
    return int(std::sqrt(qMax(1.0, area)));
}
