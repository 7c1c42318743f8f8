#pragma once

#include "TFDlgLogRegExpEdit.h"
#include "VDialog.h"

#include <QColor>
#include <QMap>

class DBRow;

// The dialog of one highlighting rule: description, condition, whether the
// condition is a regular expression, and one of seven colours. A stored
// colour that is none of them is offered as an eighth choice and kept
// unless another is chosen. OK writes the row when the description and the
// condition are not empty.
class FDlgLogRegExpEdit : public VDialog<TFDlgLogRegExpEdit>
{
    Q_OBJECT

public:
    FDlgLogRegExpEdit(QWidget *parent, DBRow *row, bool isNew);
    ~FDlgLogRegExpEdit() override;

    static constexpr int SwatchWidth = 80;
    static constexpr int SwatchHeight = 16;
    static constexpr int ColorCount = 7;

    void updateViewThis();
    bool updateDataThis();
    // The key of the first choice equal to the colour; 0 when none is.
    int findColorItem(const QColor &color) const;
    // The colour under a key; invalid for no choice.
    QColor colorOf(int key) const { return m_colors.value(key); }

public slots:
    void accept() override;

private:
    DBRow *m_rule = nullptr;
    QMap<int, QColor> m_colors;
};
