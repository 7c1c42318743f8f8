/*
 * Keeps the chart scales in one server-only table and answers both chart procedures from it.
 * ChartList copies the rows, cut down to the columns of chartListColumns. ChartData finds the
 * scales of one chart, picks one by its position among them and computes a value for each sample
 * time and series with chartValue, so no samples are stored. The row order of chartTable therefore
 * matters as much as the cell values.
 */
#include "SimCharts.h"

#include "SimEngine.h"
#include "tinydb_defs.h"

#include <QMap>
#include <QStringList>

#include <cmath>
#include <numbers>

namespace {

const QString chartTableName = QStringLiteral("ChartScale");

// The columns "ChartList()" answers, in its order.
const QStringList chartListColumns = {"Class", "Name",  "Scale", "ScaleTime", "SampleTime",
                                      "XType", "YType", "YMax",  "YMin"};

// Cells are text even for the integer columns. The series argument is one comma-separated string,
// which ChartData splits into its value columns.
SimTable::Row chartScale(const char *cls, const char *name, int scale, int scaleTime, int sampleTime,
                         const char *yType, const char *yMax, const char *series)
{
    return {{QStringLiteral("Class"), QLatin1StringView(cls)},
            {QStringLiteral("Name"), QLatin1StringView(name)},
            {QStringLiteral("Scale"), QString::number(scale)},
            {QStringLiteral("ScaleTime"), QString::number(scaleTime)},
            {QStringLiteral("SampleTime"), QString::number(sampleTime)},
            {QStringLiteral("XType"), QStringLiteral("time")},
            {QStringLiteral("YType"), QLatin1StringView(yType)},
            {QStringLiteral("YMax"), QLatin1StringView(yMax)},
            {QStringLiteral("YMin"), QStringLiteral("0")},
            {QStringLiteral("Series"), QLatin1StringView(series)}};
}

SimTable chartTable()
{
    SimTable t;
    t.name = chartTableName;
    t.serverOnly = true;
    t.columns = {simColumn("Class", TinyDBString),    simColumn("Name", TinyDBString),
                 simColumn("Scale", TinyDBInt),       simColumn("ScaleTime", TinyDBInt),
                 simColumn("SampleTime", TinyDBInt),  simColumn("XType", TinyDBString),
                 simColumn("YType", TinyDBString),    simColumn("YMax", TinyDBInt),
                 simColumn("YMin", TinyDBInt),        simColumn("Series", TinyDBString)};
    // Two hours, a day, a week and 30 days of each chart; the messages are
    // counted per sample period, the connections' bytes per second.
    const struct
    {
        // Both fields are in seconds, and their quotient is the number of rows ChartData answers:
        // 7200/60 = 120, 86400/600 = 144, 604800/3600 = 168 and 2592000/14400 = 180.
        int scaleTime;
        int sampleTime;
    } scales[] = {{7200, 60}, {86400, 600}, {604800, 3600}, {2592000, 14400}};
    // The loop index becomes the Scale cell and also the row's place within its chart. ChartData
    // goes by the place and does not read Scale, so the rows must be appended in scale order for
    // the two to agree.
    for (int i = 0; i < 4; ++i)
        t.sampleRows.append(chartScale("SMTP", "Messages", i, scales[i].scaleTime, scales[i].sampleTime, "count",
                                       "0", "Received,Sent"));
    for (int i = 0; i < 4; ++i)
        t.sampleRows.append(chartScale("SMTP", "Connections", i, scales[i].scaleTime, scales[i].sampleTime,
                                       "traffic", "0", "Received,Sent"));
    return t;
}

// The chart's rows of the list, in row order, as column maps.
QList<QVariantMap> chartRows(SimEngine &engine, const QString &cls, const QString &name)
{
    // Class and name are compared exactly, letter case included. An unknown chart gives an empty
    // list, not an error; the caller has to test the size.
    const SimResult all = engine.rows(chartTableName);
    QList<QVariantMap> out;
    for (const QVariantList &row : all.rows) {
        QVariantMap cells;
        for (int c = 0; c < all.columns.size(); ++c)
            cells.insert(all.columns.at(c).name, row.value(c));
        if (cells.value(QStringLiteral("Class")).toString() == cls
            && cells.value(QStringLiteral("Name")).toString() == name)
            out.append(cells);
    }
    return out;
}

SimProcedure chartListProcedure(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("ChartList");
    p.checkArguments = SimProcedure::noArguments;
    p.run = [&engine](const SimSession &, const QStringList &) {
        const SimResult all = engine.rows(chartTableName);
        QList<int> at;
        SimResult r;
        // A negative position marks a column the table does not have, and it is left out of the
        // answer. The list "at" and r.columns grow together, so each cell copied below lands under
        // its own heading.
        for (int c : all.columnPositions(chartListColumns)) {
            if (c < 0)
                continue;
            at.append(c);
            r.columns.append({all.columns.at(c).name, all.columns.at(c).type, 0});
        }
        for (const QVariantList &row : all.rows) {
            QVariantList out;
            for (int c : at)
                out.append(row.value(c));
            r.rows.append(out);
        }
        r.affected = r.rows.size();
        return r;
    };
    return p;
}

// One sample of a series: a daily wave with a little deterministic noise,
// the later series smaller than the first.
qint64 chartValue(qint64 time, int series, qint64 samplePeriod, bool traffic)
{
    // The sine peaks at day fraction 0.55 and is lowest at 0.05, because a quarter turn is 0.25
    // and the shift is 0.3. The offset 1.6 keeps the wave between 0.6 and 2.6, so no value turns
    // negative.
    const double day = double(time % 86400) / 86400.0;
    const double wave = 1.6 + std::sin(2.0 * std::numbers::pi * (day - 0.3));
    // The sample's number and the series, well mixed (splitmix64's finish).
    quint64 mixed = quint64(time / qMax<qint64>(samplePeriod, 1)) * 0x9e3779b97f4a7c15ULL + quint64(series);
    // Unsigned 64-bit products wrap around by definition, which the mixing relies on; signed types
    // must not be used here.
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
    // The remainder is 0 to 96, so the noise factor in the next statement runs from 0.85 to 0.85 +
    // 96/320 = 1.15.
    mixed = (mixed ^ (mixed >> 31)) % 97ULL;
    // Series 0 has a base of 40 per minute, series 1 of 20. At the peak with the highest noise,
    // series 0 gives 40 * 2.6 * 1.15 = 119.6, cut to 119 messages for a 60-second sample.
    const double perMinute = (40.0 / (1 + series)) * wave * (0.85 + double(mixed) / 320.0);
    // Messages per sample period; traffic in bytes per sample period.
    const double perPeriod = perMinute * double(samplePeriod) / 60.0;
    return qint64(traffic ? perPeriod * 24000.0 : perPeriod);
}

SimProcedure chartDataProcedure(SimEngine &engine)
{
    SimProcedure p;
    p.name = QStringLiteral("ChartData");
    // Checks the form alone: three arguments, the last a number not below zero. Whether the chart
    // and the scale exist is decided in run, which relies on this check when it indexes the
    // arguments and the scales.
    p.checkArguments = [](const QStringList &args) {
        if (args.size() != 3)
            return false;
        bool ok = false;
        const int n = args.at(2).toInt(&ok);
        return ok && n >= 0;
    };
    p.run = [&engine](const SimSession &, const QStringList &args) {
        const QList<QVariantMap> scales = chartRows(engine, args.at(0), args.at(1));
        const int n = args.at(2).toInt();
        // Also covers an unknown chart: its list is empty, so even scale 0 is past the end.
        if (n >= scales.size())
            return SimResult::error(302);
        const QVariantMap &scale = scales.at(n);
        const qint64 span = scale.value(QStringLiteral("ScaleTime")).toLongLong();
        const qint64 period = scale.value(QStringLiteral("SampleTime")).toLongLong();
        // The period is a divisor below, so a zero must be stopped here.
        if (period <= 0 || span <= 0)
            return SimResult::error(302);
        const bool traffic =
            scale.value(QStringLiteral("YType")).toString().compare(QLatin1String("traffic"), Qt::CaseInsensitive) == 0;
        QStringList series = scale.value(QStringLiteral("Series")).toString().split(u',', Qt::SkipEmptyParts);
        if (series.isEmpty())
            series = {QStringLiteral("Count")};

        SimResult r;
        r.columns.append({QStringLiteral("Time"), TinyDBInt64, 0});
        for (const QString &s : series)
            r.columns.append({s.trimmed(), TinyDBInt64, 0});
        r.columns.append({QStringLiteral("$Valid"), TinyDBInt64, 0});
        const qint64 now = engine.now();
        // Whole periods count; a remainder of the span is dropped. For 7200/60, k runs from 119
        // down to 0, so the first row is 7140 seconds old and the last one lies at the clock
        // itself.
        const qint64 count = span / period;
        for (qint64 k = count - 1; k >= 0; --k) {
            // Times are not rounded to the period. Neighbouring rows are exactly one period apart,
            // so each gets its own sample number in chartValue.
            const qint64 t = now - k * period;
            QVariantList row{t};
            for (int s = 0; s < series.size(); ++s)
                row.append(chartValue(t, s, period, traffic));
            row.append(qint64(1));
            r.rows.append(row);
        }
        r.affected = r.rows.size();
        return r;
    };
    return p;
}

} // namespace

void installCharts(SimEngine &engine)
{
    // The procedures keep a reference to the engine, which must outlive them.
    engine.declareTable(chartTable());
    engine.addProcedure(chartListProcedure(engine));
    engine.addProcedure(chartDataProcedure(engine));
}
