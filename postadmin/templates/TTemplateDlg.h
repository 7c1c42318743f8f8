#pragma once

#include "ui_TTemplateDlg.h"

#include <QDialog>

class QButtonGroup;

// The generated layout of the user template dialog: the General, Mail
// Addresses, Forwarding, Groups, Rights, Quota and Restrictions pages (in
// that order from 0) over OK and Cancel. The slots are the hand-written
// dialog's; their bodies here only say that they are missing.
class TTemplateDlg : public QDialog, public Ui::TTemplateDlg
{
    Q_OBJECT

public:
    explicit TTemplateDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The exclusive groups of the forwarding, rights and size options.
    QButtonGroup *m_grpForward;
    QButtonGroup *m_grpRights;
    QButtonGroup *m_grpMaxSize;

public slots:
    virtual void slotTabEnableChanged();
    virtual void slotAuthenticationChanged();
    virtual void slotAddAddress();
    virtual void slotEditAddress();
    virtual void slotRemoveAddress();
    virtual void slotAddressSelectionChanged();
    virtual void slotForwardEnableChanged();
    virtual void slotAddForward();
    virtual void slotEditForward();
    virtual void slotRemoveForward();
    virtual void slotForwardSelectionChanged();
    virtual void slotUpdateList();
    virtual void slotAddGroup();
    virtual void slotRemoveGroup();
    virtual void slotGroupSelectionChanged();
    virtual void slotCommand(int id);
    virtual void slotFullAccessChanged();
    virtual void slotWebadminRightsChanged();
    virtual void slotMaxSizeEnableChanged();
    virtual void slotMaxSizeChanged();
    virtual void slotMaxSizeUnitsChanged();
    virtual void slotMaxSizeSetUnlimited();

protected slots:
    virtual void languageChange();
};
