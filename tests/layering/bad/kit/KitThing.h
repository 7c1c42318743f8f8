/*
 * Empty class for a libtiny source to include from kit.
 */
#pragma once
class KitThing {};
