/*
 * Shows one cluster member in the list. showCol() turns the role and priority numbers into texts,
 * while sortNumber() gives StatusListItem the folder count to compare by.
 */
#include "XsanStatusItem.h"

#include "MailImages.h"
#include "ShowClusterStatus.h"
#include "VCol.h"
#include "VListView.h"

#include <QIcon>

namespace {

// The text of a value of 0 to 2 from the table, any other value as sent.
QString xsanStatusText(const QString &value, const QString &(*text)(unsigned int))
{
    // The range check comes before the conversion to unsigned: "2" is looked up, while "3", "-1"
    // and an empty text come back unchanged.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n >= 0 && n <= 2 ? text(unsigned(n)) : value;
}

} // namespace

XsanStatusItem::XsanStatusItem(VListView *list, DBRow *row, VCols *cols)
    : StatusListItem(list, row, cols)
{
}

bool XsanStatusItem::showCol(const VCol &col)
{
    if (col.isNamed("Address")) {
        // Only the icon is set here; false leaves the text to the default display.
        setIcon(col.m_section, QIcon(pixmap()));
        return false;
    }
    if (col.isNamed("Role")) {
        setText(col.m_section, role(rowText(col)));
        return true;
    }
    if (col.isNamed("Priority")) {
        setText(col.m_section, priority(rowText(col)));
        return true;
    }
    return false;
}

bool XsanStatusItem::sortNumber(int column, qint64 *number) const
{
    // False makes StatusListItem compare this column by text.
    if (!isColumn(column, "OpenedFolders"))
        return false;
    *number = rowText(QStringLiteral("OpenedFolders")).trimmed().toLongLong();
    // By number 9 sorts before 10; a text that is no number counts as 0.
    return true;
}

const QPixmap &XsanStatusItem::pixmap()
{
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("xsan_tree.png"));
    return icon;
}

QString XsanStatusItem::role(const QString &value)
{
    return xsanStatusText(value, &ShowClusterStatus::textRole);
}

QString XsanStatusItem::priority(const QString &value)
{
    return xsanStatusText(value, &ShowClusterStatus::textPriority);
}
