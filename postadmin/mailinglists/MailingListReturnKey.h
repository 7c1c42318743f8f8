#pragma once

#include <QKeySequence>
#include <QShortcut>
#include <QTreeWidget>

// Return or Enter pressed while the list has the focus runs the slot, as
// a double click on an entry does.
template <class R, class Slot>
void connectReturnPressed(QTreeWidget *list, R *receiver, Slot slot)
{
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *shortcut = new QShortcut(QKeySequence(key), list, nullptr, nullptr, Qt::WidgetShortcut);
        QObject::connect(shortcut, &QShortcut::activated, receiver, slot);
    }
}
