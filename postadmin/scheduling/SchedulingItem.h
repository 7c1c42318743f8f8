#pragma once

#include "VCheckListItem.h"

#include <QPixmap>
#include <QString>

class VListView;

// One scheduled action in the list: its check box is the row's "Enabled";
// the time, dial-up and action cells show their texts.
class SchedulingItem : public VCheckListItem
{
public:
    SchedulingItem(VListView *list, DBRow *row, VCols *cols);

    bool showCol(const VCol &col) override;
    QString checkColumnName() const override;

    // The icon of the time cell, loaded once and shared by every row.
    static const QPixmap &pixmap();
    // The texts of the time condition, of "AllowDial" and of "Action".
    QString time(const QString &timeType) const;
    QString allowDial(const QString &value) const;
    QString action(const QString &value) const;
};
