/*
 * Shows one attachment rule as a checkable, ordered list entry. showCol() turns the stored type
 * and action numbers into text and returns false for other columns, which it leaves untouched. The
 * row's "Enabled" and "Order" columns are named for the base class.
 */
#include "AttachmentFilterItem.h"

#include "AttachFilter.h"
#include "DBRow.h"
#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"

#include <QIcon>

namespace {

// A number read from a stored text; anything else reads as 0.
unsigned int number(const QString &value)
{
    // Empty text and "abc" both give 0, so they are shown like a stored 0.
    return static_cast<unsigned int>(value.trimmed().toInt());
}

// The text of a value, or the stored value itself where it has none.
QString shownText(const QString &text, const QString &stored)
{
    // Keeps a value without a text visible as its stored number instead of an empty cell.
    return text.isEmpty() ? stored : text;
}

} // namespace

AttachmentFilterItem::AttachmentFilterItem(VListView *list, DBRow *row, VCols *cols)
    : VOrderListItem<VCheckListItem>(list, row, cols)
{
}

bool AttachmentFilterItem::showCol(const VCol &col)
{
    if (col.m_name.compare(QLatin1String("Type"), Qt::CaseInsensitive) == 0) {
        const QString stored = rowText(QStringLiteral("Type"));
        setText(col.m_section, shownText(type(stored), stored));
        setIcon(col.m_section, QIcon(pixmap()));
        return true;
    }
    if (col.m_name.compare(QLatin1String("Action"), Qt::CaseInsensitive) == 0) {
        const QString stored = rowText(QStringLiteral("Action"));
        setText(col.m_section, shownText(action(stored), stored));
        return true;
    }
    return false;
}

QString AttachmentFilterItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}

QString AttachmentFilterItem::orderName() const
{
    return QStringLiteral("Order");
}

const QPixmap &AttachmentFilterItem::pixmap()
{
    // One picture, loaded at first use, serves all entries.
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("attachmentfilter_tree.png"));
    return icon;
}

QString AttachmentFilterItem::type(const QString &value)
{
    return AttachFilter::textType(number(value));
}

QString AttachmentFilterItem::action(const QString &value)
{
    return AttachFilter::textAction(number(value));
}
