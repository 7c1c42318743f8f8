#pragma once

#include <QPixmap>
#include <QString>

// The definition editors' own pictures, embedded in the library and looked
// up by file name. Drawn by scripts/draw-pictures.
class GEditorImages
{
public:
    // The picture of that name; an empty picture when there is none.
    static QPixmap pixmap(const QString &name);
    // The same picture, decoded once and kept for the life of the program.
    static const QPixmap *cached(const char *name);
};
