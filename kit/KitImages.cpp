#include "KitImages.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerKitImages()
{
    Q_INIT_RESOURCE(kitimages);
}

void KitImages::init()
{
    static const bool registered = (registerKitImages(), true);
    Q_UNUSED(registered);
}
