/*
 * Passes the parent and object name on to the button base.
 */
#include "VCheckBox.h"

VCheckBox::VCheckBox(QWidget *parent, const char *name) : VButton<QCheckBox>(parent, name) {}
