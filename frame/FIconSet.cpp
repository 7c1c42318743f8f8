/*
 * Fills the five stored pixmaps from one to five sources and picks one for a requested size, mode
 * and state. The shorter constructors all end in the five-source one, so the order of the slots is
 * settled there. A lookup then falls back from slot to slot until it meets a pixmap that is not
 * null.
 */
#include "FIconSet.h"

FIconSet::FIconSet(const FLazyPixmap &p)
    : FIconSet(p, p, p, p, p)
{
}

FIconSet::FIconSet(const FLazyPixmap &p1, const FLazyPixmap &p2)
    : FIconSet(p1, p1, p1, p1, p2)
{
}

// Three sources a, b, c become a, b, b, b, c: only small normal off and large get their own.
FIconSet::FIconSet(const FLazyPixmap &p1, const FLazyPixmap &p2, const FLazyPixmap &p3)
    : FIconSet(p1, p2, p2, p2, p3)
{
}

FIconSet::FIconSet(const FLazyPixmap &p1, const FLazyPixmap &p2, const FLazyPixmap &p3,
                   const FLazyPixmap &p4, const FLazyPixmap &p5)
{
    m_small[Normal][Off] = p1;
    m_small[Active][Off] = p2;
    m_small[Normal][On] = p3;
    m_small[Active][On] = p4;
    m_large = p5;
}

QPixmap FIconSet::pixmap(Size size, Mode mode, State state) const
{
    if (size == Large) {
        if (const QPixmap p = m_large.pixmap(); !p.isNull())
            return p;
        if (const QPixmap p = m_small[mode][state].pixmap(); !p.isNull())
            return p;
        return m_small[Normal][Off].pixmap();
    }
    if (const QPixmap p = m_small[mode][state].pixmap(); !p.isNull())
        return p;
    if (const QPixmap p = m_small[Normal][Off].pixmap(); !p.isNull())
        return p;
    return m_large.pixmap();
}

void FIconSet::setPixmap(const QPixmap &pixmap, Size size, Mode mode, State state)
{
    if (size == Large)
        m_large = pixmap;
    else
        m_small[mode][state] = pixmap;
}

bool FIconSet::isNull() const
{
    for (const auto &row : m_small)
        for (const FLazyPixmap &p : row)
            if (!p.isNull())
                return false;
    return m_large.isNull();
}
