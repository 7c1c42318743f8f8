#pragma once

#include "TGDlgChartAdmin.h"
#include "VDialog.h"

// The chart settings: the Y range of the chart shown, the clock of the
// time axis and which of the ten lines are drawn in which colour. The
// chart window fills and reads the widgets; the dialog itself only checks
// the range on OK.
class GDlgChartAdmin : public VDialog<TGDlgChartAdmin>
{
    Q_OBJECT

public:
    explicit GDlgChartAdmin(QWidget *parent, const char *name = nullptr, bool modal = true,
                            Qt::WindowFlags flags = {});

    // The two fields as numbers (an empty or unreadable one is 0).
    qint64 minY() const;
    qint64 maxY() const;

protected:
    // Either end 0, or the minimum below the maximum.
    bool preAccept() override;
};
