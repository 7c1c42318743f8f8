#pragma once

#include "ui_TMailingListDlg.h"

#include <QDialog>

// The generated layout of the mailing-list dialog: the General, Comment,
// Subscription, Posting, Moderators, Members and Archive pages (in that
// order from 0) over OK and Cancel. Return or Enter on an entry of the
// moderator or member list, like a double click, runs its Edit slot. The
// slot bodies here only say that they are missing.
class TMailingListDlg : public QDialog, public Ui::TMailingListDlg
{
    Q_OBJECT

public:
    explicit TMailingListDlg(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotAddMember();
    virtual void slotAddModerator();
    virtual void slotSubscriptionComboActivated();
    virtual void slotEditMember();
    virtual void slotEditModerator();
    virtual void slotMembersSelectionChanged();
    virtual void slotModeratorsSelectionChanged();
    virtual void slotPostingComboActivated();
    virtual void slotRemoveMember();
    virtual void slotRemoveModerator();
    virtual void slotReplyToActivated();
    virtual void slotAddUser();
    virtual void slotRemoveUser();
    virtual void slotUsersSelectionChanged();
    virtual void slotArchiveEnableChanged();

protected slots:
    virtual void languageChange();
};
