/*
 * Prepares a server for the editor tests in a fixed order, start, sample rows, then connection,
 * and turns tree items into text that a test can compare. setGroups() empties the table first and
 * hands its inserts to exec(), which runs them on an admin session. Both return false on failure,
 * and statements that already ran are not undone.
 */
#include "definitions_fixture.h"

#include <QTreeWidget>

#include "tinydb.h"

bool DefinitionsServer::startWithSamples(bool readOnly)
{
    if (!sim.start())
        return false;
    if (!sim.engine().fillSampleData())
        return false;
    return reconnect(readOnly);
}

bool DefinitionsServer::exec(const QStringList &statements)
{
    tinydb_h session = sim.connectAdmin();
    if (!session)
        return false;
    bool ok = true;
    for (const QString &statement : statements) {
        // Leaves the loop instead of returning, so that the session is closed below after a
        // refusal too.
        if (AdminSimFixture::query(session, statement).code != 0) {
            ok = false;
            break;
        }
    }
    tinydb_close(session);
    return ok;
}

bool DefinitionsServer::setGroups(const QList<std::pair<QString, QString>> &entries)
{
    if (!sim.engine().clearTable(QStringLiteral("IpAccessList")))
        return false;
    QStringList statements;
    for (const auto &[name, value] : entries)
        statements << QStringLiteral("insert IpAccessList set Name='%1', Value='%2', Enabled=1, Desc=''")
                          .arg(name, value);
    return exec(statements);
}

QStringList treeLines(QTreeWidget *list, int column)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem *node = list->topLevelItem(i);
        out << node->text(column);
        for (int j = 0; j < node->childCount(); ++j)
            out << QStringLiteral("  ") + node->child(j)->text(column);
    }
    return out;
}

GDefinitionItem *entryOf(GDefinitionItem *node, const QString &text)
{
    if (!node)
        return nullptr;
    for (int j = 0; j < node->childCount(); ++j) {
        // The static_cast relies on the node's children being GDefinitionItem objects.
        if (node->child(j)->text(0) == text)
            return static_cast<GDefinitionItem *>(node->child(j));
    }
    return nullptr;
}

UtDialogAnswer pressed(QMessageBox::StandardButton button)
{
    UtDialogAnswer a;
    a.button = button;
    return a;
}
