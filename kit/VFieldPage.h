#pragma once

class QWidget;

// Brings the tab page that holds `field` to the front of the nearest tab
// widget above it (subclasses of QTabWidget included). The page is the
// ancestor of the field that the tab widget lists among its pages. Returns
// whether a page was made current.
bool vShowFieldPage(QWidget *field);
