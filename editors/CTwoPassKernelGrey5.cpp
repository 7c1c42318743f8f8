/*
 * Computes single pixels of a five-tap blur, in a row or a column, from the red component alone.
 * The inner and border variants gather a weighted total, which write() divides by the weight sum
 * and stores. The destination must be a separate image, or later taps would read pixels already
 * blurred.
 */
#include "CTwoPassKernelGrey5.h"

namespace {

int pieRedAt(const QImage &image, int x, int y)
{
    return qRed(reinterpret_cast<const QRgb *>(image.constScanLine(y))[x]);
}

} // namespace

CTwoPassKernelGrey5::CTwoPassKernelGrey5()
{
    for (int w : m_weights)
        m_sum += w;
}

void CTwoPassKernelGrey5::write(QImage &dst, int x, int y, int total) const
{
    // Red values 255, 255, 0, 255, 255 total 2550, which gives 159.
    const int v = (total / m_sum) & 0xff;
    reinterpret_cast<QRgb *>(dst.scanLine(y))[x] = qRgba(v, v, v, 255);
}

void CTwoPassKernelGrey5::setRowInnerValue(const QImage &src, QImage &dst, int x, int y) const
{
    // No bounds check here: x must lie from 2 to width - 3.
    const auto *line = reinterpret_cast<const QRgb *>(src.constScanLine(y));
    int total = 0;
    for (int i = 0; i < taps; ++i)
        total += m_weights[i] * qRed(line[x - 2 + i]);
    write(dst, x, y, total);
}

void CTwoPassKernelGrey5::setRowBorderValue(const QImage &src, QImage &dst, int x, int y, const QColor &border) const
{
    int total = 0;
    for (int i = 0; i < taps; ++i) {
        const int sx = x - 2 + i;
        // At x = 0 the two left taps take the border's red with weights 1 and 4.
        total += m_weights[i] * (sx < 0 || sx >= src.width() ? border.red() : pieRedAt(src, sx, y));
    }
    write(dst, x, y, total);
}

void CTwoPassKernelGrey5::setColInnerValue(const QImage &src, QImage &dst, int x, int y) const
{
    int total = 0;
    // Likewise, y must lie from 2 to height - 3.
    for (int i = 0; i < taps; ++i)
        total += m_weights[i] * pieRedAt(src, x, y - 2 + i);
    write(dst, x, y, total);
}

void CTwoPassKernelGrey5::setColBorderValue(const QImage &src, QImage &dst, int x, int y, const QColor &border) const
{
    int total = 0;
    for (int i = 0; i < taps; ++i) {
        const int sy = y - 2 + i;
        total += m_weights[i] * (sy < 0 || sy >= src.height() ? border.red() : pieRedAt(src, x, sy));
    }
    write(dst, x, y, total);
}
