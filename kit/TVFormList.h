#pragma once

#include "VForm.h"

class QFrame;
class QGridLayout;
class QHBoxLayout;
class VListView;
class VPushButton;

// The generic list layout: the list and Add, Edit and Remove under it.
class TVFormList : public VForm
{
    Q_OBJECT

public:
    explicit TVFormList(QWidget *parent = nullptr, const char *name = nullptr);

    QFrame *m_fraFocus;
    VListView *m_list;
    VPushButton *m_btnAdd;
    VPushButton *m_btnEdit;
    VPushButton *m_btnRemove;

protected:
    QGridLayout *TVFormListLayout;
    QGridLayout *m_fraFocusLayout;
    QHBoxLayout *m_layButtons;

protected slots:
    virtual void languageChange();
};
