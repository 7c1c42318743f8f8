#pragma once

#include <QStyledItemDelegate>

// Paints the chooser's rows: always-shown columns in dark grey (also when
// selected), and no row with a focus frame.
class VDlgColumnsDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
