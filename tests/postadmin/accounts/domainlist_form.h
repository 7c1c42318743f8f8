#pragma once

#include "VForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class VListView;
class VPushButton;

// A per-domain list form as the account windows have it: domain combo,
// search box, list, Add, Edit and Remove.
class TTestDomainWnd : public VForm
{
    Q_OBJECT

public:
    explicit TTestDomainWnd(QWidget *parent = nullptr, const char *name = nullptr);

    QComboBox *m_cboDomain;
    QLabel *m_lblSearch;
    QLineEdit *m_edSearch;
    VListView *m_list;
    VPushButton *m_btnAdd;
    VPushButton *m_btnEdit;
    VPushButton *m_btnRemove;

public slots:
    virtual void slotDomainActivated(const QString &domain);
    virtual void slotSearchChanged();
    virtual void slotSearchExecute();
};
