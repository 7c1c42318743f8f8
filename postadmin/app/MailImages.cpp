#include "MailImages.h"

// Resources of a static library are registered by hand, outside any
// namespace: the console's own collections, and the kit's arrows that the
// console's generated forms name.
static void registerConsoleImages()
{
    Q_INIT_RESOURCE(mailimages);
    Q_INIT_RESOURCE(postadminimages);
    Q_INIT_RESOURCE(accountsimages);
    Q_INIT_RESOURCE(antivirusimages);
    Q_INIT_RESOURCE(backupimages);
    Q_INIT_RESOURCE(infoimages);
    Q_INIT_RESOURCE(faximages);
    Q_INIT_RESOURCE(pop3images);
    Q_INIT_RESOURCE(securityimages);
    Q_INIT_RESOURCE(servicesimages);
    Q_INIT_RESOURCE(spamfilterimages);
    Q_INIT_RESOURCE(statusimages);
    Q_INIT_RESOURCE(kitimages);
}

void MailImages::registerAll()
{
    static const bool done = [] {
        registerConsoleImages();
        return true;
    }();
    (void)done;
}

QPixmap MailImages::pixmap(const QString &name)
{
    registerAll();
    if (name.isEmpty())
        return QPixmap();
    return QPixmap(QStringLiteral(":/images/") + name);
}
