/*
 * Constructs the notice object and hands its parent to QObject, which then owns it.
 */
#include "VFormListObject.h"

namespace vformlistwidget {

VFormListObject::VFormListObject(QObject *parent)
    : QObject(parent)
{
}

} // namespace vformlistwidget
