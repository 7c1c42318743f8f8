#pragma once

#include "VCheckListItem.h"
#include "VOrderListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One custom spam rule in the list: its check box is the rule's "Enabled",
// the rows read in ascending "Order", and the condition, action and last
// use show as texts. The last use is measured against the server's clock,
// which the page reads when it fills the list (`clock` points at it).
class SpamFilterRatingItem : public VOrderListItem<VCheckListItem>
{
public:
    SpamFilterRatingItem(VListView *list, DBRow *row, VCols *cols, const qint64 *clock = nullptr);

    bool showCol(const VCol &col) override;
    QString checkColumnName() const override;
    QString orderName() const override;

    // The rule icon, loaded once and shared by every row.
    static const QPixmap &pixmap();
    // The short condition text; a condition without a text shows its number.
    static QString showType(const QString &type);
    // The action text: "Reject", "Allow", or the score change with its size
    // in points; empty for an action without a text.
    static QString showAction(const QString &action, const QString &score, const QString &negative);
    // The time since the rule was last used, seen at `now` (seconds since
    // 1970); "Unused" for a rule never used, "Less than 1 minute" for a use
    // that lies ahead of `now`.
    static QString showTimeStamp(const QString &stamp, qint64 now);

private:
    const qint64 *m_clock;
};
