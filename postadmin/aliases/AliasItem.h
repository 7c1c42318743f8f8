#pragma once

#include "VListViewItem.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QString>

class DBTable;

// One row of the aliases list: the alias name with the alias picture, its
// target as readable text (a public folder decoded from modified UTF-7, a
// plugin by its description) and the description.
class AliasItem : public VListViewItem
{
    Q_DECLARE_TR_FUNCTIONS(AliasItem)

public:
    AliasItem(QTreeWidget *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;

    // The shown text of a stored target: a public folder ("#...") decoded,
    // a plugin ("|" and its name) as "plugin " and its description; any
    // other text as stored.
    static QString deliverTo(const QString &rhs);
    // The description of the listed plugin with exactly this name; the
    // name itself when none has it (or no plugin table is set).
    static QString programDescription(const QString &name);

    // The plugin table of the aliases window (not owned; null until the
    // window's first load, and again once that window is gone).
    static void setProgramList(DBTable *table);
    static DBTable *programList() { return tabProgramList; }

private:
    static const QPixmap &aliasPixmap();

    static DBTable *tabProgramList;
};
