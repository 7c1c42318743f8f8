#include "FrameImages.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must be used outside any namespace.
static void registerFrameImages()
{
    Q_INIT_RESOURCE(frameimages);
}

void FrameImages::init()
{
    static const bool registered = (registerFrameImages(), true);
    Q_UNUSED(registered);
}
