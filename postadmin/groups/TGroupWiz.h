#pragma once

#include "ui_TGroupWiz.h"

#include <QButtonGroup>
#include <QWizard>

// The generated layout of the new-group wizard (TGroupWiz.ui): the group
// dialog's pages as five wizard pages, the last with the publish option.
class TGroupWiz : public QWizard, public Ui::TGroupWiz
{
    Q_OBJECT

public:
    explicit TGroupWiz(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The exclusive rights buttons of ButtonGroup1.
    QButtonGroup *m_grpRights = nullptr;

public slots:
    virtual void slotRemoveAddresses();
    virtual void slotAddUser();
    virtual void slotAddAddress();
    virtual void slotEditAddress();
    virtual void slotNameChanged();
    virtual void slotPageChanged();
    virtual void slotUserSelectionChanged();
    virtual void slotRemoveUsers();
    virtual void slotAddressSelectionChanged();
    virtual void slotUpdateList();
    virtual void slotExportChanged();
    virtual void slotFullAccessChanged();
    virtual void slotWebadminRightsChanged();
    virtual void slotCommand(int command);

protected slots:
    virtual void languageChange();
};
