#pragma once

#include "FLazyPixmap.h"

#include <QPixmap>

// The icon of a navigation tree item. It keeps five pixmaps itself: the four
// small ones (normal or active mode, off or on state) and the large one the
// folder page shows. Every other combination is derived from them. Each is
// decoded when it is first asked for (a ready QPixmap serves as well).
class FIconSet
{
public:
    enum Size { Small, Large };
    enum Mode { Normal, Active };
    enum State { Off, On };

    FIconSet() = default;
    explicit FIconSet(const FLazyPixmap &p);
    FIconSet(const FLazyPixmap &p1, const FLazyPixmap &p2);
    FIconSet(const FLazyPixmap &p1, const FLazyPixmap &p2, const FLazyPixmap &p3);
    FIconSet(const FLazyPixmap &p1, const FLazyPixmap &p2, const FLazyPixmap &p3,
             const FLazyPixmap &p4, const FLazyPixmap &p5);

    // The pixmap of a slot; a slot left empty borrows from a filled one
    // (the small normal off pixmap first, then the large one). Decodes
    // the slots it looks at.
    QPixmap pixmap(Size size, Mode mode, State state) const;
    void setPixmap(const QPixmap &pixmap, Size size, Mode mode, State state);
    bool isNull() const;

private:
    FLazyPixmap m_small[2][2]; // [mode][state]
    FLazyPixmap m_large;
};
