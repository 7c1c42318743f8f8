/*
 * Climbs from a field to the nearest tab widget, then finds which ancestor is its page.
 */
#include "VFieldPage.h"

#include <QTabWidget>

bool vShowFieldPage(QWidget *field)
{
    if (!field)
        return false;
    for (QWidget *w = field->parentWidget(); w; w = w->parentWidget()) {
        auto *tabs = qobject_cast<QTabWidget *>(w);
        if (!tabs)
            continue;
        // Starts at the field, which may itself be the page.
        for (QWidget *page = field; page && page != tabs; page = page->parentWidget()) {
            const int index = tabs->indexOf(page);
            if (index >= 0) {
                tabs->setCurrentIndex(index);
                return true;
            }
        }
        return false;
    }
    return false;
}
