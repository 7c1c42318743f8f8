#pragma once

#include <QPixmap>
#include <QString>

// The console's pictures (section tree, logs, application icon, splash
// screen, default banner, and the pictures of every section and of the
// forms they build on), embedded in the program and looked up by file name.
// Drawn by scripts/draw-pictures.
class MailImages
{
public:
    // Makes every picture collection of the console known, once, whichever
    // window asks first: cheap, since a picture is decoded only when it is
    // looked up. The lookup below does it; a form that names pictures of
    // its own (a generated form's icons) calls it before building itself.
    static void registerAll();
    // The picture of that name; an empty picture when there is none.
    static QPixmap pixmap(const QString &name);
};
