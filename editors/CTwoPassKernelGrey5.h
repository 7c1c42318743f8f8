#pragma once

#include "CTwoPassKernel5.h"

// The grey blur 1, 4, 6, 4, 1 (sum 16) over the red component, written as
// opaque grey. Images are 32 bits per pixel (Format_RGB32 or ARGB32).
class CTwoPassKernelGrey5 : public CTwoPassKernel5
{
public:
    CTwoPassKernelGrey5();

    void setRowInnerValue(const QImage &src, QImage &dst, int x, int y) const override;
    void setRowBorderValue(const QImage &src, QImage &dst, int x, int y, const QColor &border) const override;
    void setColInnerValue(const QImage &src, QImage &dst, int x, int y) const override;
    void setColBorderValue(const QImage &src, QImage &dst, int x, int y, const QColor &border) const override;

    static constexpr int taps = 5;
    int weight(int i) const { return m_weights[i]; }
    int sum() const { return m_sum; }

private:
    void write(QImage &dst, int x, int y, int total) const;

    int m_weights[taps] = {1, 4, 6, 4, 1};
    int m_sum = 0;
};
