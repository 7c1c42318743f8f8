#pragma once

#include "GDefinitionList.h"
#include "GTimeIntItem.h"

// The time ranges editor over the table TimeIntervals: the ranges as nodes
// with their periods under them. A section of the main window, or the
// content of GFormDialog<GWndTimeInt>.
class GWndTimeInt : public GDefinitionList<GTimeIntItem>
{
    Q_OBJECT

public:
    GWndTimeInt(QWidget *parent, const QString &name, bool inDialog);

    QString dlgCaption() const override;
    void initWritableTable() override;

    void setCols(bool *sorting) override;
    bool showEditDlg(DBRow *row, bool isNew) override;

    // Removes, from the last row to the first, every row of the range.
    void removeTimeIntWithSameName(const QString &name);

protected:
    QString newName() const override;
    bool removeWithSameName(const QString &name) override
    {
        removeTimeIntWithSameName(name);
        return false;
    }
};
