#pragma once

#include "ui_TUserPartsDlg.h"

#include <QDialog>

class QButtonGroup;

// A user property form with every control and slot the user and group
// property dialog layers use (TUserPartsDlg.ui): general page, addresses,
// forwarding, groups, rights, quota and restrictions. Page indexes in that
// order from 0.
class TUserPartsDlg : public QDialog, public Ui::TUserPartsDlg
{
    Q_OBJECT

public:
    explicit TUserPartsDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    QButtonGroup *m_grpRights;
    QButtonGroup *m_grpForward;
    QButtonGroup *m_grpMaxSize;

public slots:
    virtual void slotFullAccessChanged();
    virtual void slotWebadminRightsChanged();
    virtual void slotAddAddress();
    virtual void slotEditAddress();
    virtual void slotRemoveAddress();
    virtual void slotAddressSelectionChanged();
    virtual void slotAddForward();
    virtual void slotEditForward();
    virtual void slotRemoveForward();
    virtual void slotForwardSelectionChanged();
    virtual void slotForwardEnableChanged();
    virtual void slotAddGroup();
    virtual void slotRemoveGroup();
    virtual void slotGroupSelectionChanged();
    virtual void slotUpdateList();
    virtual void slotCommand(int id);
    virtual void slotAuthenticationChanged();
    virtual void slotGeneralEnableChanged();
    virtual void slotSetRights();
    virtual void slotMaxSizeEnableChanged();
    virtual void slotMaxSizeUnitsChanged();
    virtual void slotMaxSizeChanged();
    virtual void slotMaxSizeSetUnlimited();

protected slots:
    virtual void languageChange();
};
