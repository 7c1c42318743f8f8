#pragma once

#include "TDlgSave.h"

// Saves what was typed in the connection dialog as a new bookmark through
// the current bookmark view.
class DlgSave : public TDlgSave
{
    Q_OBJECT

public:
    DlgSave(QWidget *parent, int appId, const QString &host, const QString &user, const QString &password,
            bool savePassword);

public Q_SLOTS:
    void slotChange() override;
    void slotSave() override;

private:
    int m_appId;
    QString m_host;
    QString m_user;
    QString m_password;
    bool m_savePassword;
};
