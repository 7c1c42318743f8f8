#pragma once

#include <QColor>
#include <QImage>

class CTwoPassKernel5;

// Runs a separable kernel over an image in passes (rows, then columns).
// Pixels that hold the border colour in the input stay exactly that
// colour, so a background stays background and only the inside of a shape
// is softened.
class CConFilter
{
public:
    virtual ~CConFilter() = default;

    // `dst` gets the size of `src`, in 32 bits per pixel; no pass copies src.
    void filterImageTwoPass(const QImage &src, QImage &dst, const CTwoPassKernel5 &kernel, int passes,
                            const QColor &border) const;
};
