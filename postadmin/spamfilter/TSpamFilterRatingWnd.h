#pragma once

#include "VForm.h"
#include "ui_TSpamFilterRatingWnd.h"

// The generated layout of the spam rating tab: the rating engine's two
// switches with their explanations above the ordered list of custom rules
// with its Up, Down, Add, Edit, Remove and "Remove unused..." buttons.
class TSpamFilterRatingWnd : public VForm, public Ui::TSpamFilterRatingWnd
{
    Q_OBJECT

public:
    explicit TSpamFilterRatingWnd(QWidget *parent = nullptr, const char *name = nullptr);

public slots:
    // "Remove unused..." was pressed.
    virtual void slotRemoveUnused();

protected slots:
    virtual void languageChange();
};
