/*
 * Loads pictures by name from the resources embedded in the library, which are registered once,
 * before the first lookup.
 */
#include "GEditorImages.h"

#include <QHash>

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

const QPixmap *GEditorImages::cached(const char *name)
{
    static QHash<QString, QPixmap> pictures;
    const QString key = QLatin1String(name);
    auto it = pictures.find(key);
    // A name without a picture is kept too, as an empty pixmap, and not looked up again.
    if (it == pictures.end())
        it = pictures.insert(key, pixmap(key));
    return &it.value();
}
