#pragma once

#include "ui_TGroupDlg.h"

#include <QButtonGroup>
#include <QDialog>

// The generated layout of the group dialog (TGroupDlg.ui): General, Mail
// Addresses, Users, Rights and Restrictions pages over OK and Cancel.
class TGroupDlg : public QDialog, public Ui::TGroupDlg
{
    Q_OBJECT

public:
    explicit TGroupDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The exclusive rights buttons of ButtonGroup1.
    QButtonGroup *m_grpRights = nullptr;

public slots:
    virtual void slotAddUser();
    virtual void slotAddAddress();
    virtual void slotEditAddress();
    virtual void slotUserSelectionChanged();
    virtual void slotRemoveUsers();
    virtual void slotRemoveAddresses();
    virtual void slotAddressSelectionChanged();
    virtual void slotUpdateList();
    virtual void slotFullAccessChanged();
    virtual void slotWebadminRightsChanged();
    virtual void slotCommand(int command);

protected slots:
    virtual void languageChange();
};
