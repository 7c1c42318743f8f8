#pragma once

#include "ui_TMailingListWiz.h"

#include <QWizard>

// The generated layout of the new-mailing-list wizard: the pages of the
// mailing-list dialog as seven wizard pages, under the same object names.
// The pages keep their entries when going back; only the last one can
// finish. The slot bodies here only say that they are missing.
class TMailingListWiz : public QWizard, public Ui::TMailingListWiz
{
    Q_OBJECT

public:
    explicit TMailingListWiz(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

public slots:
    virtual void slotSubscriptionComboActivated();
    virtual void slotPostingComboActivated();
    virtual void slotReplyToActivated();
    virtual void slotEditModerator();
    virtual void slotModeratorsSelectionChanged();
    virtual void slotAddModerator();
    virtual void slotRemoveModerator();
    virtual void slotAddMember();
    virtual void slotEditMember();
    virtual void slotMembersSelectionChanged();
    virtual void slotRemoveMember();
    virtual void slotPageChanged();
    virtual void slotNameChanged();
    virtual void slotUsersSelectionChanged();
    virtual void slotAddUser();
    virtual void slotRemoveUser();
    virtual void slotArchiveEnableChanged();

protected slots:
    virtual void languageChange();
};
