/*
 * Passes parent and name to VButton and sets nothing else.
 */
#include "VRadioButton.h"

VRadioButton::VRadioButton(QWidget *parent, const char *name) : VButton<QRadioButton>(parent, name) {}
