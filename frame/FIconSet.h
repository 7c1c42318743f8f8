#pragma once

#include <QPixmap>

// The icon of a navigation tree item. It keeps five pixmaps itself: the four
// small ones (normal or active mode, off or on state) and the large one the
// folder page shows. Every other combination is derived from them.
class FIconSet
{
public:
    enum Size { Small, Large };
    enum Mode { Normal, Active };
    enum State { Off, On };

    FIconSet() = default;
    explicit FIconSet(const QPixmap &p);
    FIconSet(const QPixmap &p1, const QPixmap &p2);
    FIconSet(const QPixmap &p1, const QPixmap &p2, const QPixmap &p3);
    FIconSet(const QPixmap &p1, const QPixmap &p2, const QPixmap &p3, const QPixmap &p4,
             const QPixmap &p5);

    // The pixmap of a slot; a slot left empty borrows from a filled one
    // (the small normal off pixmap first, then the large one).
    QPixmap pixmap(Size size, Mode mode, State state) const;
    void setPixmap(const QPixmap &pixmap, Size size, Mode mode, State state);
    bool isNull() const;

private:
    QPixmap m_small[2][2]; // [mode][state]
    QPixmap m_large;
};
