#pragma once

#include <QColor>
#include <QImage>

// A separable five-tap filter: the row pass writes one pixel of `dst` from
// the row around (x, y) of `src`, the column pass from the column. The
// border variants stand the border colour in for pixels outside the image.
class CTwoPassKernel5
{
public:
    virtual void setRowInnerValue(const QImage &src, QImage &dst, int x, int y) const = 0;
    virtual void setRowBorderValue(const QImage &src, QImage &dst, int x, int y, const QColor &border) const = 0;
    virtual void setColInnerValue(const QImage &src, QImage &dst, int x, int y) const = 0;
    virtual void setColBorderValue(const QImage &src, QImage &dst, int x, int y, const QColor &border) const = 0;
    virtual ~CTwoPassKernel5() = default;
};
