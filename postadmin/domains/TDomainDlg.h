#pragma once

#include "ui_TDomainDlg.h"

#include <QDialog>

// The generated layout of the domain dialog: the General, Aliases, Footers,
// Forwarding, Directory Service, Advanced and WebMail Logo tabs over OK and
// Cancel. The slots are the hand-written dialog's; their bodies here only
// say that they are missing.
class TDomainDlg : public QDialog, public Ui::TDomainDlg
{
    Q_OBJECT

public:
    explicit TDomainDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotFooterEnabled(bool on);
    virtual void slotForwardEnabled(bool on);
    virtual void slotIPAddress(bool on);
    virtual void slotDirectoryServiceEnabled(bool on);
    virtual void slotAddAlias();
    virtual void slotRemoveAlias();
    virtual void slotDefaultForwarding();
    virtual void slotDirectoryServiceTypeChanged();
    virtual void slotDomainNameChanged(const QString &name);
    virtual void slotADSClicked();
    virtual void slotMaxSizeUnitsChanged();
    virtual void slotMaxSizeEnableChanged();
    virtual void slotRecoveryEnableChanged();
    virtual void slotMaxSizeChanged();
    virtual void slotSelectLogo();
    virtual void slotCustomLogoChecked();
    virtual void slotMaxSizeSetUnlimited();
    virtual void slotKerberosRealmChanged();
    virtual void slotMaxUsersChanged();
    virtual void slotSetUnlimitedMaxUsers();
    virtual void slotTestConnection();
    virtual void slotTestConnectionEnableChanged();
    virtual void slotLDAPUsernameLostFocus();
    virtual void slotAdsNameLostFocus();

protected slots:
    virtual void languageChange();

protected:
    // The directory-kind combo's connection, which a dialog that fixes the
    // kind takes away.
    QMetaObject::Connection m_ldapTypeConnection;
};
