#pragma once

#include "ui_TUserDlg.h"

#include <QDialog>

class QButtonGroup;

// The generated layout of the edit-user dialog: the General, Mail
// Addresses, Forwarding, Groups, Rights, Quota and Restrictions pages (in
// that order from 0) over OK and Cancel. The slots are the hand-written
// dialog's; their bodies here only say that they are missing.
class TUserDlg : public QDialog, public Ui::TUserDlg
{
    Q_OBJECT

public:
    explicit TUserDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The exclusive groups of the forwarding, rights and size options.
    QButtonGroup *m_grpForward;
    QButtonGroup *m_grpRights;
    QButtonGroup *m_grpMaxSize;

public slots:
    virtual void slotAddGroup();
    virtual void slotAddAddress();
    virtual void slotAddForward();
    virtual void slotAddressSelectionChanged();
    virtual void slotEditAddress();
    virtual void slotEditForward();
    virtual void slotForwardEnableChanged();
    virtual void slotGroupSelectionChanged();
    virtual void slotRemoveGroup();
    virtual void slotRemoveAddress();
    virtual void slotRemoveForward();
    virtual void slotAuthenticationChanged();
    virtual void slotForwardSelectionChanged();
    virtual void slotGeneralEnableChanged();
    virtual void slotUpdateList();
    virtual void slotDiskSpaceChanged();
    virtual void slotMessagesChanged();
    virtual void slotSetRights();
    virtual void slotMaxSizeEnableChanged();
    virtual void slotMaxSizeUnitsChanged();
    virtual void slotTabChanged();
    virtual void slotMaxSizeChanged();
    virtual void slotFullAccessChanged();
    virtual void slotMaxSizeSetUnlimited();
    virtual void slotWebadminRightsChanged();
    virtual void slotCommand(int id);

protected slots:
    virtual void languageChange();
};
