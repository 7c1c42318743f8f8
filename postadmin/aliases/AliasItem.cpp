/*
 * Turns the columns of an alias row into list cells, translating stored targets into readable
 * text. The plugin table is one static pointer shared by all items and by AliasDlg's lookup of
 * descriptions, so it must be reset before the table is deleted.
 */
#include "AliasItem.h"

#include "DBRow.h"
#include "DBTable.h"
#include "MailImages.h"
#include "VCol.h"
#include "VpbUtFormat.h"

#include <QIcon>

DBTable *AliasItem::tabProgramList = nullptr;

AliasItem::AliasItem(QTreeWidget *list, DBRow *row, VCols *cols)
    : VListViewItem(list, row, cols)
{
}

bool AliasItem::showCol(const VCol &col)
{
    if (col.isNamed("Lhs")) {
        // Only the picture is set here; false reports that this method has set no text.
        setIcon(col.m_section, QIcon(aliasPixmap()));
        return false;
    }
    if (col.isNamed("Rhs")) {
        setText(col.m_section, deliverTo(rowText(QStringLiteral("Rhs"))));
        return true;
    }
    if (col.isNamed("Description")) {
        setText(col.m_section, rowText(QStringLiteral("Description")));
        return true;
    }
    return false;
}

QString AliasItem::deliverTo(const QString &rhs)
{
    if (rhs.isEmpty())
        return rhs;
    if (rhs.startsWith(u'#')) {
        QString folder = rhs;
        vpbUt_Utf7m_Utf8(folder);
        return folder;
    }
    // A lone "|" names no plugin and is shown as stored.
    if (rhs.size() > 1 && rhs.startsWith(u'|'))
        return tr("plugin ") + programDescription(rhs.mid(1));
    return rhs;
}

QString AliasItem::programDescription(const QString &name)
{
    if (tabProgramList)
        for (const auto &row : tabProgramList->rows())
            if (row->text(QStringLiteral("Name")) == name)
                return row->text(QStringLiteral("Description"));
    return name;
}

void AliasItem::setProgramList(DBTable *table)
{
    tabProgramList = table;
}

const QPixmap &AliasItem::aliasPixmap()
{
    // Kept until the program ends, past the application object.
    static const QPixmap *pixmap = new QPixmap(MailImages::pixmap(QStringLiteral("aliases_tree.png")));
    return *pixmap;
}
