#include "MailImages.h"

// Resources of a static library are registered by hand, outside any namespace.
static void initMailImages()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(mailimages);
        return true;
    }();
    (void)done;
}

QPixmap MailImages::pixmap(const QString &name)
{
    initMailImages();
    if (name.isEmpty())
        return QPixmap();
    return QPixmap(QStringLiteral(":/images/") + name);
}
