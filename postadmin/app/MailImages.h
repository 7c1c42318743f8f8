#pragma once

#include <QPixmap>
#include <QString>

// The console's own pictures (section tree, logs, application icon, splash
// screen, default banner), embedded in the program and looked up by file
// name. Drawn by scripts/draw-pictures.
class MailImages
{
public:
    // The picture of that name; an empty picture when there is none.
    static QPixmap pixmap(const QString &name);
};
