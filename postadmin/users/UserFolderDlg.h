#pragma once

#include "TUserFolderDlg.h"
#include "UserFolderAction.h"
#include "VDialog.h"
#include "VpbDialogUtils.h"

#include <QString>
#include <QStringList>

// Asks what becomes of a removed user's message folder: move it into
// another user's account, leave it in the store, or delete it. With
// `several` users in the command, "OK for All" and "Cancel for All" are
// offered. The choice and the receiving user of the last accepted dialog
// open the next one (for the program run).
class UserFolderDlg : public VpbDialogUtils<VDialog<TUserFolderDlg>, 1>
{
    Q_OBJECT

public:
    // `action` belongs to the caller and gets the decision on OK.
    UserFolderDlg(QWidget *parent, UserFolderAction *action, bool several);
    ~UserFolderDlg() override;

    static void fillFolderName(UserFolderAction *action);

    // The addresses (lower case) that may not receive the folder: the
    // users being removed. The picker does not offer them.
    void setRemoving(const QStringList &addresses) { m_removing = addresses; }

    bool applyForAll() const { return m_applyForAll; }
    bool cancelForAll() const { return m_cancelForAll; }

    static int lastCheck;
    static QString lastUser;

public slots:
    void slotEnableChanged() override;
    void slotApplyForAll() override;
    void slotSelectUser() override;
    void slotCancelForAll() override;

protected:
    bool toDialog() override;
    void fromDialog() override;
    // Move: the receiver must be a full address of a user who stays.
    bool preAccept() override;

private:
    UserFolderAction *m_action;
    bool m_applyForAll = false;
    bool m_cancelForAll = false;
    QStringList m_removing;
};
