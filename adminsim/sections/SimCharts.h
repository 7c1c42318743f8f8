#pragma once

class SimEngine;

// Traffic charts: the server-only list of charts and their time scales
// ("ChartScale": class, name, the scale's number within its chart, its
// span and sample period, the value kind, the Y limits and the names of the
// chart's series), "ChartList()", which answers it without the series, and
// "ChartData(class, name, n)", which answers one row per sample period of
// scale n ending at the server's clock: the time, one 64-bit column per
// series and a "$" column after them. The values are computed from the
// time and the series, so every run shows the same curves.
void installCharts(SimEngine &engine);
