/*
 * Makes libtiny include a kit header, against the good tree's direction.
 */
#include "KitThing.h"
int tinyUsesKit();
