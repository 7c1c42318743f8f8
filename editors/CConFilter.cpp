/*
 * Softens an image by running a kernel along the rows into temp and then along the columns into
 * dst, once per pass. Each later pass starts from the result of the one before. Pixels that have
 * the border colour in the input skip the kernel and are written with that colour again.
 */
#include "CConFilter.h"

#include "CTwoPassKernel5.h"

void CConFilter::filterImageTwoPass(const QImage &src, QImage &dst, const CTwoPassKernel5 &kernel, int passes,
                                    const QColor &border) const
{
    const QImage input = src.format() == QImage::Format_RGB32 || src.format() == QImage::Format_ARGB32
        ? src
        : src.convertToFormat(QImage::Format_RGB32);
    dst = input.copy();
    if (passes <= 0 || input.isNull())
        return;
    const int w = input.width();
    const int h = input.height();
    const QRgb borderValue = border.rgba();
    // Looks at the input, not at the current pass, so the kept pixels are the same in every pass.
    auto isBorder = [&input, borderValue](int x, int y) {
        return reinterpret_cast<const QRgb *>(input.constScanLine(y))[x] == borderValue;
    };
    auto keep = [borderValue](QImage &image, int x, int y) {
        reinterpret_cast<QRgb *>(image.scanLine(y))[x] = borderValue;
    };
    QImage temp(w, h, input.format());
    QImage read = input;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The inner form is used only where two neighbours exist on each side: with w = 5,
                // only at x = 2.
                if (isBorder(x, y))
                    keep(temp, x, y);
                else if (x >= 2 && x <= w - 3)
                    kernel.setRowInnerValue(read, temp, x, y);
                else
                    kernel.setRowBorderValue(read, temp, x, y, border);
            }
        }
        for (int x = 0; x < w; ++x) {
            for (int y = 0; y < h; ++y) {
                if (isBorder(x, y))
                    keep(dst, x, y);
                else if (y >= 2 && y <= h - 3)
                    kernel.setColInnerValue(temp, dst, x, y);
                else
                    kernel.setColBorderValue(temp, dst, x, y, border);
            }
        }
        read = dst.copy();
    }
}
