#pragma once

#include "TVFormListOrder.h"
#include "VFormListOrder.h"
#include "VFormListWidget.h"

#include <QString>

// The highlighting rules inside the rules dialog: the rows of the dialog's
// "LogHighlighting" table, in ascending "Order". Add, Edit (both through
// the rule dialog), Duplicate, Remove, Up, Down and the boxes change the
// table's rows in memory only. Tied orders are repaired, and saved at
// once, when the list is first filled.
class FWndLogRegExp : public VFormListWidget<VFormListOrder<TVFormListOrder>, 1>
{
    Q_OBJECT

public:
    explicit FWndLogRegExp(QWidget *parent = nullptr, const char *name = nullptr);

    // The layout name keeps its leading slash.
    static constexpr const char *LayoutName = "/LogRegularExpressions";
    static constexpr int LayoutVersion = 3;

    void setCols(bool *sorting) override;
    VBaseListItem *createItem(DBRow *row) override;
    bool preAdd(DBRow *row) override;
    void preDuplicate(DBRow *copy) override;
    bool showEditDlg(DBRow *row, bool isNew) override;
    QString orderName() const override;
    bool isDuplicatePopupItem() const override { return true; }
    bool isAutoCorrectOrder() const override { return true; }
};
