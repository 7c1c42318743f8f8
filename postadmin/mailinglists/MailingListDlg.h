#pragma once

#include "MailingListDlgTemp.h"
#include "TMailingListDlg.h"

class DBTransTab;

// The mailing-list dialog for one existing list: loads the list's
// moderator, member and archive access tables that the window has not
// loaded yet (the pages and OK stay off until they arrived; a failed load
// leaves only Cancel), then edits working copies of them.
class MailingListDlg : public MailingListDlgTemp<TMailingListDlg>
{
public:
    MailingListDlg(QWidget *parent, DBRow *row, DBTable *languages, VpbMListTable *moderators,
                   VpbMListTable *members, VpbFolderAclTable *acl, bool anonymousAccess, DBTable *lists);
    ~MailingListDlg() override;

    void setCurrentPage(int page) override;
    void setControlsEnabled(bool on) override;

protected:
    void loadData(bool clearQueue) override;

private:
    DBTransTab *m_trans = nullptr;
};
