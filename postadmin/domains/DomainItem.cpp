/*
 * Turns one domain row into a list row: showCol() picks a formatted text for the coded columns and
 * leaves the rest to its caller, and show() then adds visibility and colour. Sorting reads the
 * row's stored values rather than the formatted cells, so limits order by meaning, and the primary
 * domain is compared before the chosen column is looked at. State and alias index are borrowed
 * pointers that must outlive the item. The index has to be filled before cells are shown, as
 * alias() only looks names up in it.
 */
#include "DomainItem.h"

#include "DBRow.h"
#include "MailImages.h"
#include "VCol.h"
#include "VCols.h"
#include "VListView.h"
#include "VpbUtCombo.h"
#include "VpbUtFormat.h"

#include <QBrush>
#include <QCoreApplication>
#include <QHeaderView>
#include <QIcon>

namespace {

QString general(const char *text)
{
    // The item class has no tr() of its own, so its texts are looked up in Qt's "@default"
    // context.
    return QCoreApplication::translate("@default", text);
}

} // namespace

DomainItem::DomainItem(VListView *list, DBRow *row, VCols *cols, DomainState *state,
                       const AliasIndex *aliases)
    : VListViewItem(list, row, cols)
    , m_state(state)
    , m_aliases(aliases)
{
    // An item starts hidden and stays so until show() has run for it.
    m_keepShownRow = true;
    setHidden(true);
}

bool DomainItem::showCol(const VCol &col)
{
    QString text;
    if (col.isNamed("Domain")) {
        // Only the icon is set here; returning false tells the caller that no text was written for
        // the name column.
        setIcon(col.m_section, QIcon(pixmap()));
        return false;
    }
    if (col.isNamed("Type"))
        text = type(rowText(QStringLiteral("Type")));
    else if (col.isNamed("Alias"))
        text = alias();
    else if (col.isNamed("FwMode"))
        text = mode(rowText(QStringLiteral("FwMode")));
    else if (col.isNamed("MaxOutgoingMessageSize"))
        text = maxMessageSize(rowText(QStringLiteral("MaxOutgoingMessageSize")));
    else if (col.isNamed("DeletedMsgExpiration"))
        text = deletedMsgExpiration(rowText(QStringLiteral("DeletedMsgExpiration")));
    else if (col.isNamed("MaxUserCount"))
        text = maxUserCount(rowText(QStringLiteral("MaxUserCount")));
    else
        return false;
    setText(col.m_section, text);
    return true;
}

void DomainItem::show()
{
    VListViewItem::show();
    setHidden(false);
    // The colour follows the row as it was shown last.
    const bool primary = isPrimary(shownRow());
    for (int i = 0; i < cellCount(); ++i) {
        // The empty variant in the other branch clears a blue left from an earlier show(), when
        // the domain was still primary.
        if (primary)
            setForeground(i, QBrush(Qt::blue));
        else
            setData(i, Qt::ForegroundRole, QVariant());
    }
}

bool DomainItem::isPrimary(const DBRow *row) const
{
    if (!row)
        row = getRow();
    return row && row->text("Type").trimmed() == QLatin1String("0");
}

bool DomainItem::sortsByText(int column) const
{
    (void)column;
    // The primary domain is placed first in every column.
    return false;
}

bool DomainItem::operator<(const QTreeWidgetItem &other) const
{
    const auto *o = dynamic_cast<const DomainItem *>(&other);
    const QTreeWidget *view = treeWidget();
    if (!o || !view)
        return VListViewItem::operator<(other);
    // Qt reverses the comparison for a descending sort: the primary row is
    // the smaller one ascending and the greater one descending.
    const bool ascending = view->header()->sortIndicatorOrder() == Qt::AscendingOrder;
    const bool mine = isPrimary();
    const bool theirs = o->isPrimary();
    if (mine != theirs)
        return mine ? ascending : !ascending;
    const VCol *col = m_columns ? m_columns->colSection(view->sortColumn()) : nullptr;
    if (col && col->isNamed("MaxUserCount")) {
        // A missing limit converts to 0, which is also the stored form of "Unlimited".
        const qint64 a = rowText(QStringLiteral("MaxUserCount")).trimmed().toLongLong();
        const qint64 b = o->rowText(QStringLiteral("MaxUserCount")).trimmed().toLongLong();
        return vpbUtCompareNums(a, b, true) < 0;
    }
    if (col && col->isNamed("MaxOutgoingMessageSize"))
        return compareMaxMessageSize(o) < 0;
    return VListViewItem::operator<(other);
}

QString DomainItem::type(const QString &value)
{
    bool ok = false;
    switch (value.trimmed().toInt(&ok)) {
    // An empty or unreadable value also converts to 0, so `ok` keeps it from being shown as the
    // primary domain.
    case 0: return ok ? general("Local (primary)") : QString();
    case 1: return general("Local");
    case 2: return QStringLiteral("Alias");
    default: return QString();
    }
}

// Not static like its neighbours, because any mode other than 0 also needs the row's "FwHost".
QString DomainItem::mode(const QString &value) const
{
    if (value.trimmed().toInt() == 0)
        return QString();
    return general("Forward to host: ") + rowText(QStringLiteral("FwHost"));
}

QString DomainItem::alias() const
{
    if (!m_aliases)
        return QString();
    // Keys are in lower case, so the name is lowered too; a domain without aliases gives an empty
    // cell.
    return m_aliases->value(rowText(QStringLiteral("Domain")).toLower());
}

QString DomainItem::maxMessageSize(const QString &value)
{
    const qint64 size = value.trimmed().toLongLong();
    if (size == 1)
        return general("Unlimited");
    if (size == 0)
        return general("Global limit");
    return vpbUtQuotaStorage(value.trimmed());
}

QString DomainItem::deletedMsgExpiration(const QString &value)
{
    return value.trimmed().toInt() != 0 ? general("On") : general("Off");
}

QString DomainItem::maxUserCount(const QString &value)
{
    const qint64 count = value.trimmed().toLongLong();
    return count != 0 ? QString::number(count) : general("Unlimited");
}

// Handles 1 (unlimited) first, since as a plain number it would sort among the smallest sizes. For
// 500, 0 and 1 the ascending order is 500, 0, 1. Two values of 1 go on to the number comparison.
int DomainItem::compareMaxMessageSize(qint64 a, qint64 b)
{
    if (a == 1 && b != 1)
        return 1;
    if (b == 1 && a != 1)
        return -1;
    return vpbUtCompareNums(a, b, true);
}

int DomainItem::compareMaxMessageSize(const VBaseListItem *other) const
{
    const auto *o = dynamic_cast<const DomainItem *>(other);
    if (!o)
        return 0;
    return compareMaxMessageSize(rowText(QStringLiteral("MaxOutgoingMessageSize")).trimmed().toLongLong(),
                                 o->rowText(QStringLiteral("MaxOutgoingMessageSize")).trimmed().toLongLong());
}

const QPixmap &DomainItem::pixmap()
{
    // Made on the first call and not at program start, because a QPixmap needs the running GUI
    // application.
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("domains_tree.png"));
    return icon;
}
