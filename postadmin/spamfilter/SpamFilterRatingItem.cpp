/*
 * Turns a rule's raw column values into the texts and the icon of its list entry. showCol()
 * handles one column at a time and returns true only where it has set the text itself; for the
 * header it sets just the icon and returns false. The conversions are static and work on plain
 * strings, so they need no list item.
 */
#include "SpamFilterRatingItem.h"

#include "DBRow.h"
#include "HeaderFilter.h"
#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"
#include "VpbUtFormat.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QIcon>

// Keeps the pointer and not the time behind it: a clock the page reads later counts at the next
// showCol(). The value pointed at must therefore outlive the item.
SpamFilterRatingItem::SpamFilterRatingItem(VListView *list, DBRow *row, VCols *cols, const qint64 *clock)
    : VOrderListItem<VCheckListItem>(list, row, cols), m_clock(clock)
{
}

bool SpamFilterRatingItem::showCol(const VCol &col)
{
    if (col.isNamed("Header")) {
        setIcon(col.m_section, QIcon(pixmap()));
        return false;
    }
    if (col.isNamed("Type")) {
        setText(col.m_section, showType(rowText(QStringLiteral("Type"))));
        return true;
    }
    if (col.isNamed("Action")) {
        setText(col.m_section, showAction(rowText(QStringLiteral("Action")), rowText(QStringLiteral("Score")),
                                          rowText(QStringLiteral("ScoreNegative"))));
        return true;
    }
    if (col.isNamed("LastHitTimeStamp")) {
        const qint64 now = m_clock && *m_clock > 0 ? *m_clock : QDateTime::currentSecsSinceEpoch();
        setText(col.m_section, showTimeStamp(rowText(QStringLiteral("LastHitTimeStamp")), now));
        return true;
    }
    return false;
}

QString SpamFilterRatingItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}

QString SpamFilterRatingItem::orderName() const
{
    return QStringLiteral("Order");
}

const QPixmap &SpamFilterRatingItem::pixmap()
{
    // Loaded at the first call, because a QPixmap needs the application object, which does not
    // exist yet when namespace-level objects are built.
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("spamfilter_tree.png"));
    return icon;
}

QString SpamFilterRatingItem::showType(const QString &type)
{
    const int value = type.trimmed().toInt();
    // Checked before the cast, which would turn -1 into a huge unsigned number. A text that is not
    // a number has already become 0 here.
    if (value < 0 || value > 5)
        return QString::number(value);
    return HeaderFilter::textTypeShort(unsigned(value));
}

QString SpamFilterRatingItem::showAction(const QString &action, const QString &score, const QString &negative)
{
    const int value = action.trimmed().toInt();
    if (value < 0 || value > 2)
        return QString();
    if (value != 2)
        return HeaderFilter::textAction(unsigned(value), false);
    const bool increase = negative.trimmed().toInt() == 0;
    // The size is stored in tenths of a point and the direction comes from `negative` alone, hence
    // qAbs(). A score of "50" reads "5.0" and "-25" reads "2.5".
    const qint64 tenths = qAbs(score.trimmed().toLongLong());
    return HeaderFilter::textAction(2, increase) + QLatin1Char(' ') + QString::number(tenths / 10)
        + QLatin1Char('.') + QString::number(tenths % 10);
}

QString SpamFilterRatingItem::showTimeStamp(const QString &stamp, qint64 now)
{
    const qint64 used = stamp.trimmed().toLongLong();
    // An empty stamp converts to 0 as well and so counts as never used.
    if (used == 0)
        return QCoreApplication::translate("SpamFilterRatingItem", "Unused");
    const qint64 age = now - used;
    // A use ahead of the clock is as recent as can be.
    if (age < 0)
        return vpbUtFormatTime(0, false);
    return vpbUtFormatTime(static_cast<unsigned long>(age), true);
}
