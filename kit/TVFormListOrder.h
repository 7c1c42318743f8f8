#pragma once

#include "VForm.h"

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QVBoxLayout;
class VListView;
class VPushButton;

// The generic ordered-list layout: the list with Up and Down arrow buttons
// beside it, and Add, Edit and Remove under it. The arrow buttons carry no
// accelerator; layouts that want one set it on their own buttons.
class TVFormListOrder : public VForm
{
    Q_OBJECT

public:
    explicit TVFormListOrder(QWidget *parent = nullptr, const char *name = nullptr);

    QFrame *m_fraFocus;
    VListView *m_list;
    VPushButton *m_btnUp;
    VPushButton *m_btnDown;
    VPushButton *m_btnAdd;
    VPushButton *m_btnEdit;
    VPushButton *m_btnRemove;

protected:
    QGridLayout *TVFormListOrderLayout;
    QGridLayout *m_fraFocusLayout;
    QVBoxLayout *m_layOrder;
    QHBoxLayout *m_layButtons;

protected slots:
    virtual void languageChange();
};
