#pragma once

#include <QtGlobal>

// One sample of a traffic chart: the time in seconds since 1970-01-01
// 00:00 UTC and the value.
struct GraphPoint
{
    qint64 time = 0;
    qint64 value = 0;
};
