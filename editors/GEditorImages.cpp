#include "GEditorImages.h"

// Resources of a static library are registered by hand, outside any namespace.
static void initEditorImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(editorimages);
        return true;
    }();
    (void)done;
}

QPixmap GEditorImages::pixmap(const QString &name)
{
    initEditorImages();
    if (name.isEmpty())
        return QPixmap();
    return QPixmap(QStringLiteral(":/images/") + name);
}
