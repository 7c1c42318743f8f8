#pragma once

#include "ui_TUserWiz.h"

#include <QWizard>

class QButtonGroup;

// The generated layout of the new-user wizard (TUserWiz.ui): the template
// choice, then the General, Mail Addresses, Forwarding, Groups, Rights,
// Quota and Advanced settings pages, the last with the publish option.
// The slots are the behaviour class's; their bodies here only say that
// they are missing.
class TUserWiz : public QWizard, public Ui::TUserWiz
{
    Q_OBJECT

public:
    explicit TUserWiz(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    // The exclusive groups of the forwarding, rights and size options.
    QButtonGroup *m_grpForward = nullptr;
    QButtonGroup *m_grpRights = nullptr;
    QButtonGroup *m_grpMaxSize = nullptr;

public slots:
    virtual void slotAddGroup();
    virtual void slotAddAddress();
    virtual void slotAddForward();
    virtual void slotEditAddress();
    virtual void slotEditForward();
    virtual void slotForwardEnableChanged();
    virtual void slotAuthenticationChanged();
    virtual void slotGroupSelectionChanged();
    virtual void slotRemoveGroup();
    virtual void slotRemoveAddress();
    virtual void slotRemoveForward();
    virtual void slotAddressSelectionChanged();
    virtual void slotForwardSelectionChanged();
    virtual void slotNameChanged();
    virtual void slotGeneralEnableChanged();
    virtual void slotPageChanged();
    virtual void slotUpdateList();
    virtual void slotFullNameChanged();
    virtual void slotExportChanged();
    virtual void slotMaxSizeEnableChanged();
    virtual void slotMaxSizeUnitsChanged();
    virtual void slotMaxSizeChanged();
    virtual void slotSetRights();
    virtual void slotFullAccessChanged();
    virtual void slotMaxSizeSetUnlimited();
    virtual void slotWebadminRightsChanged();
    virtual void slotCommand(int id);
    virtual void slotTemplateChanged();

protected slots:
    virtual void languageChange();
};
