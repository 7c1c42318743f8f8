/*
 * Shows a fax call with a direction text and a colour for the whole row. Both come from the row
 * copy that the base class keeps, read through one helper that turns a missing or unreadable
 * direction into -1.
 */
#include "FaxServerCallsItem.h"

#include "DBRow.h"
#include "FaxGetCurrentCalls.h"
#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"

#include <QBrush>
#include <QIcon>

namespace {

constexpr qint64 faxCallIncoming = 1;
constexpr qint64 faxCallOutgoing = 2;

// The direction of a row, -1 when it is no number.
qint64 faxCallDirection(const DBRow *row)
{
    bool ok = false;
    // With no row, ok stays false, so the answer is -1 and not the 0 given here.
    const qint64 direction = row ? row->text("direction").trimmed().toLongLong(&ok) : 0;
    return ok ? direction : -1;
}

} // namespace

FaxServerCallsItem::FaxServerCallsItem(VListView *list, DBRow *row, VCols *cols)
    : VListViewItem(list, row, cols)
{
    // Asks the base class to keep the shown row, which show() and showCol() read through
    // shownRow().
    m_keepShownRow = true;
}

void FaxServerCallsItem::show()
{
    // The base goes first, so that the direction read next belongs to this showing.
    VListViewItem::show();
    const qint64 direction = faxCallDirection(shownRow());
    QVariant colour;
    if (direction == faxCallOutgoing)
        colour = QBrush(Qt::darkBlue);
    else if (direction == faxCallIncoming)
        colour = QBrush(Qt::darkGreen);
    // For any other direction the colour is an invalid QVariant, which clears a colour left from
    // an earlier showing.
    for (int column = 0; column < cellCount(); ++column)
        setData(column, Qt::ForegroundRole, colour);
}

bool FaxServerCallsItem::showCol(const VCol &col)
{
    if (!col.isNamed("direction"))
        return false;
    setIcon(col.m_section, QIcon(pixmap()));
    const qint64 direction = faxCallDirection(shownRow());
    // Only 0 to 2 are looked up; -1 or 3 gives an empty cell. The test also keeps negative values
    // from the unsigned cast.
    setText(col.m_section, direction < 0 || direction > 2 ? QString()
                                                         : FaxGetCurrentCalls::textDirection(unsigned(direction)));
    return true;
}

const QPixmap &FaxServerCallsItem::pixmap()
{
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("faxplugincalls_tree.png"));
    return icon;
}
