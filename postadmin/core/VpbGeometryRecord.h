#pragma once

#include <QPoint>
#include <QSize>

// Where the last dialog of one dialog class stood and how large it was, for
// the rest of the program run (kept in memory only). Every value starts at
// -1; a position or size counts as set only when neither value is -1.
struct VpbGeometryRecord
{
    QPoint position{-1, -1};
    QSize size{-1, -1};

    bool isPositionSet() const { return position.x() != -1 && position.y() != -1; }
    bool isSizeSet() const { return size.width() != -1 && size.height() != -1; }
};
