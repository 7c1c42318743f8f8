/*
 * Makes kit include a libtiny header, the good tree's direction.
 */
#include "TinyThing.h"
#include <vector>
class KitThing {};
