/*
 * Loads a log's message categories into a two-level tree and sends back the ones the user
 * switched. loadData makes plain items for groups and LogEventItem objects for categories, which
 * remember their loaded state. On accept, saveItem walks the same tree, tells the two kinds apart
 * by item type and compares each category's box with that state.
 */
#include "FDlgLogEvent.h"

#include "FLogNumber.h"
#include "DBCOL.h"
#include "DBKol.h"
#include "DBReq.h"
#include "DBRow.h"
#include "DBTable.h"
#include "DBUtil.h"
#include "LogEventItem.h"
#include "VDialogFlags.h"

#include <QHash>
#include <QHeaderView>
#include <QTreeWidget>

#include <memory>

namespace {

const DBCOL eventCols[] = {{DBKol::Int, "id", 0},
                           {DBKol::Int, "parent", 0},
                           {DBKol::Int, "enabled", 0},
                           {DBKol::String, "name", 0},
                           {DBKol::String, "desc", 0},
                           {0, nullptr, 0}};

// The connection-lost code: its own dialog tells the user.
constexpr int ConnectionLost = 101;

// Quotes and escapes a value for the statement text; numbers pass through it too and arrive as
// quoted text.
QString literal(const QString &text)
{
    return u'\'' + dbEscape(text) + u'\'';
}

} // namespace

FDlgLogEvent::FDlgLogEvent(QWidget *parent, const QString &logName)
    : VDialog<TFDlgLogEvent>(parent, "FDlgLogEvent", true, vDialogFlags), m_logName(logName)
{
    m_lvEvent->header()->hide();
    m_lvEvent->setSortingEnabled(false);
    m_lvEvent->setColumnCount(1);
    m_lvEvent->setHeaderLabels({QString()});
    m_lvEvent->setRootIsDecorated(true);
    loadData(false);
}

FDlgLogEvent::~FDlgLogEvent() = default;

QString FDlgLogEvent::switchCall(const QString &logName, int id, bool on)
{
    // For log "main", category 7 and on, this gives select LogCtrl('main', '3', '7'). One arg call
    // with all three values replaces them in a single pass, so a "%2" inside a log name is not
    // taken for a placeholder.
    return QStringLiteral("select LogCtrl(%1, %2, %3)")
        .arg(literal(logName), literal(QString::number(on ? 3 : 4)), literal(QString::number(id)));
}

void FDlgLogEvent::loadData(bool clearQueue)
{
    (void)clearQueue;
    m_lvEvent->clear();
    auto table = std::make_unique<DBTable>(db(), QStringLiteral("LogEvent(%1)").arg(literal(m_logName)),
                                           eventCols, false, true);
    // Without a connection the query is not tried. Both failures leave an empty tree and still
    // report the load as finished.
    if (!db() || !synSelect(table.get(), true)) {
        dataLoaded();
        return;
    }
    // The rows are read once, so a group must come before its categories. The last item of each
    // level is remembered because a new item is inserted behind its predecessor, which keeps the
    // server's order.
    QHash<int, QTreeWidgetItem *> groups;
    QHash<int, QTreeWidgetItem *> lastCategory;
    QTreeWidgetItem *lastGroup = nullptr;
    for (const auto &row : table->rows()) {
        const int id = FLogNumber::decimal(row->text("id"));
        const int parent = FLogNumber::decimal(row->text("parent"));
        const QString text = row->text("desc");
        if (parent == 0) {
            auto *group = new QTreeWidgetItem(m_lvEvent, lastGroup);
            group->setText(0, text);
            group->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            group->setExpanded(true);
            groups.insert(id, group);
            lastGroup = group;
            continue;
        }
        QTreeWidgetItem *group = groups.value(parent);
        if (!group) {
            UtDebugObject::s_instance->debug(
                15, UtDebugObject::MessageType::alert,
                QStringLiteral("The category %1 '%2' has no group %3 before it.").arg(id).arg(text).arg(parent));
            // Only this category is left out; the rows after it are still read.
            continue;
        }
        auto *item = new LogEventItem(group, lastCategory.value(parent), text, id, FLogNumber::decimal(row->text("enabled")) != 0);
        lastCategory.insert(parent, item);
    }
    dataLoaded();
}

void FDlgLogEvent::saveItem(QTreeWidgetItem *item)
{
    // The type check is what makes the static_cast valid. A group fails it and only passes the
    // call on to its children.
    if (item->type() == LogEventItem::Type) {
        auto *category = static_cast<LogEventItem *>(item);
        if (category->isOn() != category->loaded()) {
            DBReq request(switchCall(m_logName, category->id(), category->isOn()));
            // A lost connection gives no message here; any other failure names the category, and
            // the walk goes on.
            if (!synSelect(&request, false) && request.errorCode() != ConnectionLost)
                criticalMessage(tr("Error when saving '%1'.").arg(UtDialogs::escape(category->text(0))));
        }
    }
    for (int i = 0; i < item->childCount(); ++i)
        saveItem(item->child(i));
}

void FDlgLogEvent::accept()
{
    for (int i = 0; i < m_lvEvent->topLevelItemCount(); ++i)
        saveItem(m_lvEvent->topLevelItem(i));
    // The dialog closes even if some switches failed.
    QDialog::accept();
}
