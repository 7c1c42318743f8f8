/*
 * Empty class in libtiny for the kit header to include.
 */
#pragma once
class TinyThing {};
