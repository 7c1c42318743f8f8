#pragma once

#include "CGraph1Item.h"

#include <QRegion>

// One slice of a pie: its angles (1/16 degree, counter-clockwise from
// 3 o'clock; the slice runs clockwise from begin to end, so begin = end +
// arc), how far it is pushed out, and the regions of its faces.
class CPieGraphItem : public CGraph1Item
{
public:
    using CGraph1Item::CGraph1Item;

    int m_begin = 0;
    int m_end = 0;
    int m_arc = 0;
    int m_shiftX = 0;
    int m_shiftY = 0;
    QRegion m_top;
    QRegion m_front;
    QRegion m_beginSide;
    QRegion m_endSide;
};
