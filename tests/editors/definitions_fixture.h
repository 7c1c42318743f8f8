#pragma once

// The stand-in server with the definitions' tables and sample rows, a
// registered connection to it and helpers to reach the editors' items.

#include "FormServer.h"

#include "GDefinitionItem.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QTreeWidget;

struct DefinitionsServer : FormServer
{
    // Starts the server with the sample rows and connects.
    bool startWithSamples(bool readOnly = false);
    // Runs statements on a session of its own (not the console's); false
    // at the first refusal.
    bool exec(const QStringList &statements);
    // Replaces the rows of IpAccessList by these "name", "value" pairs
    // (enabled, without description).
    bool setGroups(const QList<std::pair<QString, QString>> &entries);
};

// The tree as "node" and "  entry" lines (first column), in list order.
QStringList treeLines(QTreeWidget *list, int column = 0);
// The entry under `node` whose first column reads `text`, or null.
GDefinitionItem *entryOf(GDefinitionItem *node, const QString &text);
// A dialog answer: the button (message boxes) or the result (modal runs).
UtDialogAnswer pressed(QMessageBox::StandardButton button);
