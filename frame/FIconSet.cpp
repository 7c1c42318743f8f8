#include "FIconSet.h"

FIconSet::FIconSet(const QPixmap &p)
    : FIconSet(p, p, p, p, p)
{
}

FIconSet::FIconSet(const QPixmap &p1, const QPixmap &p2)
    : FIconSet(p1, p1, p1, p1, p2)
{
}

FIconSet::FIconSet(const QPixmap &p1, const QPixmap &p2, const QPixmap &p3)
    : FIconSet(p1, p2, p2, p2, p3)
{
}

FIconSet::FIconSet(const QPixmap &p1, const QPixmap &p2, const QPixmap &p3, const QPixmap &p4,
                   const QPixmap &p5)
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
        if (!m_large.isNull())
            return m_large;
        if (!m_small[mode][state].isNull())
            return m_small[mode][state];
        return m_small[Normal][Off];
    }
    if (!m_small[mode][state].isNull())
        return m_small[mode][state];
    if (!m_small[Normal][Off].isNull())
        return m_small[Normal][Off];
    return m_large;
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
        for (const QPixmap &p : row)
            if (!p.isNull())
                return false;
    return m_large.isNull();
}
