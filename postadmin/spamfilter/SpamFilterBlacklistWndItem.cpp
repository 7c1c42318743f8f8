/*
 * Turns the columns of one blacklist row into what the list shows. showCol sets the texts that
 * differ from the stored value and returns true for them; for other columns it returns false,
 * having set no text.
 */
#include "SpamFilterBlacklistWndItem.h"

#include "DBRow.h"
#include "DnsBlacklists.h"
#include "MailImages.h"
#include "VCol.h"
#include "VListView.h"
#include "VpbUtFormat.h"

#include <QIcon>

SpamFilterBlacklistWndItem::SpamFilterBlacklistWndItem(VListView *list, DBRow *row, VCols *cols)
    : VCheckListItem(list, row, cols)
{
}

bool SpamFilterBlacklistWndItem::showCol(const VCol &col)
{
    if (col.isNamed("Description")) {
        // Only the icon is set here, hence the false below.
        setIcon(col.m_section, QIcon(pixmap()));
        return false;
    }
    if (col.isNamed("Action")) {
        setText(col.m_section, action(rowText(QStringLiteral("Action")).trimmed().toInt()));
        return true;
    }
    if (col.isNamed("AskDirectly")) {
        setText(col.m_section, vpbUtYesNo(rowText(QStringLiteral("AskDirectly"))));
        return true;
    }
    return false;
}

QString SpamFilterBlacklistWndItem::checkColumnName() const
{
    return QStringLiteral("Enabled");
}

const QPixmap &SpamFilterBlacklistWndItem::pixmap()
{
    // Loaded on first use, since a QPixmap needs the running GUI application.
    static const QPixmap icon = MailImages::pixmap(QStringLiteral("blacklist_list.png"));
    return icon;
}

QString SpamFilterBlacklistWndItem::action(int value) const
{
    if (value != 1)
        return DnsBlacklists::textAction(0, false);
    const bool increase = rowText(QStringLiteral("ScoreNegative")).trimmed().toInt() == 0;
    // The score is stored in tenths: 25 shows as 2.5 and 7 as 0.7. The direction comes from
    // "ScoreNegative" alone, so a sign in the score is dropped.
    const int tenths = qAbs(rowText(QStringLiteral("Score")).trimmed().toInt());
    return DnsBlacklists::textAction(1, increase) + QLatin1Char(' ') + QString::number(tenths / 10)
        + QLatin1Char('.') + QString::number(tenths % 10);
}
